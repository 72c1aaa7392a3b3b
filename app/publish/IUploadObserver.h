// What an upload run needs from the window that started it, and what it reports back.
#pragma once

#include <string>

#include "IHttpNotify.h"

/// Implemented by the main window (through its UI bridge) and by the headless driver. The run
/// calls it on its own thread and waits until each call returns. The HTTP clients of the run
/// report their status, progress and body end through the IHttpNotify part.
class IUploadObserver : public IHttpNotify {
public:
    /// The album name (UTF-8), read whenever a request's header lines are built.
    virtual std::string GetAlbumName() = 0;
    /// The alias (UTF-8), read when the INIT and the END requests are built; "" for none.
    virtual std::string GetAlias() = 0;
    /// Sets the text of the status line.
    virtual void SetStatusText(const std::string& text) = 0;
    /// The upload is done; sent at most once per run, and then no failure. True once the user has
    /// been told; false when the report could not reach them (the window was gone), and the run
    /// then keeps its record of the package, so that publishing it again installs nothing new.
    virtual bool OnUploadDone() = 0;
    /// The upload failed: 1..7 for the server's ERR01..ERR07, 911 for a stop, 0 otherwise.
    virtual void OnUploadFailed(int code) = 0;
    /// The same failure with why it happened, naming the file, URL or reply ("stopped" for a
    /// stop). The run reports failures this way; by default only the code is passed on.
    virtual void OnUploadFailed(int code, const std::string& reason) {
        (void)reason;
        OnUploadFailed(code);
    }
};
