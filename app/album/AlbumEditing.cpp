// The album's editing operations: add, remove, move, sort, descriptions, rotation, clearing.
#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "Album.h"
#include "AlbumValue.h"
#include "Utf16.h"

namespace {

// The sort compares names as UTF-16 code units, so a character beyond U+FFFF (a surrogate pair)
// sorts before U+E000..U+FFFF, unlike in UTF-8 byte order.
bool LessInUtf16(const std::u16string& left, const std::u16string& right) {
    // Compares char16_t by char16_t, and a shorter string that is a prefix of the other sorts
    // first, so "ab" comes before "abc".
    return left < right;
}

// Only the bytes 'A' to 'Z' change; the bytes of multi-byte UTF-8 characters pass through
// untouched.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int32_t RotatedAngle(int32_t angle, RotationDirection direction) {
    // Computed in 64 bits: a hand-made file may hold any 32-bit angle.
    int64_t turned = angle;
    if (direction == RotationDirection::kClockwise) {
        turned += 90;
        if (turned >= 360) turned = 0;
    } else {
        turned -= 90;
        if (turned < 0) turned += 360;
    }
    // The cast never overflows: clockwise, anything from 270 up becomes 0, and counter-clockwise
    // the lowest result is INT32_MIN + 270.
    return static_cast<int32_t>(turned);
}

std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    // "/a/b.jpg" gives "b.jpg"; a path ending in '/' gives "".
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DescriptionFromFileName(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    // "/p/IMG_1.jpg" is cut to "/p/IMG_1", then to "IMG_1".
    return std::string(FileNameOf(path.substr(0, dot)));
}

bool IsPhotoPath(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    // The extension includes the dot, so "x.JPEG" is lowered to ".jpeg" and counts, while
    // "x.jpg.mp4" does not.
    std::string extension(path.substr(dot));
    for (char& c : extension) c = LowerAscii(c);
    return extension == ".jpg" || extension == ".jpeg";
}

AlbumAddResult CAlbum::AddFiles(const std::vector<std::string>& paths) {
    AlbumAddResult result;
    // The new items start at the old end of the list, so the window can append them in one update.
    result.firstAdded = m_items.size();
    std::unordered_set<std::string> present;
    present.reserve(m_items.size() + paths.size());
    // Seeding the set with the existing paths means one insert test catches both old entries and
    // repeats within `paths`.
    for (const AlbumItem& item : m_items) present.insert(item.path);
    m_items.reserve(m_items.size() + paths.size());
    for (const std::string& path : paths) {
        if (!present.insert(path).second) {
            result.duplicates.push_back(path);
            continue;
        }
        m_items.push_back({path, 0});
        // Any value already stored under this path is reset to "", so a new item never inherits a
        // stale description.
        m_mapDescriptions[path] = std::string();
        ++result.addedCount;
    }
    return result;
}

AlbumEditResult CAlbum::RemoveItem(AlbumSelection selected) {
    AlbumEditResult result;
    result.mustSave = true;
    // An out-of-range selection counts as none, and the result still asks for a save.
    if (!selected || *selected >= m_items.size()) return result;
    const size_t position = *selected;
    m_mapDescriptions.erase(m_items[position].path);
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(position));
    result.changed = true;
    // Removing index 2 of three items leaves two, so the selection becomes min(2, 1) = 1.
    if (!m_items.empty()) result.selection = std::min(position, m_items.size() - 1);
    return result;
}

AlbumEditResult CAlbum::MoveUp(AlbumSelection selected) {
    AlbumEditResult result;
    result.selection = selected;
    if (!selected || *selected == 0 || *selected >= m_items.size()) return result;
    std::swap(m_items[*selected - 1], m_items[*selected]);
    result.changed = result.mustSave = true;
    result.selection = *selected - 1;
    return result;
}

AlbumEditResult CAlbum::MoveDown(AlbumSelection selected) {
    AlbumEditResult result;
    result.selection = selected;
    // This one test covers no next entry and a selection past the end.
    if (!selected || *selected + 1 >= m_items.size()) return result;
    std::swap(m_items[*selected], m_items[*selected + 1]);
    result.changed = result.mustSave = true;
    result.selection = *selected + 1;
    return result;
}

AlbumEditResult CAlbum::SortByFileName(AlbumSelection selected) {
    AlbumEditResult result;
    const size_t count = m_items.size();
    // A stale selection is dropped before it is used to index the keys.
    if (selected && *selected >= count) selected.reset();
    result.selection = selected;
    std::vector<std::u16string> keys;
    keys.reserve(count);
    // Each key is converted once here, not on every comparison.
    for (const AlbumItem& item : m_items) keys.push_back(Utf8ToUtf16(FileNameOf(item.path)));

    // The repeated exchange passes give the stable order by key; a stable sort gets there in
    // n log n. The passes take an entry out of its place exactly when some later entry has a
    // smaller key, and an entry taken out loses the list's selection.
    if (selected) {
        const std::u16string& key = keys[*selected];
        for (size_t later = *selected + 1; later < count; ++later) {
            // A single later entry with a smaller key is enough to lose the selection, even if the
            // entry ends up at the same index.
            if (LessInUtf16(keys[later], key)) {
                result.selection.reset();
                break;
            }
        }
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting indices keeps equal names in their old order and leaves the items in place until
    // they are moved below.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return LessInUtf16(keys[a], keys[b]); });

    std::vector<AlbumItem> sorted;
    sorted.reserve(count);
    for (size_t position = 0; position < count; ++position) {
        const size_t from = order[position];
        // changed stays false when every index maps to itself, as in an already sorted list.
        if (from != position) result.changed = true;
        // The selection follows the selected item from its old index to its new position.
        if (result.selection && from == *selected) result.selection = position;
        sorted.push_back(std::move(m_items[from]));
    }
    m_items = std::move(sorted);
    return result;
}

std::string CAlbum::DescriptionOf(size_t index) const {
    if (index >= m_items.size()) return {};
    const auto found = m_mapDescriptions.find(m_items[index].path);
    // An item without a map entry shows an empty description.
    return found == m_mapDescriptions.end() ? std::string() : AlbumDescription(found->second);
}

AlbumEditResult CAlbum::StoreDescription(AlbumSelection selected, std::string_view text) {
    AlbumEditResult result;
    result.selection = selected;
    if (!selected || *selected >= m_items.size()) return result;
    const AlbumItem& item = m_items[*selected];
    // The stored value keeps the item's current angle after the ';'.
    std::string value = MakeAlbumValue(text, item.angle);
    std::string& stored = m_mapDescriptions[item.path];
    // Storing the same text again leaves changed false, yet the operation remains an autosave
    // point.
    result.changed = stored != value;
    stored = std::move(value);
    result.mustSave = true;
    return result;
}

AlbumEditResult CAlbum::Rotate(AlbumSelection selected, RotationDirection direction,
                               std::string_view editText) {
    AlbumEditResult result;
    result.selection = selected;
    if (!selected || *selected >= m_items.size()) return result;
    AlbumItem& item = m_items[*selected];
    item.angle = RotatedAngle(item.angle, direction);
    // The edit's text replaces the stored description, so unsaved edit text is kept through the
    // turn.
    m_mapDescriptions[item.path] = MakeAlbumValue(editText, item.angle);
    result.changed = result.mustSave = true;
    return result;
}

AlbumEditResult CAlbum::ClearList() {
    AlbumEditResult result;
    // Leftover map entries with no items still count as a change.
    result.changed = !m_items.empty() || !m_mapDescriptions.empty();
    result.mustSave = true;
    m_items.clear();
    m_listAlbum.clear();
    m_mapDescriptions.clear();
    return result;
}

AlbumEditResult CAlbum::SetDescriptionsAsFilenames() {
    AlbumEditResult result;
    result.mustSave = true;
    for (const AlbumItem& item : m_items) {
        std::string value = MakeAlbumValue(DescriptionFromFileName(item.path), item.angle);
        std::string& stored = m_mapDescriptions[item.path];
        if (stored != value) result.changed = true;
        stored = std::move(value);
    }
    return result;
}

size_t CAlbum::CountDescribedItems() const {
    size_t described = 0;
    for (const auto& [path, value] : m_mapDescriptions) {
        // ";0" is 2 code units and does not count, while ";90" is 3 and does.
        if (Utf16Length(value) > 2) ++described;
    }
    return described;
}
