// The Start-menu shortcut: a desktop entry that desktop-file-validate accepts and that starts
// exactly its target, whatever characters the path holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CommandLine.h"
#include "DesktopShortcut.h"
#include "TestFiles.h"

namespace {

// The Exec line's value with the string-value escapes and '%%' undone.
std::string ExecValue(const std::string& text) {
    // Adding 6 skips the characters of "\nExec=", so the Exec line is expected after some earlier
    // line.
    const size_t start = text.find("\nExec=") + 6;
    const std::string raw = text.substr(start, text.find('\n', start) - start);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash with a character after it gives that character, except "n", which gives a
        // newline. A lone backslash at the end is kept as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            ++i;
            value += raw[i] == 'n' ? '\n' : raw[i];
        } else if (raw[i] == '%' && i + 1 < raw.size() && raw[i + 1] == '%') {
            value += '%';
            ++i;
        } else {
            value += raw[i];
        }
    }
    return value;
}

}  // namespace

// The second target mixes quotes, '$', a backtick, a backslash and '%'. For both targets,
// unescaping the Exec value and splitting it must give exactly the target as a single word. The
// Name comes out as the link's file name without ".desktop".
TEST(DesktopShortcut, SavedEntryValidatesAndStartsItsTarget) {
    TempFolder tmp;
    const std::string kTargets[] = {
        "/home/user/.local/share/Tessaray/Albavista/albavis",
        "/odd path/with \"quote\"/$dollar/`tick`/back\\slash/50%/albavis"};
    for (const std::string& target : kTargets) {
        SCOPED_TRACE(target);
        CDesktopShortcut shortcut;
        ASSERT_TRUE(shortcut.SetPath(target).ok());
        ASSERT_TRUE(shortcut.SetDescription("Albavista photo galleries").ok());
        const std::string link = tmp / "Albavista.desktop";
        ASSERT_TRUE(shortcut.Save(link).ok());
        const std::string text = ReadWholeFile(link);
        EXPECT_NE(text.find("\nName=Albavista\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nComment=Albavista photo galleries\n"), std::string::npos) << text;
        const Result<std::vector<std::string>> exec = SplitCommandLine(ExecValue(text));
        ASSERT_TRUE(exec.ok()) << exec.error().message;
        EXPECT_EQ(exec.value(), std::vector<std::string>{target});
        const std::string command =
            "desktop-file-validate '" + link + "' > '" + (tmp / "validate.txt") + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(tmp / "validate.txt");
        EXPECT_EQ(ReadWholeFile(tmp / "validate.txt"), "");
    }
}

// The path must be absolute, non-empty and free of line feeds. A bell in the description is
// refused, but a newline is accepted and later saved as the escape "\n".
TEST(DesktopShortcut, RefusesWhatAnEntryCannotCarry) {
    CDesktopShortcut shortcut;
    EXPECT_FALSE(shortcut.SetPath("relative/albavis").ok());
    EXPECT_FALSE(shortcut.SetPath("").ok());
    EXPECT_FALSE(shortcut.SetPath("/line\nfeed").ok());
    EXPECT_FALSE(shortcut.SetDescription("bell\a").ok());
    EXPECT_TRUE(shortcut.SetDescription("two\nlines").ok());
    TempFolder tmp;
    // No target was accepted, so there is nothing to save.
    EXPECT_FALSE(shortcut.Save(tmp / "x.desktop").ok());
    ASSERT_TRUE(shortcut.SetPath("/bin/true").ok());
    // Saving does not create a missing parent folder.
    EXPECT_FALSE(shortcut.Save(tmp / "missing/x.desktop").ok());
    ASSERT_TRUE(shortcut.Save(tmp / "x.desktop").ok());
    // A description equal to the name is left out rather than repeated.
    CDesktopShortcut same;
    ASSERT_TRUE(same.SetPath("/bin/true").ok());
    ASSERT_TRUE(same.SetDescription("x").ok());
    // Text builds the entry without writing it. Here the name taken from "x.desktop" is "x", equal
    // to the description.
    EXPECT_EQ(same.Text(tmp / "x.desktop").find("Comment="), std::string::npos);
    // This is the file saved by the first shortcut above, whose two-line description was escaped
    // onto one line.
    EXPECT_NE(ReadWholeFile(tmp / "x.desktop").find("Comment=two\\nlines\n"), std::string::npos);
}
