// Both launchers hand the address to xdg-open as one argument, never to a command interpreter.
#include "WxShellOpener.h"

#include <wx/utils.h>

bool CWxShellOpener::OpenUrl(const std::string& url) {
    return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

bool CWxShellOpener::OpenFile(const std::string& path) {
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}
