// GTK: the tree view behind a wxListBox without its model while the rows change in bulk.
#include "ListViewDetach.h"

#include <gtk/gtk.h>
#include <wx/listbox.h>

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
