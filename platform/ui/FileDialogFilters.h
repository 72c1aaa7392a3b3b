// The filters and file-name rules of the Add, Save... and Open... file dialogs, free of any GUI.
#pragma once

#include <optional>
#include <string>
#include <vector>

class IPrompt;

/// One entry of a file dialog's type list: the text the user reads and its patterns joined by ';'.
struct FileDialogFilter {
    std::string description;
    std::string patterns;
};

/// The Add dialog's one filter: photos and clips.
std::vector<FileDialogFilter> AddFilesFilters();
/// The Save... dialog's filter: gallery files.
std::vector<FileDialogFilter> SaveAlbumFilters();
/// The Open... dialog's filters: gallery files, then all files.
std::vector<FileDialogFilter> OpenAlbumFilters();

/// The default extension of album files, appended by Save... to a name without one.
inline constexpr char kAlbumFileExtension[] = ".gal";

/// `path` with `extension` (".gal") appended when its file name has no extension of its own: no
/// '.' after the name's first character ("name." becomes "name.gal", ".hidden" gets one too).
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

/// Save...'s last step: the dialog has asked before replacing only the name as typed, so when
/// `extension` is added to `chosen` and the result names an existing file, `prompt` asks
/// "<path> already exists. Do you want to replace it?". The path to write, or nothing when the
/// user answered No (the dialog shows again).
std::optional<std::string> ConfirmSavePath(const std::string& chosen, const std::string& extension,
                                           IPrompt& prompt);

/// The filters in wxWidgets' wildcard form: "description|patterns|description|patterns".
std::string ToWildcard(const std::vector<FileDialogFilter>& filters);

/// The same with every ASCII letter of the patterns written as a bracket of both cases
/// ("*.jpg" becomes "*.[jJ][pP][gG]"), so that the GTK file dialog, which matches patterns
/// case-sensitively, also lists "IMG_0001.JPG". The descriptions stay as they are.
std::string ToAnyCaseWildcard(const std::vector<FileDialogFilter>& filters);
