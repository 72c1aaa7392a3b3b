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
    /// True when the run first had the server drop what it held under the gallery name, because
    /// the package was not recorded as begun (see SentPackage.h).
    bool startedAfresh = false;
};

/// The uploader's work. Reports exactly one OnUploadDone or OnUploadFailed to `observer` and
/// returns the same outcome. `stopRequested` is watched by the run and its HTTP clients, also
/// while a request waits for its reply and during the pause before END, and no request is started
/// once it is set; a stop does not interrupt packing, but nothing is sent after it. A success wins
/// over a stop that came too late to matter (INIT answered "DONE", or END answered "OK").
///
/// Resuming: before the first byte of a package goes out, the run records the package's digest,
/// size, URL and gallery name beside it with a new publish id (SentPackage.h); the record goes
/// when the upload is done. Every request carries the digest and the publish id, so a run that
/// resumes or retries an upload is known as the same publish even when the reply that said it was
/// installed got lost. When the package to send is not the recorded one, the run first sends an
/// INIT declaring kStartAfreshSize, which makes the server drop what it holds under the gallery
/// name; unless that INIT is answered "OK0" the run stops, and it never resumes bytes that the
/// server kept of another package.
UploadResult UploadGalleryThread(const UploadRunSettings& settings, IUploadObserver& observer,
                                 const std::atomic<bool>& stopRequested);
