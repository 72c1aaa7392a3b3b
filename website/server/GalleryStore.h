// The gallery folders GAL1, GAL2, ... in HTDOCS: installing a package, alias links and removal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteSource.h"
#include "PublishMark.h"
#include "Result.h"
#include "UniqueFd.h"

/// The file in a gallery folder that names its alias link (HTDOCS followed by the alias).
inline constexpr const char* kAliasFileName = "alias";
/// The file in a gallery folder that holds its album name as UTF-8, for the index page.
inline constexpr const char* kTitleFileName = "title";
/// The file in a gallery folder that holds the publish mark of the upload it came from
/// (PublishMarkText), written before the folder is renamed into place.
inline constexpr const char* kPublishFileName = "publish";

/// True for "GAL" followed by a decimal number without leading zeros (GAL1, GAL27).
bool IsGalleryFolderName(std::string_view name);

/// A hidden folder in HTDOCS that one request works in alone: a gallery being unpacked
/// (".install.") or being removed (".remove."). It stays locked (flock) while this object lives, so
/// no other request takes it for the leftover of a request that was killed.
struct CWorkFolder {
    std::string name;
    UniqueFd folder;
};

/// Works on the folder HTDOCS. A gallery appears whole or not at all: it is unpacked into a work
/// folder and renamed into place, and a removal renames it away before deleting it. The steps
/// marked "under the site lock" need it; the long ones (unpacking, deleting) do not.
class CGalleryStore {
public:
    /// `htdocs` is the value of `HTDOCS` (ends in "/"); `indexName` the value of `INDEX`.
    CGalleryStore(std::string htdocs, std::string indexName)
        : m_htdocs(std::move(htdocs)), m_indexName(std::move(indexName)) {}

    /// Under the site lock: a new, locked work folder for an installation, mode 0755.
    Result<CWorkFolder> CreateWorkFolder();
    /// Without the lock: unpacks the package into the work folder (never writing outside it;
    /// folders 0755 exactly), drops an alias file the package carried, and stores `title` and,
    /// unless it is empty, `mark`. kDataLoss / kInvalidArgument for a package that can never be
    /// installed (it cannot be read as a whole, names one path as a file and as a folder, or puts a
    /// folder where the server keeps one of its own files), other codes for what the server could
    /// not create.
    Status Unpack(const CWorkFolder& work, IByteSource& package, const std::string& title,
                  const PublishMark& mark = {});
    /// Under the site lock: the gallery folder whose publish file holds `mark`, or no value.
    std::optional<std::string> FindPublished(const PublishMark& mark) const;
    /// Under the site lock: gives the gallery folder `folder` its alias link. A folder with an
    /// alias file gets the link that the file names when it is missing (its request was killed
    /// before it made it), whatever `alias` is; a folder without one gets `alias` (longer than
    /// one character and acceptable): the alias file first, then the link. Publish links through
    /// it, and so does a repeat for a gallery whose installing request ended before it made the
    /// link, or carried no alias.
    void LinkIfUnlinked(const std::string& folder, const std::string& alias);
    /// Under the site lock: renames the work folder to the lowest free gallery folder name and
    /// links `alias`. Returns the folder name; `work` then names it and holds no lock. On a failure
    /// `work` is left as it was.
    Result<std::string> Publish(CWorkFolder& work, const std::string& alias);

    /// Under the site lock: removes the alias link that the installation of the gallery folder
    /// `dir` made (links of the site owner's own stay) and renames the folder to a locked work
    /// folder, so it leaves the site at once.
    /// kInvalidArgument unless `dir` is a gallery folder name; kNotFound unless it is a real folder
    /// (not a link) directly in HTDOCS.
    Result<CWorkFolder> Detach(const std::string& dir);

    /// Under the site lock: the work folders whose requests have ended (killed ones), locked now
    /// for this request. Delete them after the lock is released.
    std::vector<CWorkFolder> ClaimLeftovers();

    /// Without the lock: deletes a work folder with everything in it. kIoError when something
    /// could not be deleted; what is left stays hidden and a later request tries again.
    Status Delete(CWorkFolder&& work);

    /// The whole installation in one call, for a caller that holds the site lock throughout.
    Result<std::string> InstallGallery(const std::string& packagePath, const std::string& alias,
                                       const std::string& title);
    /// The whole removal in one call, for a caller that holds the site lock throughout.
    [[nodiscard]] Status RemoveGallery(const std::string& dir);

    /// True when `alias` can name a link in HTDOCS: one plain name that is no gallery folder,
    /// no hidden or temporary file, not the index page, `templates` or an upload store file.
    bool IsAcceptableAlias(std::string_view alias) const;

private:
    Result<CWorkFolder> LockedWorkFolder(int htdocs, const std::string& name) const;
    /// Writes the alias file of the open gallery `gallery` (named `folder`), then the link.
    void CreateLink(int htdocs, int gallery, const std::string& folder, const std::string& alias);
    /// Makes the link `alias` to `folder` that the gallery's alias file names; when the name is
    /// another entry's, the alias file goes instead.
    void MakeNamedLink(int htdocs, int gallery, const std::string& folder,
                       const std::string& alias);
    void DeleteLink(int htdocs, const std::string& folder);
    /// The alias named in the alias file of `folder`, when it is one plain name.
    std::optional<std::string> ReadAliasName(int htdocs, const std::string& folder) const;
    Result<UniqueFd> OpenHtdocs() const;

    std::string m_htdocs;
    std::string m_indexName;
};
