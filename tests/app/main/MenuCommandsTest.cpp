// The menu table: every command id of the menu resource has a window id wxWidgets accepts.
#include <gtest/gtest.h>

#include <set>

#include "MenuCommands.h"

// The rows are checked in table order. ChooseMenuCommand in MenuInput.h finds an entry's place in
// its menu by counting the table's rows in this same order, so the order is part of the contract.
TEST(MenuCommands, TableMapsEveryCommandToAUsableWindowId) {
    struct Expected {
        int menu;
        const char* text;
        int commandId;
        MenuCommand command;
    };
    // Each row holds the menu index (0 File, 1 Edit, 2 Help, in the order of MenuTitles), the
    // entry text, the resource command id and the enum value. Command ids such as 32771 or 57665
    // lie above 32767, so each entry carries its own window id.
    const Expected expected[] = {
        {0, "Save...", 32771, MenuCommand::kSave},
        {0, "Open...", 32772, MenuCommand::kOpen},
        {0, "Options...", 32773, MenuCommand::kOptions},
        {0, "Exit", 57665, MenuCommand::kExit},
        {1, "Clear list", 32776, MenuCommand::kClearList},
        {1, "Set descriptions as filenames", 32777, MenuCommand::kSetDescriptions},
        {2, "Help", 32774, MenuCommand::kHelp},
        {2, "About", 32775, MenuCommand::kAbout},
    };
    ASSERT_EQ(MenuTable().size(), std::size(expected));
    std::set<int> windowIds;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MenuEntry& entry = MenuTable()[i];
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(entry.menu, expected[i].menu);
        EXPECT_STREQ(entry.text, expected[i].text);
        EXPECT_EQ(entry.commandId, expected[i].commandId);
        EXPECT_EQ(entry.command, expected[i].command);
        // Above the controls' ids, below wxWidgets' own range and its 32767 limit.
        EXPECT_GT(entry.windowId, 1058);
        EXPECT_LT(entry.windowId, 4999);
        // insert().second is false for an id already seen, so two entries sharing a window id fail
        // here.
        EXPECT_TRUE(windowIds.insert(entry.windowId).second);
        EXPECT_EQ(FindMenuEntryByCommandId(entry.commandId), &entry);
        EXPECT_EQ(FindMenuEntryByWindowId(entry.windowId), &entry);
    }
    // Each lookup answers only for its own kind of id. 1004 is a control id, and 57665 is a
    // command id rather than a window id, so both give nullptr.
    EXPECT_EQ(FindMenuEntryByCommandId(1004), nullptr);
    EXPECT_EQ(FindMenuEntryByWindowId(57665), nullptr);
    EXPECT_EQ(std::vector<std::string>(MenuTitles().begin(), MenuTitles().end()),
              (std::vector<std::string>{"File", "Edit", "Help"}));
}
