// Names that assistive technologies read for a window, through the desktop's accessibility bridge.
#pragma once

#include <string>
#include <vector>

#include <wx/window.h>

/// Gives `window` the name that the accessibility bridge reports for it, for controls whose
/// toolkit widget takes no name from a label (edits, drop-down lists, drawn frames).
void SetAccessibleName(wxWindow* window, const std::string& name);

/// The name the accessibility bridge reports for `window`, "" when it has none.
std::string GetAccessibleName(wxWindow* window);

/// One object of the accessibility tree: its role as the bridge names it ("text", "push
/// button", ...) and its name.
struct AccessibleNode {
    std::string role;
    std::string name;
};

/// Every object reachable from `top`'s accessible object through its children, depth first,
/// `top`'s own first.
std::vector<AccessibleNode> ListAccessibleTree(wxWindow* top);

/// True when `window`'s accessible object is reachable from `top`'s through their children.
bool IsAccessibleFrom(wxWindow* top, wxWindow* window);
