// Finds a header's value in a block of raw header lines.
#include "HeaderBlock.h"

std::string CHeaderBlock::GetValue(const std::string& name) const {
    if (m_strText.empty()) return {};
    const size_t found = m_strText.find(name);
    if (found == std::string::npos) return {};
    const size_t colon = m_strText.find(':', found);
    if (colon == std::string::npos) return {};
    const size_t lineFeed = m_strText.find('\n', colon + 1);
    if (lineFeed == std::string::npos) return {};
    // The colon and the blank after it are skipped; the carriage return before the line feed
    // is left out.
    const size_t start = colon + 2;
    const size_t end = lineFeed - 1;
    if (end <= start) return {};
    return m_strText.substr(start, end - start);
}
