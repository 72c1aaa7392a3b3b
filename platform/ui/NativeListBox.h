// What wxListBox does not reach of GTK's list: its keyboard cursor, the key behind an
// activation, and its rows changed in bulk while its view does not watch.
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

/// While it lives, the view of `list` is detached from its rows: rows added or removed meanwhile
/// cost no update of the view each (for an album of a thousand entries, a noticeable part of the
/// program's start). At its end the view takes all rows in one step. The view's selection is
/// lost: use it only on a list with nothing selected, and select nothing meanwhile. Selection
/// changes of the detaching and re-attaching reach nobody.
class CDetachedListView {
public:
    explicit CDetachedListView(wxListBox* list);
    ~CDetachedListView();
    CDetachedListView(const CDetachedListView&) = delete;
    CDetachedListView& operator=(const CDetachedListView&) = delete;

private:
    wxListBox* const m_list;
};

/// For a list box about to be destroyed: its rows are removed while its view does not watch, so
/// the view does not update itself once per row. The list is empty after.
void ReleaseListRowsBeforeDestroy(wxListBox* list);
