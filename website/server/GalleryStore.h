// The gallery folders GAL1, GAL2, ... in HTDOCS: installing a package, alias links and removal.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

/// The file in a gallery folder that names its alias link (HTDOCS followed by the alias).
inline constexpr const char* kAliasFileName = "alias";
/// The file in a gallery folder that holds its album name as UTF-8, for the index page.
inline constexpr const char* kTitleFileName = "title";

/// True for "GAL" followed by a decimal number without leading zeros (GAL1, GAL27).
bool IsGalleryFolderName(std::string_view name);

/// Works on the folder HTDOCS. The caller holds the site lock for every call.
class CGalleryStore {
public:
    /// `htdocs` is the value of `HTDOCS` (ends in "/"); `indexName` the value of `INDEX`.
    CGalleryStore(std::string htdocs, std::string indexName)
        : m_htdocs(std::move(htdocs)), m_indexName(std::move(indexName)) {}

    /// Creates the lowest free gallery folder (an atomic create, so no two installations share
    /// one) with mode 0755, unpacks the package into it without ever writing outside it, stores
    /// `title` and links `alias`. Returns the folder name. On a failure nothing of the gallery
    /// stays: kDataLoss / kInvalidArgument for a package that cannot be read as a whole, other
    /// codes for what the server could not create.
    Result<std::string> InstallGallery(const std::string& packagePath, const std::string& alias,
                                       const std::string& title);

    /// True when `alias` can name a link in HTDOCS: one plain name that is no gallery folder,
    /// no hidden or temporary file, not the index page, `templates` or an upload store file.
    bool IsAcceptableAlias(std::string_view alias) const;

    /// Removes the links in HTDOCS that lead to the gallery folder `dir`, then the folder with
    /// everything in it. kInvalidArgument unless `dir` is a gallery folder name; kNotFound unless
    /// it is a real folder (not a link) directly in HTDOCS.
    [[nodiscard]] Status RemoveGallery(const std::string& dir);

private:
    Result<std::string> CreateGalleryFolder(int htdocs);
    void CreateLink(int htdocs, const std::string& folder, const std::string& alias);
    void DeleteLink(int htdocs, const std::string& folder);

    std::string m_htdocs;
    std::string m_indexName;
};
