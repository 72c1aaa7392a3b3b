// Reading u.cfg and passwd exactly as the site owner wrote them: only the LF is removed.
#include "SiteConfig.h"

#include <fstream>
#include <sstream>

#include "PasswordHash.h"

namespace {

// Loads the key=value settings and the TAB-separated access list into maps, then checks logins
// against that list. Both loaders read the whole file and split it into lines. LoadAccessList
// takes its path from the ACCESS setting, so LoadConfig must run first. CheckAccess spends one
// crypt(3) verification whether or not the e-mail is listed.
Result<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return MakeError(ErrorCode::kNotFound, path + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A last line without LF is still passed, a final LF adds no empty line, and inner empty lines
// come through empty: "a\n\nb" gives "a", "", "b".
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

// Skips `index` TABs and returns up to the next TAB, or an empty view when there are too few:
// "x\ty\tz" with index 1 gives "y".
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
        // A line without "=" becomes a key with an empty value, so an empty line sets the key "".
        if (equals == std::string_view::npos) {
            m_values[std::string(line)] = "";
            return;
        }
        std::string_view value = line.substr(equals + 1);
        // "A=b=c" stores "b" under "A".
        value = value.substr(0, value.find('='));
        m_values[std::string(line.substr(0, equals))] = std::string(value);
    });
    return OkStatus();
}

Status CSiteConfig::LoadAccessList() {
    ASSIGN_OR_RETURN(const std::string text, ReadWhole(Value("ACCESS")));
    m_referenceHash.clear();
    ForEachLine(text, [&](std::string_view line) {
        m_access[std::string(Field(line, 0))] = std::string(line);
        const std::string password(Field(line, 1));
        // Only the first line whose field is a crypt(3) hash becomes the reference.
        if (m_referenceHash.empty() && IsCryptHash(password)) m_referenceHash = password;
    });
    if (m_referenceHash.empty()) m_referenceHash = kReferenceHash;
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

bool CSiteConfig::CheckAccess(const std::string& email, const std::string& password,
                              const std::string&) const {
    if (email.empty() || password.empty() || password.find('\0') != std::string::npos) return false;
    const bool listed = m_access.find(email) != m_access.end();
    const std::string field = PasswordField(email);
    if (listed && IsCryptHash(field)) return VerifyPassword(password, field);
    // A plain-text field, or no line at all: the same crypt(3) work as for a hashed line.
    (void)VerifyPassword(password,
                         m_referenceHash.empty() ? std::string(kReferenceHash) : m_referenceHash);
    // An empty field never matches, so a listed user without a password cannot log in.
    return listed && !field.empty() && ConstantTimeEquals(password, field);
}
