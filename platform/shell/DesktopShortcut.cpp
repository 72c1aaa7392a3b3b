// Desktop entry text: keys escaped as the desktop entry rules ask, Exec quoted.
#include "DesktopShortcut.h"

#include "CommandLine.h"
#include "FileUtils.h"

namespace {

constexpr const char* kSuffix = ".desktop";

bool HasControl(const std::string& text, bool allowLineFeed) {
    for (unsigned char c : text) {
        if ((c < 0x20 && !(allowLineFeed && c == '\n')) || c == 0x7F) return true;
    }
    return false;
}

// A string value: backslash and line feed escaped.
std::string EscapeValue(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string EntryName(const std::string& linkPath) {
    std::string name = linkPath.substr(linkPath.rfind('/') + 1);
    const std::string suffix = kSuffix;
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

}  // namespace

Status CDesktopShortcut::SetPath(const std::string& target) {
    if (target.empty() || target[0] != '/' || HasControl(target, false)) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "\"" + target + "\": not an absolute path a shortcut can start");
    }
    m_target = target;
    return OkStatus();
}

Status CDesktopShortcut::SetDescription(const std::string& description) {
    if (HasControl(description, true)) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "shortcut description holds a control character");
    }
    m_description = description;
    return OkStatus();
}

std::string CDesktopShortcut::Text(const std::string& linkPath) const {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    const std::string name = EntryName(linkPath);
    text += "Name=" + EscapeValue(name) + "\n";
    // A comment that only repeats the name says nothing; menus would show it twice.
    if (!m_description.empty() && m_description != name)
        text += "Comment=" + EscapeValue(m_description) + "\n";
    // The Exec value is a quoted argument first, then escaped again as a string value; a '%'
    // would start a field code, so it is doubled.
    std::string exec;
    for (char c : QuoteArgument(m_target)) {
        exec += c;
        if (c == '%') exec += '%';
    }
    text += "Exec=" + EscapeValue(exec) + "\n";
    text += "Terminal=false\n";
    return text;
}

Status CDesktopShortcut::Save(const std::string& linkPath) const {
    if (m_target.empty())
        return MakeError(ErrorCode::kInvalidArgument, linkPath + ": the shortcut has no target");
    return WriteFileAtomically(linkPath, Text(linkPath), 0644);
}
