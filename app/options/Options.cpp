// Options record: the fixed 1458-byte layout of options.cfg, the defaults, and the template list.
#include "Options.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "FileUtils.h"
#include "Utf16.h"

namespace {

constexpr size_t kNumberCount = 14;
constexpr size_t kUrlOffset = 0x38;
constexpr size_t kUrlUnits = 511;
constexpr size_t kPasswordOffset = 0x436;
constexpr size_t kPasswordUnits = 63;
constexpr size_t kEmailOffset = 0x4B4;
constexpr size_t kEmailUnits = 127;

void PutInt32(std::string& out, size_t offset, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A text field: the code units, cut to the field, NUL-filled to its end.
void PutText(std::string& out, size_t offset, size_t units, const std::string& text) {
    std::u16string wide = Utf8ToUtf16(text);
    if (wide.size() > units) wide.resize(units);
    const std::string bytes = Utf16ToLeBytes(wide);
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A text field read up to its first NUL or its end; what lies past the file's end is absent.
std::string GetText(std::string_view bytes, size_t offset, size_t units) {
    if (offset >= bytes.size()) return {};
    std::u16string wide = LeBytesToUtf16(bytes.substr(offset, units * 2));
    const size_t nul = wide.find(u'\0');
    if (nul != std::u16string::npos) wide.resize(nul);
    return Utf16ToUtf8(wide);
}

}  // namespace

COptions::COptions(std::string programFolder) : m_strFolder(std::move(programFolder)) {}

void COptions::SetDefaults() {
    m_nThumbWidth = 100;
    m_nThumbHeight = 100;
    m_nThumbQuality = 70;
    m_nMediumWidth = 400;
    m_nMediumHeight = 300;
    m_nMediumQuality = 80;
    m_nLargeWidth = 800;
    m_nLargeHeight = 600;
    m_nLargeQuality = 100;
    m_nRows = 4;
    m_nCols = 3;
    m_nTemplate = 0;
    m_nLargeMode = 0;
    m_bPrivate = 0;
}

std::string COptions::ToBytes() const {
    std::string out(kOptionsFileSize, '\0');
    const int32_t numbers[kNumberCount] = {m_nThumbWidth,  m_nThumbHeight, m_nThumbQuality, m_nMediumWidth,
                                           m_nMediumHeight, m_nMediumQuality, m_nLargeWidth,  m_nLargeHeight,
                                           m_nLargeQuality, m_nRows,          m_nCols,        m_nTemplate,
                                           m_nLargeMode,    m_bPrivate};
    for (size_t i = 0; i < kNumberCount; ++i) PutInt32(out, 4 * i, numbers[i]);
    PutText(out, kUrlOffset, kUrlUnits, m_strUrl);
    PutText(out, kPasswordOffset, kPasswordUnits, m_strPassword);
    PutText(out, kEmailOffset, kEmailUnits, m_strEmail);
    return out;
}

void COptions::FromBytes(std::string_view bytes) {
    SetDefaults();
    int32_t* numbers[kNumberCount] = {&m_nThumbWidth,  &m_nThumbHeight, &m_nThumbQuality, &m_nMediumWidth,
                                      &m_nMediumHeight, &m_nMediumQuality, &m_nLargeWidth,  &m_nLargeHeight,
                                      &m_nLargeQuality, &m_nRows,          &m_nCols,        &m_nTemplate,
                                      &m_nLargeMode,    &m_bPrivate};
    for (size_t i = 0; i < kNumberCount && 4 * i + 4 <= bytes.size(); ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        *numbers[i] = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    m_strUrl = GetText(bytes, kUrlOffset, kUrlUnits);
    m_strPassword = GetText(bytes, kPasswordOffset, kPasswordUnits);
    m_strEmail = GetText(bytes, kEmailOffset, kEmailUnits);
}

void COptions::LoadOptions() {
    // Anything but a regular file counts as a file that cannot be opened.
    const Result<std::string> bytes = ReadRegularFile(m_strFolder + "options.cfg", kOptionsFileSize);
    if (bytes.ok()) {
        FromBytes(bytes.value());
    } else {
        SetDefaults();
    }
    ListTemplates();
}

Status COptions::SaveOptions() const {
    const std::string path = m_strFolder + "options.cfg";
    // A read-only options file keeps its settings, as it did when saving meant writing in place.
    if (IsReadOnlyFile(path)) {
        return MakeError(ErrorCode::kPermissionDenied, path + ": the file is read-only");
    }
    // The file holds the upload password: readable by its owner only.
    return WriteFileAtomically(path, ToBytes(), 0600);
}

void COptions::ListTemplates() {
    m_listTemplates.clear();
    const std::string folder = m_strFolder + "html/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::stat((folder + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            m_listTemplates.emplace_back(entry->d_name);
        }
    }
    // Sorted, so the stored index means the same name as the dialog's sorted list shows.
    std::sort(m_listTemplates.begin(), m_listTemplates.end());
}

std::string COptions::GetTemplateName() const {
    if (m_nTemplate < 0 || static_cast<size_t>(m_nTemplate) >= m_listTemplates.size()) return {};
    return m_listTemplates[static_cast<size_t>(m_nTemplate)];
}
