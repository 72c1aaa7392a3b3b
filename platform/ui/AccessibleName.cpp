// Accessible names over GTK's accessibility objects (ATK), which the bridge hands to screen
// readers.
#include "AccessibleName.h"

#include <gtk/gtk.h>

#include <functional>

namespace {

AtkObject* AccessibleOf(wxWindow* window) {
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// Visits `object` and its descendants; stops when `visit` returns false. Each child reference
// is taken and dropped here.
bool Walk(AtkObject* object, const std::function<bool(AtkObject*)>& visit, int depth = 0) {
    if (!visit(object)) return false;
    // Deep enough for any dialog; it keeps a cyclic tree from running away.
    if (depth > 64) return true;
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        if (!child) continue;
        const bool goOn = Walk(child, visit, depth + 1);
        g_object_unref(child);
        if (!goOn) return false;
    }
    return true;
}

}  // namespace

void SetAccessibleName(wxWindow* window, const std::string& name) {
    if (AtkObject* accessible = AccessibleOf(window)) atk_object_set_name(accessible, name.c_str());
}

std::string GetAccessibleName(wxWindow* window) {
    AtkObject* accessible = AccessibleOf(window);
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? name : "";
}

std::vector<AccessibleNode> ListAccessibleTree(wxWindow* top) {
    std::vector<AccessibleNode> nodes;
    if (AtkObject* root = AccessibleOf(top)) {
        Walk(root, [&](AtkObject* object) {
            const char* name = atk_object_get_name(object);
            nodes.push_back({atk_role_get_name(atk_object_get_role(object)), name ? name : ""});
            return true;
        });
    }
    return nodes;
}

bool IsAccessibleFrom(wxWindow* top, wxWindow* window) {
    AtkObject* root = AccessibleOf(top);
    AtkObject* wanted = AccessibleOf(window);
    if (!root || !wanted) return false;
    bool found = false;
    Walk(root, [&](AtkObject* object) {
        found = object == wanted;
        return !found;
    });
    return found;
}
