// The album's strings, its load and save, and filling the item list from a loaded file.
#include "Album.h"

#include <utility>

#include "AlbumFileIo.h"
#include "AlbumFileReader.h"
#include "AlbumFileWriter.h"
#include "AlbumValue.h"

namespace {

// The pairs start at 0, 2, 4, ... while the index stays below count - 2, so the last one or two
// strings are left for the name and the alias.
size_t PairCount(size_t stringCount) {
    return stringCount == 0 ? 0 : (stringCount - 1) / 2;
}

}  // namespace

std::vector<std::string> CAlbum::BuildAlbumStrings() const {
    std::vector<std::string> strings;
    strings.reserve(2 * m_items.size() + 2);
    for (const AlbumItem& item : m_items) {
        strings.push_back(item.path);
        const auto found = m_mapDescriptions.find(item.path);
        // A path without a value (its twin was removed) keeps its angle through a reload.
        strings.push_back(found != m_mapDescriptions.end() ? found->second
                                                           : MakeAlbumValue("", item.angle));
    }
    strings.push_back(m_strAlbumName);
    strings.push_back(m_strAlias);
    return strings;
}

Status CAlbum::SaveAlbum(const std::string& path) {
    m_listAlbum = BuildAlbumStrings();
    return WriteAlbumFileBytes(path, SerializeAlbumFile({m_nReserved, m_listAlbum}));
}

Result<AlbumLoadInfo> CAlbum::LoadAlbum(const std::string& path) {
    ASSIGN_OR_RETURN(const std::string bytes, ReadAlbumFileBytes(path));
    ASSIGN_OR_RETURN(AlbumFileContents contents, ParseAlbumFile(bytes, path));
    return ApplyAlbumFile(std::move(contents));
}

AlbumLoadInfo CAlbum::ApplyAlbumFile(AlbumFileContents contents) {
    AlbumLoadInfo info;
    m_nReserved = contents.reserved;
    m_listAlbum = std::move(contents.strings);
    m_mapDescriptions.clear();
    info.pairCount = PairCount(m_listAlbum.size());
    for (size_t pair = 0; pair < info.pairCount; ++pair) {
        m_mapDescriptions[m_listAlbum[2 * pair]] = m_listAlbum[2 * pair + 1];
    }
    const size_t rest = m_listAlbum.size() - 2 * info.pairCount;
    if (rest >= 1) {
        m_strAlbumName = m_listAlbum[2 * info.pairCount];
        info.hasName = true;
    }
    if (rest >= 2) {
        m_strAlias = m_listAlbum[2 * info.pairCount + 1];
        info.hasAlias = true;
    }
    return info;
}

void CAlbum::FillList() {
    const size_t pairs = PairCount(m_listAlbum.size());
    m_items.reserve(m_items.size() + pairs);
    for (size_t pair = 0; pair < pairs; ++pair) {
        m_items.push_back({m_listAlbum[2 * pair], ParseAlbumAngle(m_listAlbum[2 * pair + 1])});
    }
}

Result<AlbumLoadInfo> CAlbum::OpenAlbum(const std::string& path) {
    // Read and check the whole file before anything of the current album is given up.
    ASSIGN_OR_RETURN(const std::string bytes, ReadAlbumFileBytes(path));
    ASSIGN_OR_RETURN(AlbumFileContents contents, ParseAlbumFile(bytes, path));
    m_items.clear();
    const AlbumLoadInfo info = ApplyAlbumFile(std::move(contents));
    FillList();
    return info;
}
