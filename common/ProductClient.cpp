// The product client: program folder, the text table file app.dat and its lookup.
#include "ProductClient.h"

#include <unistd.h>

#include <climits>
#include <string_view>

#include "FileUtils.h"
#include "Utf16.h"

// Null until the program sets it; CHttpClient::Notify checks for null and then shows the key
// itself.
CProductClient* g_pProductClient = nullptr;

// readlink does not add a NUL, so its returned length bounds the view. A result that fills the
// whole buffer may be cut short, so it counts as failure and leaves the folder empty. The kept
// prefix includes the slash: "/opt/app/bin" gives "/opt/app/".
void CProductClient::SetProgramFolder() {
    m_strFolder.clear();
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return;
    const std::string_view path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return;
    m_strFolder.assign(path.substr(0, slash + 1));
}

// The bytes are read as UTF-16LE, with an odd last byte dropped, then cut at the first NUL code
// unit. A file whose first code unit is NUL returns 0, not -1, and sets `text` to empty.
int CProductClient::ReadTextFile(std::u16string& text, const std::string& path, bool dropFirst) {
    const Result<std::string> bytes = ReadRegularFile(path);
    if (!bytes.ok() || bytes.value().empty()) return -1;
    std::u16string read = LeBytesToUtf16(bytes.value());
    const size_t nul = read.find(u'\0');
    if (nul != std::u16string::npos) read.resize(nul);
    if (dropFirst && !read.empty()) read.erase(0, 1);
    text = std::move(read);
    return static_cast<int>(text.size());
}

// The result is ignored: a failed read leaves `text` empty, and ParseTextTable then adds nothing.
// The first code unit is dropped as the byte-order mark.
void CProductClient::LoadTextTable() {
    std::u16string text;
    (void)ReadTextFile(text, m_strFolder + "app.dat", true);
    ParseTextTable(text);
}

// Lines are split on CR LF. The key is everything before a line's first '=' and the value is
// everything after it. A later duplicate key overwrites an earlier one. For "a=1\r\n=x\r\nb=2"
// only "a" is kept, because the rest then starts with '='.
void CProductClient::ParseTextTable(const std::u16string& text) {
    std::u16string_view remaining(text);
    for (;;) {
        const size_t lineEnd = remaining.find(u"\r\n");
        const std::u16string_view line = remaining.substr(0, lineEnd);
        remaining = lineEnd == std::u16string_view::npos ? std::u16string_view() : remaining.substr(lineEnd + 2);
        const size_t equals = line.find(u'=');
        if (equals != std::u16string_view::npos && equals > 0) {
            m_mapText[Utf16ToUtf8(line.substr(0, equals))] = Utf16ToUtf8(line.substr(equals + 1));
        }
        // Go on only while a further line could make an entry and the next line does not end the table.
        const size_t nextEquals = remaining.find(u'=');
        if (nextEquals == std::u16string_view::npos || nextEquals == 0) break;
    }
}

// A missing key returns the key itself, so callers still get readable text from an empty table.
std::string CProductClient::GetText(const std::string& key) const {
    const auto found = m_mapText.find(key);
    return found == m_mapText.end() ? key : found->second;
}

std::string CProductClient::IntToString(int64_t value) { return std::to_string(value); }
