// Input as a user gives it: real X events (through the XTEST extension) at a control's place on
// the screen, and the event loop run until the toolkit has handled them.
#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <functional>
#include <string>

class wxChoice;
class wxTextCtrl;

namespace real_input {

/// Runs the event loop until `done` holds or `timeoutMs` passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// Lets the X server deliver what was sent and the toolkit handle it (a few loop turns after the
/// server has seen every request).
void Settle();

/// Moves the pointer to `clientPoint` of `window`.
void MoveTo(const wxWindow* window, const wxPoint& clientPoint);

/// One press and release of `button` (wxMOUSE_BTN_LEFT, _RIGHT, _MIDDLE) at `clientPoint`; a
/// click near the last one first waits out the double-click time, so it is never a double click.
void ClickAt(const wxWindow* window, const wxPoint& clientPoint,
             int button = wxMOUSE_BTN_LEFT);

/// Presses `button` at `clientPoint` and holds it; ReleaseAt lets it go, where the pointer has
/// been moved to (a press and a release at one place are a click, as ClickAt gives).
void PressAt(const wxWindow* window, const wxPoint& clientPoint, int button = wxMOUSE_BTN_LEFT);
void ReleaseAt(const wxWindow* window, const wxPoint& clientPoint, int button = wxMOUSE_BTN_LEFT);

/// A click at the middle of `window`.
void ClickCentre(const wxWindow* window, int button = wxMOUSE_BTN_LEFT);

/// Two quick clicks at `clientPoint`, as a double click.
void DoubleClickAt(const wxWindow* window, const wxPoint& clientPoint,
                   int button = wxMOUSE_BTN_LEFT);

/// Presses and releases one key (a wxKeyCode or a plain character) with `modifiers`
/// (wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT) held, to the window that has the focus.
void PressKey(int keyCode, int modifiers = 0);

/// Types `text` (plain ASCII) key by key into the window that has the focus.
void Type(const std::string& text);

/// The middle of row `row` of a list box as the toolkit lays it out, in its client pixels;
/// (-1, -1) when the row is not in view.
wxPoint ListRowCentre(const wxWindow* listBox, int row);

/// ListRowCentre once the toolkit has laid the row out (rows just added appear a moment later);
/// (-1, -1) when it is not in view within `timeoutMs`.
wxPoint WaitForListRow(const wxWindow* listBox, int row, int timeoutMs = 10000);

/// One click on row `row` of a list box, once it is laid out; false when it is not in view.
/// Each call clicks at another place of the row than the call before, so two quick clicks on one
/// row stay two single clicks and never make a double click.
bool ClickListRow(const wxWindow* listBox, int row);

/// A click into `edit`, all its text selected (Ctrl+A) and replaced by `text` typed key by key
/// (an empty `text` deletes it). True once the edit shows `text`.
bool TypeOver(wxTextCtrl* edit, const std::string& text);

/// Chooses item `position` of a drop-down list as a user does: a click opens its list on the
/// item shown, Up or Down to the item, Enter. True once the list shows the item.
bool ChooseItem(wxChoice* choice, int position);

}  // namespace real_input
