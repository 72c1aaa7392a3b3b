// What wxListBox does not reach of GTK's list: its keyboard cursor, and the key behind an
// activation.
#pragma once

#include <wx/listbox.h>

/// Puts the list's keyboard cursor (the row that Up, Down, Home and End move from, drawn with
/// the focus frame) on `row`, which is also selected, without a selection event. Does nothing for
/// a row out of range.
void MoveListKeyboardCursor(wxListBox* list, int row);

/// The toolkit is handling a key press right now (as opposed to a mouse click or nothing): tells
/// a list's activation by Enter from one by a double click.
bool IsHandlingKeyPress();
