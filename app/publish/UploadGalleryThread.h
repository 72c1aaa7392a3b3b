// One upload run: pack the gallery folder, then INIT, PUT from the server's offset, pause, END.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "IUploadObserver.h"

/// What a run works on.
struct UploadRunSettings {
    /// The gallery output folder, ending in '/' (a copy of the run state's folder).
    std::string galleryDir;
    /// The program folder (ending in '/') whose options.cfg holds the URL and the account.
    std::string programFolder;
    /// The wait between PUT and END that gives the server time to store the body.
    std::chrono::milliseconds pauseBeforeEnd{1000};
};

/// How a run ended, with what a person or a test needs to know about it.
struct UploadResult {
    bool done = false;
    /// When not done: 1..7 from the server, 911 for a stop, 0 otherwise.
    int failureCode = 0;
    /// Why the run failed, naming the file, URL or reply ("" when done).
    std::string message;
    int64_t packageSize = -1;
    /// The offset the server asked the PUT to start at; -1 when no PUT was made.
    int64_t resumeOffset = -1;
    /// Body bytes that the PUT sent.
    int64_t bytesSent = 0;
};

/// The uploader's work. Reports exactly one OnUploadDone or OnUploadFailed to `observer` and
/// returns the same outcome. `stopRequested` is polled by the run and its HTTP clients; a stop
/// does not interrupt packing. A success wins over a stop that came too late to matter (INIT
/// answered "DONE", or END answered "OK").
UploadResult UploadGalleryThread(const UploadRunSettings& settings, IUploadObserver& observer,
                                 const std::atomic<bool>& stopRequested);
