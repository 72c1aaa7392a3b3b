// The run step by step: photos on the picture threads, clips on a thread of their own, every
// report made on the builder's thread from the events those threads post.
#include "GalleryBuilder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include "BinaryFile.h"
#include "ClipPreview.h"
#include "FileUtils.h"
#include "FlvConversion.h"
#include "GalleryDataText.h"
#include "ImageSizes.h"
#include "ItemWorkerPool.h"
#include "LargeBufferPool.h"
#include "PhotoScheduler.h"
#include "ProductClient.h"
#include "UnfinishedGallery.h"
#include "Utf16.h"

namespace {

constexpr size_t kDefaultMemoryBudget = size_t{256} << 20;
constexpr int kLowestPriority = 19;  // the nice value

}  // namespace

CGalleryBuilder::CGalleryBuilder(GalleryBuildJob job, IGalleryBuildObserver& observer)
    : m_job(std::move(job)), m_observer(observer) {}

std::string CGalleryBuilder::Text(const char* key) const {
    return m_job.texts ? m_job.texts->GetText(key) : key;
}

void CGalleryBuilder::SetStatusText(const std::string& text) {
    m_lastStatus = text;
    m_observer.OnStatusText(text);
}

void CGalleryBuilder::SendItemProgress(int percent) {
    m_lastProgress = percent;
    if (!m_converting) m_observer.OnProgress(percent);
}

CGalleryBuilder::Event CGalleryBuilder::MakeEvent(Event::Kind kind, size_t item, int percent,
                                                  std::string text) {
    Event event;
    event.kind = kind;
    event.item = item;
    event.percent = percent;
    event.text = std::move(text);
    return event;
}

void CGalleryBuilder::Post(Event event) {
    {
        std::lock_guard lock(m_eventMutex);
        m_events.push_back(std::move(event));
    }
    m_eventPosted.notify_one();
}

CGalleryBuilder::Event CGalleryBuilder::WaitForEvent() {
    std::unique_lock lock(m_eventMutex);
    m_eventPosted.wait(lock, [this] { return !m_events.empty(); });
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

bool CGalleryBuilder::Handle(Event& event) {
    switch (event.kind) {
        case Event::Kind::kStatus:
            // A clip's status comes before its conversion's own; during the conversion it is what
            // the status line shows again afterwards.
            if (m_converting) {
                m_statusBeforeConversion = event.text;
            } else {
                SetStatusText(event.text);
            }
            return false;
        case Event::Kind::kConversionStarted:
            m_statusBeforeConversion = m_lastStatus;
            SetStatusText(Text("ConvertToFlv"));
            m_converting = true;
            return false;
        case Event::Kind::kConversionProgress:
            if (m_converting) m_observer.OnProgress(event.percent);
            return false;
        case Event::Kind::kConversionEnded:
            if (!m_converting) return false;
            // A clip that cannot be converted is reported; the gallery goes on without its video.
            if (!event.text.empty()) m_observer.OnMessage(event.text);
            m_converting = false;
            SetStatusText(m_statusBeforeConversion);
            m_observer.OnProgress(m_lastProgress);
            return false;
        case Event::Kind::kFinished:
            for (const std::string& failure : event.failures) m_observer.OnItemFailed(failure);
            return true;
    }
    return false;
}

void CGalleryBuilder::MakePhotoFiles(const Item& item) {
    Event finished = MakeEvent(Event::Kind::kFinished, item.index);
    try {
        const Status made = MakeImageSizes(m_job.outputFolder, item.path, item.names.pictureName,
                                           m_options, item.description.angle);
        if (!made.ok()) finished.failures.push_back(made.error().message);
    } catch (const std::exception& error) {
        finished.failures.push_back(item.path + ": " + error.what());
    }
    Post(std::move(finished));
}

void CGalleryBuilder::MakeClipFiles(const Item& item) {
    const std::string& out = m_job.outputFolder;
    Event finished = MakeEvent(Event::Kind::kFinished, item.index);
    bool conversionEnded = false;
    try {
        // The conversion takes longest: it starts first, and the rest is done meanwhile.
        Post(MakeEvent(Event::Kind::kConversionStarted, item.index));
        Status converted = OkStatus();
        std::jthread conversion([&] {
            converted = ConvertMovieToFlv(
                item.path, out + "w/" + item.names.videoName, m_options.m_nMediumWidth,
                m_options.m_nMediumHeight,
                [this, &item](int percent) {
                    Post(MakeEvent(Event::Kind::kConversionProgress, item.index, percent));
                },
                m_job.idle);
        });
        // The preview picture and the copy yield to the conversion: they run on a thread of
        // lowest priority, so they take only processor time that the conversion leaves (the
        // conversion's own thread, which ffmpeg inherits its priority from, keeps its own).
        std::jthread sideWork([&] {
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kLowestPriority);
            try {
                const std::string preview =
                    PreviewFromMovie(item.path, out, m_job.programFolder, [&] {
                        Post(MakeEvent(Event::Kind::kStatus, item.index, 0,
                                       m_textCantCreatePreview));
                    });
                const Status sizes = MakeImageSizes(out, preview, item.names.pictureName,
                                                    m_options, item.description.angle);
                ::unlink(preview.c_str());
                if (!sizes.ok()) finished.failures.push_back(sizes.error().message);
                const Status copied =
                    CopyBinaryFile(item.path, out + "w/" + item.names.clipCopyName);
                if (!copied.ok()) finished.failures.push_back(copied.error().message);
            } catch (const std::exception& error) {
                finished.failures.push_back(item.path + ": " + error.what());
            }
        });
        sideWork.join();
        conversion.join();
        // A stop ends the conversion at once and is no failure to report.
        const bool failed = !converted.ok() && converted.error().code != ErrorCode::kCancelled;
        if (failed) finished.failures.push_back(converted.error().message);
        Post(MakeEvent(Event::Kind::kConversionEnded, item.index, 0,
                       failed ? converted.error().message : std::string()));
        conversionEnded = true;
    } catch (const std::exception& error) {
        finished.failures.push_back(item.path + ": " + error.what());
    }
    if (!conversionEnded) Post(MakeEvent(Event::Kind::kConversionEnded, item.index));
    Post(std::move(finished));
}

void CGalleryBuilder::Run() {
    m_options.m_strFolder = m_job.programFolder;
    m_options.LoadOptions();
    const std::string html = m_job.programFolder + "html/";
    m_objectTemplate = ReadTemplateText(html + "object.json", true);
    m_galleryTemplate = ReadTemplateText(html + "gallery.json", false);
    m_textCantCreatePreview = Text("CantCreatePreviewFromMovie");
    const std::vector<AlbumItem>& albumItems = m_job.album.m_items;
    const int digits = DigitCount(albumItems.size());
    const size_t divisor = albumItems.size();
    SetStatusText(Text("PreparingImages"));

    // Every item with its names and description, in album order; empty entries are skipped.
    std::vector<Item> items;
    for (size_t i = 0; i < albumItems.size(); ++i) {
        const std::string& path = albumItems[i].path;
        if (path.empty()) continue;
        const auto found = m_job.album.m_mapDescriptions.find(path);
        items.push_back(
            {i, path, MakeItemNames(path, i, digits),
             SplitDescription(found == m_job.album.m_mapDescriptions.end() ? std::string()
                                                                           : found->second)});
    }
    const size_t budget = m_job.memoryBudget ? m_job.memoryBudget : kDefaultMemoryBudget;
    CLargeBufferPool::Instance().SetLimit(budget);
    // The memory of every photo, from its header, orders the photos before the first starts.
    CPhotoScheduler photos(budget);
    std::deque<size_t> clips;
    size_t photoCount = 0;
    for (size_t position = 0; position < items.size(); ++position) {
        const Item& item = items[position];
        if (item.names.isPhoto) {
            auto memory = ImageSizesMemory(item.path, m_options, item.description.angle);
            photos.Add(position, memory.ok() ? memory.value() : 0);
            ++photoCount;
        } else {
            clips.push_back(position);
        }
    }

    size_t threadCount =
        m_job.pictureThreads ? m_job.pictureThreads : std::thread::hardware_concurrency();
    if (threadCount == 0) threadCount = 1;
    // No more picture threads than photos (an album of clips starts its first clip at once).
    threadCount = std::min(threadCount, photoCount);
    std::vector<std::optional<CPhotoScheduler::Start>> photoStarts(items.size());
    size_t started = 0;
    size_t runningPhotos = 0;
    bool clipRunning = false;
    bool stopped = false;
    {
        CItemWorkerPool clipThread(1);
        std::optional<CItemWorkerPool> pictureThreads;
        if (threadCount > 0) pictureThreads.emplace(threadCount);
        while (true) {
            while (!stopped) {
                const bool clipReady = !clipRunning && !clips.empty();
                const bool photoReady = runningPhotos < threadCount && photos.Waiting();
                if (!clipReady && !photoReady) break;
                // The stop signal is looked at before every item.
                if (m_job.idle && m_job.idle->load()) {
                    stopped = true;
                    break;
                }
                size_t position = 0;
                if (clipReady) {
                    position = clips.front();
                    clips.pop_front();
                    clipRunning = true;
                } else {
                    const std::optional<CPhotoScheduler::Start> next =
                        photos.Next(threadCount - runningPhotos);
                    if (!next) break;  // the memory budget is taken; wait for a photo to end
                    position = next->item;
                    photoStarts[position] = next;
                    ++runningPhotos;
                }
                SendItemProgress(static_cast<int>(items[started++].index * 100 / divisor));
                const Item& item = items[position];
                if (item.names.isPhoto) {
                    pictureThreads->Submit([this, &item] { MakePhotoFiles(item); });
                } else {
                    clipThread.Submit([this, &item] { MakeClipFiles(item); });
                }
            }
            if (runningPhotos == 0 && !clipRunning) break;
            Event event = WaitForEvent();
            if (!Handle(event)) continue;
            const size_t position = static_cast<size_t>(
                std::find_if(items.begin(), items.end(),
                             [&](const Item& item) { return item.index == event.item; }) -
                items.begin());
            if (position < items.size() && photoStarts[position]) {
                photos.Finished(*photoStarts[position]);
                photoStarts[position].reset();
                --runningPhotos;
            } else {
                clipRunning = false;
            }
        }
    }
    CLargeBufferPool::Instance().ReleaseUnused();
    // A stop that came while the last items ran has ended a conversion: the gallery is not whole.
    if (stopped || (m_job.idle && m_job.idle->load())) {
        m_observer.OnGalleryBuilt(nullptr);
        return;
    }
    WriteDataFiles(items);
}

void CGalleryBuilder::WriteDataFiles(const std::vector<Item>& items) {
    const std::string& out = m_job.outputFolder;
    const std::string html = m_job.programFolder + "html/";
    std::u16string joined;
    bool first = true;
    for (const Item& item : items) {
        if (!first) joined += u", ";
        joined += FillObjectText(m_objectTemplate, item.names,
                                 EscapeForGalleryData(Utf8ToUtf16(item.description.description)));
        first = false;
    }
    const std::u16string galleryText = FillGalleryText(
        m_galleryTemplate, EscapeForGalleryData(Utf8ToUtf16(m_job.album.m_strAlbumName)), m_options,
        joined);
    const bool dataWritten = WriteTextFile(galleryText, out + "galdata.js").ok();
    if (!dataWritten) m_observer.OnMessage("!!!");
    (void)CopyBinaryFile(html + "index.html", out + "index.html");
    CreateFolderTree(out + "a/");  // even when the template has no folder a
    CopyFolder(html + m_options.GetTemplateName() + "/a/", out + "a/");
    // The gallery is whole: it may be offered for upload from now on, also after a restart. A
    // mark that stays (as without the data file) only makes the next run build anew.
    if (dataWritten) (void)MarkGalleryFinished(out);
    const std::string indexPath = out + "index.html";
    m_observer.OnGalleryBuilt(&indexPath);
}

int GenerateGalleryThread(GalleryBuildJob job, IGalleryBuildObserver& observer) {
    CGalleryBuilder builder(std::move(job), observer);
    builder.Run();
    return 0;
}
