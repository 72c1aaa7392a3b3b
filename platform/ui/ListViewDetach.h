// A list box's rows changed in bulk while its view does not watch them.
#pragma once

class wxListBox;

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
