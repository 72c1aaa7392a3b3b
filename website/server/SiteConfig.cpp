// Reading u.cfg and passwd exactly as the site owner wrote them: only the LF is removed.
#include "SiteConfig.h"

#include <fstream>
#include <sstream>

#include "PasswordHash.h"

namespace {

Result<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return MakeError(ErrorCode::kNotFound, path + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename LineFunction>
void ForEachLine(const std::string& text, LineFunction onLine) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        onLine(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
}

std::string_view Field(std::string_view line, size_t index) {
    for (size_t i = 0; i < index; ++i) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

}  // namespace

Status CSiteConfig::LoadConfig(const std::string& path) {
    ASSIGN_OR_RETURN(const std::string text, ReadWhole(path));
    ForEachLine(text, [&](std::string_view line) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            m_values[std::string(line)] = "";
            return;
        }
        std::string_view value = line.substr(equals + 1);
        value = value.substr(0, value.find('='));
        m_values[std::string(line.substr(0, equals))] = std::string(value);
    });
    return OkStatus();
}

Status CSiteConfig::LoadAccessList() {
    ASSIGN_OR_RETURN(const std::string text, ReadWhole(Value("ACCESS")));
    ForEachLine(text, [&](std::string_view line) {
        m_access[std::string(Field(line, 0))] = std::string(line);
    });
    return OkStatus();
}

std::string CSiteConfig::Value(const std::string& key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

std::string CSiteConfig::PasswordField(const std::string& email) const {
    const auto found = m_access.find(email);
    return found == m_access.end() ? std::string() : std::string(Field(found->second, 1));
}

bool CSiteConfig::CheckAccess(const std::string& email, const std::string& password, const std::string&) const {
    if (email.empty() || password.empty()) return false;
    if (m_access.find(email) == m_access.end()) return false;
    return VerifyPassword(password, PasswordField(email));
}
