// The main window's menu: its items, their command ids and the window ids that stand for them.
#pragma once

#include <span>

/// What a menu item does.
enum class MenuCommand {
    kSave,
    kOpen,
    kOptions,
    kExit,
    kClearList,
    kSetDescriptions,
    kHelp,
    kAbout
};

/// One menu item. The command ids are those of the menu resource; wxWidgets refuses window ids
/// above 32767 (Exit is 57665), so each item carries a window id of our own below that.
struct MenuEntry {
    int menu = 0;  ///< position of its menu in the menu bar (File, Edit, Help)
    const char* text = "";
    int commandId = 0;
    int windowId = 0;
    MenuCommand command = MenuCommand::kSave;
};

/// The menu titles, in menu-bar order.
std::span<const char* const> MenuTitles();
/// Every item in menu order.
std::span<const MenuEntry> MenuTable();
/// The item with the given command id or window id; null when there is none.
const MenuEntry* FindMenuEntryByCommandId(int commandId);
const MenuEntry* FindMenuEntryByWindowId(int windowId);
