// Index rows from the gallery folders; the page is replaced in one rename.
#include "IndexPage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "FileUtils.h"
#include "GalleryStore.h"
#include "Utf16.h"
#include "WebText.h"

namespace {

// One row of the index page: the shown name, the folder it links to, its date text and the
// modification time that orders the rows.
struct IndexRow {
    std::string name;
    std::string dir;
    std::string date;
    time_t sortTime = 0;
};

// "<title>" and "</title>" as UTF-16LE bytes.
std::string Utf16LeTag(std::string_view tag) {
    std::string bytes;
    for (const char c : tag) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// Builds a new string rather than editing in place, so replacement text that itself holds `search`
// is never scanned again. An empty `search` returns at once, since find would match it at every
// position and the loop would never advance.
void ReplaceEvery(std::string& text, std::string_view search, std::string_view replacement) {
    if (search.empty()) return;
    std::string result;
    size_t start = 0;
    for (size_t found; (found = text.find(search, start)) != std::string::npos; start = found + search.size()) {
        result.append(text, start, found - start);
        result.append(replacement);
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// Gives an empty string when the file cannot be opened, and callers read empty as "no value" and
// fall back to something else.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Returns the text between the UTF-16LE title tags on the first line holding both in order,
// converted to UTF-8; empty when the file or such a line is missing.
std::string GetPageTitle(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    static const std::string open = Utf16LeTag("<title>");
    static const std::string close = Utf16LeTag("</title>");
    std::string line;
    while (std::getline(in, line)) {
        const size_t begin = line.find(open);
        const size_t end = line.find(close);
        if (begin == std::string::npos || end == std::string::npos || end < begin) continue;
        const size_t textBegin = begin + open.size();
        if (end < textBegin) continue;
        return Utf16ToUtf8(LeBytesToUtf16(std::string_view(line).substr(textBegin, end - textBegin)));
    }
    return {};
}

// tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; the text is day-month-year
// in local time.
std::string FormatDirDate(time_t modified) {
    struct tm local {};
    localtime_r(&modified, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

std::string LoadTemplate(const std::string& path) { return ReadSmallFile(path); }

Status CIndexPage::CreateIndex() const {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(m_htdocs.c_str()), ::closedir);
    if (!dir) {
        return MakeError(ErrorCode::kIoError, m_htdocs + ": cannot list: " + std::strerror(errno));
    }
    std::vector<IndexRow> rows;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // Every entry whose name begins with "GAL" gets a row, alias links that start so included,
        // not only the numbered folders.
        if (name.compare(0, 3, "GAL") != 0) continue;
        const std::string path = m_htdocs + name;
        struct stat st {};
        // A link shows its target's time; a link that leads nowhere shows its own.
        if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) continue;
        IndexRow row;
        row.dir = name;
        row.sortTime = st.st_mtime;
        row.date = FormatDirDate(st.st_mtime);
        // The name comes from page1.html's title first, then the title file the installation
        // writes, then the folder name itself.
        row.name = GetPageTitle(path + "/page1.html");
        if (row.name.empty()) row.name = ReadSmallFile(path + "/" + kTitleFileName);
        if (row.name.empty()) row.name = name;
        rows.push_back(std::move(row));
    }
    dir.reset();
    // Oldest first; the stable sort keeps listing order among rows with the same time.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const IndexRow& a, const IndexRow& b) { return a.sortTime < b.sortTime; });

    const std::string rowTemplate = LoadTemplate(m_templates + "indexrow.html");
    std::string content;
    for (const IndexRow& row : rows) {
        std::string filled = rowTemplate;
        // The name is HTML-escaped and the folder name percent-encoded, as both come from uploads
        // and go into markup and links.
        ReplaceEvery(filled, "<Name>", EscapeHtml(row.name));
        ReplaceEvery(filled, "<Dir>", PercentEncode(row.dir));
        ReplaceEvery(filled, "<Date>", row.date);
        ReplaceEvery(filled, "<Root>", m_rootUri);
        content += filled;
    }
    std::string page = LoadTemplate(m_templates + "index.html");
    ReplaceEvery(page, "<Content>", content);
    // The page gets mode 0644.
    return WriteFileAtomically(m_htdocs + m_indexName, page, 0644);
}
