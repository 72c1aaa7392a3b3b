// The file dialogs' filters, Save...'s default extension and its question before replacing.
#include <gtest/gtest.h>

#include "FileDialogFilters.h"
#include "IPrompt.h"
#include "TestFiles.h"

// Each filter becomes its description, '|' and its patterns, and filters are joined by '|'. The
// photo and video filters come out as a single entry whose patterns are joined by ';'. An empty
// list gives an empty string.
TEST(FileDialogFilters, WildcardsOfTheThreeDialogs) {
    EXPECT_EQ(ToWildcard(AddFilesFilters()),
              "Photo (*.jpg;*.jpeg) Video (*.avi;*.mpeg;*.mpg;*.mov)|"
              "*.jpg;*.jpeg;*.avi;*.mpeg;*.mpg;*.mov");
    EXPECT_EQ(ToWildcard(SaveAlbumFilters()), "Gallery files (*.gal)|*.gal");
    EXPECT_EQ(ToWildcard(OpenAlbumFilters()), "Gallery files (*.gal)|*.gal|All files|*");
    EXPECT_EQ(ToWildcard({}), "");
}

// Each letter in a pattern becomes a bracket holding its lower and upper case, for example "*.Jp2"
// becomes "*.[jJ][pP]2". Digits, '*', '?', '.' and the descriptions are left unchanged.
TEST(FileDialogFilters, AnyCasePatternsForTheGtkDialog) {
    EXPECT_EQ(ToAnyCaseWildcard(OpenAlbumFilters()),
              "Gallery files (*.gal)|*.[gG][aA][lL]|All files|*");
    EXPECT_EQ(ToAnyCaseWildcard({{"Mixed", "*.Jp2;x?.Z1"}}), "Mixed|*.[jJ][pP]2;[xX]?.[zZ]1");
}

// The extension is added only when the last path part has none. A dot in a folder name does not
// count, and a trailing dot is completed to "trip.gal" instead of being doubled. A leading dot of
// a hidden name is not taken as an extension. An existing different extension such as ".album" is
// kept.
TEST(FileDialogFilters, DefaultExtensionOnlyForANameWithoutOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/trip", "/home/u/trip.gal"},
        {"/home/u/trip.gal", "/home/u/trip.gal"},
        {"/home/u/trip.album", "/home/u/trip.album"},
        {"/home/u.v/trip", "/home/u.v/trip.gal"},
        {"/home/u/trip.", "/home/u/trip.gal"},
        {"/home/u/.hidden", "/home/u/.hidden.gal"},
        {"trip", "trip.gal"},
    };
    for (const auto& [typed, saved] : cases) {
        EXPECT_EQ(WithDefaultExtension(typed, kAlbumFileExtension), saved) << typed;
    }
}

namespace {

// This prompt double records each question and returns the fixed answer, and it fails the test if
// the style is not a yes/no question.
class CAnsweringPrompt final : public IPrompt {
public:
    explicit CAnsweringPrompt(PromptAnswer answer) : m_answer(answer) {}
    PromptAnswer Show(const std::string& text, PromptStyle style) override {
        asked.push_back(text);
        EXPECT_EQ(style, PromptStyle::kYesNoQuestion);
        return m_answer;
    }
    std::vector<std::string> asked;

private:
    PromptAnswer m_answer;
};

}  // namespace

// ConfirmSavePath returns the path to save, or nullopt to go back to the dialog. It asks only when
// adding the extension lands on a file that exists. "plain" exists but "plain.gal" does not, so
// that case gets no question.
TEST(FileDialogFilters, AddedExtensionThatNamesAnExistingFileIsAskedAbout) {
    TempFolder folder;
    const std::string existing = folder / "trip.gal";
    WriteWholeFile(existing, "album");
    WriteWholeFile(folder / "plain", "file");
    struct Case {
        std::string chosen;
        PromptAnswer answer;
        std::optional<std::string> expected;
        bool asks;
    };
    const Case cases[] = {
        // The extension names an existing file: Yes replaces it, No goes back to the dialog.
        {folder / "trip", PromptAnswer::kYes, existing, true},
        {folder / "trip", PromptAnswer::kNo, std::nullopt, true},
        {folder / "trip.", PromptAnswer::kNo, std::nullopt, true},
        // The dialog has asked about the name as typed already; a new name needs no question.
        {existing, PromptAnswer::kNo, existing, false},
        {folder / "plain", PromptAnswer::kNo, folder / "plain.gal", false},
        {folder / "new", PromptAnswer::kNo, folder / "new.gal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        CAnsweringPrompt prompt(c.answer);
        EXPECT_EQ(ConfirmSavePath(c.chosen, kAlbumFileExtension, prompt), c.expected);
        // The question names the path with the extension added, not the name as typed.
        const std::vector<std::string> question{existing +
                                                " already exists. Do you want to replace it?"};
        EXPECT_EQ(prompt.asked, c.asks ? question : std::vector<std::string>{});
    }
    // Even after a Yes, ConfirmSavePath leaves the existing file's contents untouched.
    EXPECT_EQ(ReadWholeFile(existing), "album");
}
