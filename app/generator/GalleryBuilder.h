// The gallery builder's run: pictures, clips and data file of one gallery, from an album snapshot.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "Album.h"
#include "GalleryNames.h"
#include "IGalleryBuildObserver.h"
#include "Options.h"

class CProductClient;

/// Everything one run needs, taken when the run is started.
struct GalleryBuildJob {
    /// The program folder (ending in '/'): options.cfg and html/ are read from it.
    std::string programFolder;
    /// The output folder (ending in '/'), already holding the empty folders p, w and f.
    std::string outputFolder;
    /// The album as it was when the run started.
    CAlbum album;
    /// The stop signal: set means stop before the next item. May be null (never stopped).
    const std::atomic<bool>* idle = nullptr;
    /// The text table for the status texts; null shows the keys.
    const CProductClient* texts = nullptr;
    /// Threads that make photo pictures side by side; 0 means one per processor.
    size_t pictureThreads = 0;
};

/// Builds one gallery into the job's output folder and reports to the observer.
class CGalleryBuilder {
public:
    CGalleryBuilder(GalleryBuildJob job, IGalleryBuildObserver& observer);

    /// Runs the whole build: every item in album order (photos may be made several at once; names,
    /// the order of the data file and the progress are those of one item after the other), then
    /// galdata.js, index.html and the template's folder a. Ends early, before an item, when the
    /// stop signal is set. Always ends with OnGalleryBuilt.
    void Run();

private:
    std::string Text(const char* key) const;
    void SendProgress(int percent);
    /// A clip's pictures from its preview, its copy and its Flash video, on this thread.
    void MakeClipFiles(const std::string& path, const ItemNames& names, const std::string& preview,
                       int32_t angle);
    void SetStatusText(const std::string& text);

    GalleryBuildJob m_job;
    IGalleryBuildObserver& m_observer;
    /// Read once at the start of the run; changes to the file during the run have no effect.
    COptions m_options;
    int m_lastProgress = 0;
    std::string m_lastStatus;
};

/// The builder thread's procedure: runs one build and returns 0.
int GenerateGalleryThread(GalleryBuildJob job, IGalleryBuildObserver& observer);
