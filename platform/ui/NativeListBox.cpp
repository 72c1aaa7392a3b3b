// GTK's tree view behind wxListBox: wxGTK selects rows through the tree selection, which leaves
// the view's keyboard cursor where the user last put it; and the view detached from its rows.
#include "NativeListBox.h"

#include <gtk/gtk.h>

#include <memory>

void MoveListKeyboardCursor(wxListBox* list, int row) {
    if (row < 0 || row >= static_cast<int>(list->GetCount())) return;
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    std::unique_ptr<GtkTreePath, decltype(&gtk_tree_path_free)> path(
        gtk_tree_path_new_from_indices(row, -1), &gtk_tree_path_free);
    // The view selects the cursor row as it moves there: the caller already knows of that row.
    list->GTKDisableEvents();
    gtk_tree_view_set_cursor(view, path.get(), nullptr, FALSE);
    list->GTKEnableEvents();
}

ToolkitInput CurrentToolkitInput() {
    std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gtk_get_current_event(),
                                                               &gdk_event_free);
    if (event == nullptr || gdk_event_get_event_type(event.get()) != GDK_KEY_PRESS)
        return ToolkitInput::kOther;
    guint key = 0;
    gdk_event_get_keyval(event.get(), &key);
    const bool enter = key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter;
    return enter ? ToolkitInput::kEnterKey : ToolkitInput::kOtherKey;
}

namespace {

// Losing or getting the model empties the selection, which would report a selection change to
// the list (and its owner): the list's own handlers, the ones that carry it as their data, are
// kept from hearing of it.
void BlockSelectionHandlers(wxListBox* list, bool block) {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(list->m_treeview);
    if (block) {
        g_signal_handlers_block_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                        list);
    } else {
        g_signal_handlers_unblock_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                          list);
    }
}

bool HasView(const wxListBox* list) {
    return list != nullptr && list->m_treeview != nullptr;
}

}  // namespace

CDetachedListView::CDetachedListView(wxListBox* list) : m_list(HasView(list) ? list : nullptr) {
    if (!m_list) return;
    // The view holds the only reference to the rows' store: the list keeps it alive meanwhile.
    g_object_ref(m_list->m_liststore);
    BlockSelectionHandlers(m_list, true);
    gtk_tree_view_set_model(m_list->m_treeview, nullptr);
}

CDetachedListView::~CDetachedListView() {
    if (!m_list) return;
    gtk_tree_view_set_model(m_list->m_treeview, GTK_TREE_MODEL(m_list->m_liststore));
    BlockSelectionHandlers(m_list, false);
    g_object_unref(m_list->m_liststore);
}

void ReleaseListRowsBeforeDestroy(wxListBox* list) {
    if (!HasView(list)) return;
    const CDetachedListView detached(list);
    gtk_list_store_clear(list->m_liststore);
}
