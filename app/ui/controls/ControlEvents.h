// What the main window's controls tell their owner: command events sent to the parent window.
//
// Every event below is a wxCommandEvent that the control processes at once (the handler has run
// when the control goes on), with the sending control's id as the event id and the control as the
// event object. Like a button click it travels up to the parent windows until one handles it, so
// the owner (the parent, or the window holding the parent panel) binds it on itself:
//     Bind(EVT_TURN_ENTRY, &CGalleryDlg::OnTurnEntry, this);
// Besides these, the file list sends the standard wxEVT_LISTBOX (selection change, also for the
// hover selection of the info window) and wxEVT_LISTBOX_DCLICK, and the image buttons wxEVT_BUTTON.
#pragma once

#include <wx/event.h>

/// The file list asks the owner to put a text into the description edit, so that it is stored
/// with the selected entry's angle and saved: Delete gives "", Insert gives the entry's file name
/// without its extension. GetString(): the text (UTF-8 in a wxString); GetInt(): the entry index.
wxDECLARE_EVENT(EVT_SET_DESCRIPTION, wxCommandEvent);

/// Turn the selected entry by a quarter: GetInt() is 90 (clockwise: the file list's Right key, a
/// right click on the photo preview) or -90 (counter-clockwise: Left key, left click). The owner
/// reads the description edit, turns the angle with RotatedAngle, stores "description;angle",
/// redraws the photo preview and saves. With no selected entry the owner does nothing. While a
/// publish run goes on the owner may ignore it, so the builder never reads a half-written map.
wxDECLARE_EVENT(EVT_TURN_ENTRY, wxCommandEvent);

/// The mouse entered (GetInt() 1) or left (GetInt() 0) the photo preview: the owner shows the
/// rotate cursor over it while a photo is selected (CPhotoPreview::IsHovered tells the state).
wxDECLARE_EVENT(EVT_PREVIEW_HOVER, wxCommandEvent);

/// The clip in the video preview has played to its end. The owner waits 200 ms (a one-shot timer,
/// not a sleep) and then calls CVideoPreview::Rewind.
wxDECLARE_EVENT(EVT_VIDEO_REWIND, wxCommandEvent);

/// The control ids that the main window's layout gives these controls.
inline constexpr int kFileListId = 1000;
inline constexpr int kPhotoPreviewId = 1003;
inline constexpr int kVideoPreviewId = 1012;
/// The About box's e-mail link.
inline constexpr int kAboutEmailId = 21006;

/// Sends `event` from `control` (its id and object set here) up to the parent windows at once;
/// true when a handler processed it.
bool SendToOwner(wxWindow* control, wxCommandEvent& event);
