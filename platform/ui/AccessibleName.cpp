// wxWidgets has no accessibility support on GTK, so names and roles go to ATK directly.
#include "AccessibleName.h"

#include <gtk/gtk.h>

#include <functional>

namespace {

// kKeep maps to ATK_ROLE_INVALID, but Apply never passes it through.
AtkRole ToAtkRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::kPushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::kCheckBox:
            return ATK_ROLE_CHECK_BOX;
        case AccessibleRole::kRadioButton:
            return ATK_ROLE_RADIO_BUTTON;
        case AccessibleRole::kLink:
            return ATK_ROLE_LINK;
        case AccessibleRole::kImage:
            return ATK_ROLE_IMAGE;
        case AccessibleRole::kVideo:
            return ATK_ROLE_VIDEO;
        case AccessibleRole::kList:
            return ATK_ROLE_LIST;
        case AccessibleRole::kPanel:
            return ATK_ROLE_PANEL;
        case AccessibleRole::kKeep:
            break;
    }
    return ATK_ROLE_INVALID;
}

void Apply(GtkWidget* widget, const wxString& name, AccessibleRole role) {
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (accessible == nullptr) return;
    // ATK takes the name as UTF-8, so the wxString is converted.
    atk_object_set_name(accessible, name.utf8_str());
    if (role != AccessibleRole::kKeep) atk_object_set_role(accessible, ToAtkRole(role));
}

AtkObject* AccessibleOf(wxWindow* window) {
    // A null window, or one whose GTK widget does not exist yet, has no accessible object.
    auto* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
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
        // A false from deeper down is passed up, ending the walk at every level.
        const bool goOn = Walk(child, visit, depth + 1);
        g_object_unref(child);
        if (!goOn) return false;
    }
    return true;
}

}  // namespace

void SetAccessibleName(wxWindow* window, const wxString& name, AccessibleRole role) {
    if (window == nullptr) return;
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr) return;
    Apply(widget, name, role);
    // A scrolled control's focus goes to the widget inside the scrolled window.
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
        if (child != nullptr) Apply(child, name, role);
    }
}

AccessibleInfo ReadAccessibleInfo(wxWindow* window) {
    AccessibleInfo info;
    AtkObject* accessible = AccessibleOf(window);
    // Both fields stay empty without an accessible object.
    if (accessible == nullptr) return info;
    const char* name = atk_object_get_name(accessible);
    if (name != nullptr) info.name = name;
    // The role's name is the toolkit's own text, such as "push button", not the enum's.
    const char* role = atk_role_get_name(atk_object_get_role(accessible));
    if (role != nullptr) info.role = role;
    return info;
}

std::string GetAccessibleName(wxWindow* window) {
    return ReadAccessibleInfo(window).name;
}

std::vector<AccessibleNode> ListAccessibleTree(wxWindow* top) {
    std::vector<AccessibleNode> nodes;
    if (AtkObject* root = AccessibleOf(top)) {
        // Visits never stop the walk, so every reachable object is added, depth first.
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
    // found is overwritten on each visit and the walk stops at the first match, so it ends true
    // only when a match stopped the walk; a full walk leaves the false of the last, unmatched
    // object.
    Walk(root, [&](AtkObject* object) {
        found = object == wanted;
        return !found;
    });
    return found;
}
