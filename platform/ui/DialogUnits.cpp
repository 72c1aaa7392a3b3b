// Dialog units follow the parent's font, so the layout scales with it.
#include "DialogUnits.h"

wxRect DialogRectToPixels(const wxWindow* parent, const DialogRect& rect) {
    const wxPoint position = parent->ConvertDialogToPixels(wxPoint(rect.x, rect.y));
    const wxSize size = parent->ConvertDialogToPixels(wxSize(rect.width, rect.height));
    return wxRect(position, size);
}

void PlaceInDialogUnits(wxWindow* control, const DialogRect& rect) {
    control->SetSize(DialogRectToPixels(control->GetParent(), rect));
}

void PlaceInDialogUnits(wxWindow* control, int x, int y, int width, int height) {
    PlaceInDialogUnits(control, DialogRect{x, y, width, height});
}
