// The menu table of the main window.
#include "MenuCommands.h"

#include <array>

namespace {

// Window ids above the control ids of the main window (1000 to 1058) and below wxWidgets' own
// range (wxID_LOWEST is 4999).
constexpr int kFirstWindowId = 4100;

// The position of a title here is the value that MenuEntry::menu uses for it: 0 File, 1 Edit, 2
// Help.
constexpr std::array<const char*, 3> kTitles = {"File", "Edit", "Help"};

// The entries are grouped by menu in menu-bar order, and their window ids run without gaps from
// 4100 (Save) to 4107 (About).
constexpr std::array<MenuEntry, 8> kEntries = {{
    {0, "Save...", 32771, kFirstWindowId + 0, MenuCommand::kSave},
    {0, "Open...", 32772, kFirstWindowId + 1, MenuCommand::kOpen},
    {0, "Options...", 32773, kFirstWindowId + 2, MenuCommand::kOptions},
    {0, "Exit", 57665, kFirstWindowId + 3, MenuCommand::kExit},
    {1, "Clear list", 32776, kFirstWindowId + 4, MenuCommand::kClearList},
    {1, "Set descriptions as filenames", 32777, kFirstWindowId + 5, MenuCommand::kSetDescriptions},
    {2, "Help", 32774, kFirstWindowId + 6, MenuCommand::kHelp},
    {2, "About", 32775, kFirstWindowId + 7, MenuCommand::kAbout},
}};

}  // namespace

std::span<const char* const> MenuTitles() {
    return kTitles;
}

std::span<const MenuEntry> MenuTable() {
    return kEntries;
}

// A linear search over the eight entries that returns the first match. The pointer is into a
// static table, so it stays valid for the whole program; for example, 57665 gives the Exit entry.
const MenuEntry* FindMenuEntryByCommandId(int commandId) {
    for (const MenuEntry& entry : kEntries) {
        if (entry.commandId == commandId) return &entry;
    }
    return nullptr;
}

// Works the same way as the command-id search; for example, window id 4103 is kFirstWindowId + 3,
// which gives Exit.
const MenuEntry* FindMenuEntryByWindowId(int windowId) {
    for (const MenuEntry& entry : kEntries) {
        if (entry.windowId == windowId) return &entry;
    }
    return nullptr;
}
