// The event types of the main window's controls.
#include "ControlEvents.h"

#include <wx/window.h>

wxDEFINE_EVENT(EVT_SET_DESCRIPTION, wxCommandEvent);
wxDEFINE_EVENT(EVT_TURN_ENTRY, wxCommandEvent);
wxDEFINE_EVENT(EVT_PREVIEW_HOVER, wxCommandEvent);
wxDEFINE_EVENT(EVT_VIDEO_REWIND, wxCommandEvent);

bool SendToOwner(wxWindow* control, wxCommandEvent& event) {
    // The id and object are overwritten, so handlers always see the sending control.
    event.SetId(control->GetId());
    event.SetEventObject(control);
    // This runs the handlers at once; a command event then travels up the parents.
    return control->ProcessWindowEvent(event);
}
