// The main window's menus under real X input: the window brought to the front, a menu opened by
// a click on its title, an entry chosen by keys, and the toolkit's reports of menus opening and
// closing.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include "MenuCommands.h"
#include "RealInput.h"

/// Counts the window's menus opening and closing, as the toolkit reports them.
struct MenuWatch {
    explicit MenuWatch(wxWindow* window) {
        window->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            ++opened;
            event.Skip();
        });
        window->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
            ++closed;
            event.Skip();
        });
    }
    int opened = 0;
    int closed = 0;
};

/// The window in front with the keyboard focus, as after a click on its title bar.
inline void Activate(wxFrame* window) {
    window->Raise();
    ASSERT_TRUE(real_input::RunUntil([window] { return window->IsActive(); }));
}

/// Opens menu `menu` of the window's menu bar (0 "File", 1 "Edit", 2 "Help") by a click on its
/// title; true once the toolkit reports it open.
inline bool OpenMenuByClick(wxFrame* window, MenuWatch& watch, int menu) {
    wxMenuBar* bar = window->GetMenuBar();
    const int before = watch.opened;
    // The titles' places as the toolkit lays them out: each title's text with its padding.
    int x = 0;
    for (int i = 0; i <= menu; ++i) {
        const int width = bar->GetTextExtent(bar->GetMenuLabelText(i)).x + 16;
        x += i == menu ? width / 2 : width;
    }
    real_input::ClickAt(bar, wxPoint(x, bar->GetClientSize().y / 2));
    return real_input::RunUntil([&] { return watch.opened > before; });
}

/// Chooses the menu entry of `command` as a user does: a click on its menu's title, Down to the
/// entry, Enter. True once the menu has closed again.
inline bool ChooseMenuCommand(wxFrame* window, MenuCommand command) {
    // The entry's menu and its place there, in the table's order.
    int menu = -1;
    int entry = -1;
    int previousMenu = -1;
    for (const MenuEntry& item : MenuTable()) {
        entry = item.menu == previousMenu ? entry + 1 : 0;
        previousMenu = item.menu;
        if (item.command == command) {
            menu = item.menu;
            break;
        }
    }
    MenuWatch watch(window);
    if (menu < 0 || !OpenMenuByClick(window, watch, menu)) return false;
    for (int i = 0; i <= entry; ++i) real_input::PressKey(WXK_DOWN);
    real_input::PressKey(WXK_RETURN);
    return real_input::RunUntil([&] { return watch.closed > 0; });
}
