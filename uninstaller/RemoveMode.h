// Remove mode: ask, then delete the shortcut, the logged paths, the log, the folder and the key.
#pragma once

#include <string>

#include "IPrompt.h"
#include "ProductClient.h"
#include "UninstallLogRemover.h"

/// What one run of remove mode did.
struct RemoveModeResult {
    bool confirmed = false;        ///< the user answered Yes
    bool shortcutDeleted = false;  ///< the menu entry was found and deleted
    bool logProcessed = false;     ///< uninst.dat was read from the working folder
    UninstallLogReport log;        ///< what the log's lines did
    bool folderRemoved = false;    ///< the working folder was empty and is gone
    bool keyDeleted = false;       ///< the uninstall key was found and deleted
};

/// Runs remove mode in the current working folder (the installation folder), with the texts of
/// `texts` and the messages through `prompt`. The shortcut and key names come from the text
/// table; a name that is not one plain path or key component is not used.
RemoveModeResult RunRemoveMode(IPrompt& prompt, const CProductClient& texts);
