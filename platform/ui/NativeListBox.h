// What wxListBox does not reach of GTK's list: its keyboard cursor, and the key behind an
// activation.
#pragma once

#include <wx/listbox.h>

/// Puts the list's keyboard cursor (the row that Up, Down, Home and End move from, drawn with
/// the focus frame) on `row`, which is also selected, without a selection event. Does nothing for
/// a row out of range.
void MoveListKeyboardCursor(wxListBox* list, int row);

/// What the toolkit is handling right now; tells a list's activation by a key from one by a
/// double click.
enum class ToolkitInput {
    kEnterKey,  ///< a press of Enter, the main or the keypad one
    kOtherKey,  ///< a press of any other key
    kOther,     ///< a mouse event, or nothing
};
ToolkitInput CurrentToolkitInput();
