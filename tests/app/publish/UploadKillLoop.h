// Uploads by the application's own upload code to u.cgi behind a real lighttpd, with u.cgi
// SIGKILLed at random moments (during INIT, PUT, installation, the index and removals), each upload
// retried by the client until it is done; every upload asks for an alias of its own. Shared by the
// upload tests and the server benchmark.
#pragma once

#include <chrono>
#include <string>

struct KillLoopSettings {
    /// Uploads to complete; every one starts with a run in which u.cgi is killed.
    int uploads = 50;
    /// Uploads go to this many album names in turn, all packages of one size, so publishes of one
    /// album name and size follow each other (and their retries) on the server.
    int albums = 4;
    /// Every this many uploads, a gallery is removed, the first removal request being killed.
    int removalEvery = 4;
    /// Client runs per upload at most.
    int maxRunsPerUpload = 20;
    /// The loop ends after this long even when not every upload was made.
    std::chrono::seconds timeLimit{150};
    /// 0: a random seed.
    unsigned seed = 0;
};

struct KillLoopFigures {
    unsigned seed = 0;
    int uploads = 0;        ///< uploads the client reported done
    int runs = 0;           ///< client runs, retries included
    int kills = 0;          ///< u.cgi processes killed
    int removals = 0;       ///< galleries removed
    int duplicates = 0;     ///< galleries beyond the first of one upload
    int partial = 0;        ///< galleries that are not their upload's folder byte for byte
    int unlinked = 0;       ///< galleries without the alias link their upload asked for
    int missing = 0;        ///< uploads reported done that the site does not hold (or removed ones
                            ///< it still holds)
    int failedUploads = 0;  ///< uploads not done after maxRunsPerUpload runs
    double seconds = 0;
    std::string problems;  ///< what went wrong, upload by upload

    std::string Summary() const;
};

KillLoopFigures RunUploadKillLoop(const KillLoopSettings& settings);
