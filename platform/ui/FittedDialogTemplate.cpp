// The template's rectangles in pixels, fitted, applied to the windows.
#include "FittedDialogTemplate.h"

void PlaceFittedTemplate(wxWindow* dialog, const std::vector<TemplateControl>& controls,
                         const wxSize& clientSize, int edgeSlack) {
    std::vector<LayoutItem> items;
    items.reserve(controls.size());
    for (const TemplateControl& control : controls) {
        // FitDialogLayout works in pixels, so each rectangle is converted with the dialog's font
        // first; `least` is already in pixels and passes unchanged.
        const wxRect design = DialogRectToPixels(dialog, control.rect);
        items.push_back({{design.x, design.y, design.width, design.height}, control.least.x,
                         control.least.y, control.role});
    }
    const wxSize client = dialog->ConvertDialogToPixels(clientSize);
    const FittedLayout fitted = FitDialogLayout(items, client.x, client.y, edgeSlack);
    // The fitted boxes follow the items' order, which is the controls' order, so index i matches
    // controls[i].
    for (size_t i = 0; i < controls.size(); ++i) {
        const LayoutRect& box = fitted.boxes[i];
        controls[i].window->SetSize(box.x, box.y, box.width, box.height);
    }
    // The fitted client size may be larger than the designed one, never smaller.
    dialog->SetClientSize(fitted.clientWidth, fitted.clientHeight);
}
