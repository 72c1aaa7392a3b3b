// The finish step: unpack the payload with its uninstall log, shortcut, registration, launch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "IPrompt.h"
#include "Result.h"

/// How far the install sequence came.
enum class InstallOutcome {
    kUnpackFailed,      ///< "Unpack error." was shown; nothing after the unpacking ran
    kNoProgramsFolder,  ///< no applications menu folder: no shortcut, registration or message
    kNoRegistration,    ///< the uninstall key could not be created: no message, no launch
    kDone,              ///< success shown, the application started when asked
};

/// The registry key, under HKEY_LOCAL_MACHINE, that the uninstall entry `keyName` lives in.
std::string UninstallKeyPath(const std::string& keyName);

/// Unpacks the payload archive `payload` into `folder` (an existing absolute folder), after
/// deleting the folder's uninstall log and logging every entry before it is created. Files
/// that are programs (ELF or "#!" scripts) are made executable, since the archive carries no
/// modes; options.cfg, which holds the upload password, is made readable by its owner alone
/// (0600) before its data is written. An empty, truncated or hostile payload fails with a message
/// naming the entry.
Status UnpackInstallPayload(std::string_view payload, const std::string& folder);

/// Runs the installation when Finish is pressed. Messages go through `prompt`.
class CInstallSequence {
public:
    CInstallSequence(IPrompt& prompt, std::string_view payload)
        : m_prompt(prompt), m_payload(payload) {}

    /// Installs into `installFolder` (absolute) and starts the application when `launch` is set.
    InstallOutcome Run(const std::string& installFolder, bool launch);

    /// Starts the installed application; replaceable by tests.
    std::function<void(const std::string& application)> m_launch;

private:
    void CreateShortcut(const std::string& target, const std::string& linkPath,
                        const std::string& description);

    IPrompt& m_prompt;
    std::string_view m_payload;
};
