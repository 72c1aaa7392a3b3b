// The shell opener over wxWidgets' default-browser and default-application launchers.
#pragma once

#include "IShellOpener.h"

/// wxLaunchDefaultBrowser and wxLaunchDefaultApplication; neither goes through a shell.
class CWxShellOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string& url) override;
    bool OpenFile(const std::string& path) override;
};
