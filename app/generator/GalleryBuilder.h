// The gallery builder's run: pictures, clips and data file of one gallery, from an album snapshot.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Album.h"
#include "GalleryNames.h"
#include "IGalleryBuildObserver.h"
#include "ItemDescription.h"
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
    /// Memory that the photos under way may take together (their files, decoder buffers and
    /// decoded pictures); 0 means the default of 256 MiB.
    size_t memoryBudget = 0;
};

/// Builds one gallery into the job's output folder and reports to the observer.
class CGalleryBuilder {
public:
    CGalleryBuilder(GalleryBuildJob job, IGalleryBuildObserver& observer);

    /// Runs the whole build, then writes galdata.js, index.html and the template's folder a.
    /// Photos are made several at once, biggest file first and within the memory budget; clips
    /// one after the other beside them, each clip's Flash video converted while its pictures and
    /// copy are made. Names, the order of the data file and the progress values are those of one
    /// item after the other in album order: the k-th item to start reports the progress of the
    /// k-th item of the album. Ends early when the stop signal is set: no item starts after it,
    /// and the items under way (a clip with its conversion) are finished first. Always ends with
    /// OnGalleryBuilt; every failed item is reported with OnItemFailed. A whole gallery loses its
    /// unfinished mark (UnfinishedGallery.h) before OnGalleryBuilt; a stopped one, or one whose
    /// galdata.js could not be written, keeps it.
    void Run();

private:
    struct Item {
        size_t index;
        std::string path;
        ItemNames names;
        ItemDescription description;
    };
    /// What the threads working on items tell the builder's thread, which alone reports.
    struct Event {
        enum class Kind {
            kFinished,
            kStatus,
            kConversionStarted,
            kConversionProgress,
            kConversionEnded
        };
        Kind kind = Kind::kFinished;
        size_t item = 0;
        int percent = 0;
        std::string text;
        std::vector<std::string> failures;
    };

    std::string Text(const char* key) const;
    void SetStatusText(const std::string& text);
    void SendItemProgress(int percent);
    static Event MakeEvent(Event::Kind kind, size_t item, int percent = 0, std::string text = {});
    void Post(Event event);
    Event WaitForEvent();
    /// Handles one event; true when it ends an item.
    bool Handle(Event& event);
    void MakePhotoFiles(const Item& item);
    /// A clip's pictures from its preview and its copy, while its Flash video is converted.
    void MakeClipFiles(const Item& item);
    void WriteDataFiles(const std::vector<Item>& items);

    GalleryBuildJob m_job;
    IGalleryBuildObserver& m_observer;
    /// Read once at the start of the run; changes to the file during the run have no effect.
    COptions m_options;
    std::u16string m_objectTemplate;
    std::u16string m_galleryTemplate;
    int m_lastProgress = 0;
    std::string m_lastStatus;
    std::string m_textCantCreatePreview;
    // While a clip is converted, its progress has the bar; the items' progress waits for its end.
    bool m_converting = false;
    std::string m_statusBeforeConversion;

    std::mutex m_eventMutex;
    std::condition_variable m_eventPosted;
    std::deque<Event> m_events;
};

/// The builder thread's procedure: runs one build and returns 0.
int GenerateGalleryThread(GalleryBuildJob job, IGalleryBuildObserver& observer);
