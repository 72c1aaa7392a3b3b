// The dialogs' filter texts, as the program has always shown them, and the default extension rule.
#include "FileDialogFilters.h"

#include <filesystem>
#include <system_error>

#include "IPrompt.h"

// Each call builds a new vector, so a caller may change its copy without affecting later calls.
std::vector<FileDialogFilter> AddFilesFilters() {
    return {{"Photo (*.jpg;*.jpeg) Video (*.avi;*.mpeg;*.mpg;*.mov)",
             "*.jpg;*.jpeg;*.avi;*.mpeg;*.mpg;*.mov"}};
}

std::vector<FileDialogFilter> SaveAlbumFilters() {
    return {{"Gallery files (*.gal)", "*.gal"}};
}

std::vector<FileDialogFilter> OpenAlbumFilters() {
    // "*" is every file here; "*.*" would leave out names without a dot.
    return {{"Gallery files (*.gal)", "*.gal"}, {"All files", "*"}};
}

// Only a dot inside the last path component counts. For example, "dir.v2/name" has slash 6 and
// nameStart 7, and its last dot at 3 lies before that, so the result is "dir.v2/name.gal". For
// ".hidden", the dot at 0 is not past nameStart 0, so it becomes ".hidden.gal". "photo.jpg" is
// returned unchanged.
std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > nameStart && dot + 1 < path.size();
    if (hasExtension) return path;
    // "name." takes the extension's letters after its own dot rather than a second dot.
    if (!path.empty() && path.back() == '.' && dot + 1 == path.size() && dot > nameStart &&
        !extension.empty() && extension.front() == '.') {
        return path + extension.substr(1);
    }
    return path + extension;
}

std::optional<std::string> ConfirmSavePath(const std::string& chosen, const std::string& extension,
                                           IPrompt& prompt) {
    const std::string path = WithDefaultExtension(chosen, extension);
    std::error_code error;
    // An unchanged path was already checked by the dialog itself. The error_code overload returns
    // false when existence cannot be determined, so such a path is written without asking.
    if (path == chosen || !std::filesystem::exists(path, error)) return path;
    const std::string question = path + " already exists. Do you want to replace it?";
    // Only Yes keeps the path; No, or a box closed without a choice, returns nothing.
    if (prompt.Show(question, PromptStyle::kYesNoQuestion) != PromptAnswer::kYes) {
        return std::nullopt;
    }
    return path;
}

std::string ToWildcard(const std::vector<FileDialogFilter>& filters) {
    std::string wildcard;
    for (const FileDialogFilter& filter : filters) {
        // '|' goes only between pairs, so an empty list gives an empty string.
        if (!wildcard.empty()) wildcard += '|';
        wildcard += filter.description + '|' + filter.patterns;
    }
    return wildcard;
}

std::string ToAnyCaseWildcard(const std::vector<FileDialogFilter>& filters) {
    std::vector<FileDialogFilter> anyCase;
    anyCase.reserve(filters.size());
    for (const FileDialogFilter& filter : filters) {
        std::string patterns;
        for (const char c : filter.patterns) {
            // Only ASCII letters are bracketed; '*', '.', ';' and digits are copied as they are.
            // The lowercase letter always comes first, so "*.Jpg" gives "*.[jJ][pP][gG]".
            const bool lower = c >= 'a' && c <= 'z';
            const bool upper = c >= 'A' && c <= 'Z';
            if (!lower && !upper) {
                patterns += c;
                continue;
            }
            const char other =
                lower ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c - 'A' + 'a');
            patterns += '[';
            patterns += lower ? c : other;
            patterns += lower ? other : c;
            patterns += ']';
        }
        anyCase.push_back({filter.description, patterns});
    }
    return ToWildcard(anyCase);
}
