// GTK's tree view behind wxListBox: wxGTK selects rows through the tree selection, which leaves
// the view's keyboard cursor where the user last put it.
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
