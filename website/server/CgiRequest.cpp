// CGI variables, query and form parameters and cookies.
#include "CgiRequest.h"

#include <unistd.h>

#include <cerrno>

#include "UploadStore.h"
#include "WebText.h"

// POSIX does not require any header to declare environ, so it is declared here.
extern char** environ;

namespace {

// Forms are read up to 65536 bytes; anything past that stays unread.
constexpr uint64_t kMaxFormSize = 64 * 1024;

}  // namespace

CCgiRequest CCgiRequest::FromEnvironment() {
    std::map<std::string, std::string> variables;
    // Each entry is split at its first '=': "A=b=c" gives variable A with value "b=c". Entries
    // without '=' are skipped.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return CCgiRequest(std::move(variables));
}

std::string CCgiRequest::Variable(const std::string& name) const {
    const auto found = m_variables.find(name);
    return found == m_variables.end() ? std::string() : found->second;
}

std::string CCgiRequest::Header(const std::string& name) const {
    std::string variable = "HTTP_";
    for (const char c : name) {
        // Header("X-AuthEmail") looks up HTTP_X_AUTHEMAIL; only ASCII lower-case letters are
        // raised.
        variable.push_back(c == '-' ? '_'
                                    : static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    return Variable(variable);
}

std::optional<uint64_t> CCgiRequest::ContentLength() const {
    const std::string text = Variable("CONTENT_LENGTH");
    // Only digits are accepted, so an empty value, a sign or blanks give no length.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return ParseSize(text);
}

void CCgiRequest::AddParameters(const std::string& text, std::map<std::string, std::string>& into) {
    size_t start = 0;
    // Using <= lets the text after the last '&' be handled too. "a=1&b" gives a = "1" and b = "",
    // empty pairs as in "a&&b" are skipped, and a repeated name keeps its last value.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (!pair.empty()) {
            into[UrlDecode(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : UrlDecode(pair.substr(equals + 1));
        }
        start = end + 1;
    }
}

void CCgiRequest::ReadQuery() const {
    // The query string is parsed once; later calls reuse m_query.
    if (m_queryRead) return;
    m_queryRead = true;
    AddParameters(Variable("QUERY_STRING"), m_query);
}

void CCgiRequest::ReadForm(int body) {
    // rfind at position 0 is a prefix test, so "application/x-www-form-urlencoded; charset=UTF-8"
    // is read too, while any other body is left unread.
    if (Variable("CONTENT_TYPE").rfind("application/x-www-form-urlencoded", 0) != 0) return;
    // A missing or too-large length caps the read at 65536 bytes: CONTENT_LENGTH 100000 reads
    // 65536, and no length reads until end of input or 65536 bytes.
    const uint64_t length = std::min(ContentLength().value_or(kMaxFormSize), kMaxFormSize);
    std::string form(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < form.size()) {
        const ssize_t got = ::read(body, form.data() + done, form.size() - done);
        if (got < 0 && errno == EINTR) continue;
        // End of input or a read error keeps what arrived so far, and the form is cut to those
        // bytes.
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    form.resize(done);
    AddParameters(form, m_form);
}

std::string CCgiRequest::Parameter(const std::string& name) const {
    // A field in the posted form hides a query parameter of the same name, even when the field is
    // empty.
    if (m_form.count(name) != 0) return FormField(name);
    ReadQuery();
    const auto found = m_query.find(name);
    return found == m_query.end() ? std::string() : found->second;
}

std::string CCgiRequest::FormField(const std::string& name) const {
    const auto found = m_form.find(name);
    return found == m_form.end() ? std::string() : found->second;
}

std::string CCgiRequest::Cookie(const std::string& name) const {
    const std::string cookies = Variable("HTTP_COOKIE");
    size_t start = 0;
    // Pieces are split at ';' and their leading blanks skipped. The first cookie whose name
    // matches exactly wins, and a piece without '=' is ignored.
    while (start < cookies.size()) {
        size_t end = cookies.find(';', start);
        if (end == std::string::npos) end = cookies.size();
        size_t first = cookies.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            const std::string pair = cookies.substr(first, end - first);
            const size_t equals = pair.find('=');
            if (equals != std::string::npos && pair.substr(0, equals) == name) {
                // A cookie's "+" is a plus, not a blank.
                std::string value;
                for (const char c : pair.substr(equals + 1))
                    value += c == '+' ? std::string("%2B") : std::string(1, c);
                const std::string decoded = UrlDecode(value);
                return decoded;
            }
        }
        start = end + 1;
    }
    return {};
}
