// Names and roles that assistive technologies see for a window, through GTK's accessibility
// toolkit.
#pragma once

#include <string>
#include <vector>

#include <wx/window.h>

/// The role a self-drawn control plays for assistive technologies.
enum class AccessibleRole {
    kKeep,         ///< leave the toolkit's own role
    kPushButton,   ///< a button
    kCheckBox,     ///< a check box or check button
    kRadioButton,  ///< a radio button
    kLink,         ///< a hyperlink
    kImage,        ///< a picture
    kVideo,        ///< a video area
    kList,         ///< a list of entries
    kPanel,        ///< a group of other controls
};

/// Gives the window's GTK widget (and the widget inside it, for scrolled controls such as list
/// boxes) the accessible name `name` and, unless kKeep, the role. Does nothing before the window
/// has a widget.
void SetAccessibleName(wxWindow* window, const wxString& name,
                       AccessibleRole role = AccessibleRole::kKeep);

/// What assistive technologies see of a window: its accessible name and the toolkit's name of its
/// role ("push button", "link", ...). Empty for a window without a widget.
struct AccessibleInfo {
    std::string name;
    std::string role;
};
AccessibleInfo ReadAccessibleInfo(wxWindow* window);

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
