// The run step by step; photos go to the worker pool, clips are done on this thread in order.
#include "GalleryBuilder.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "BinaryFile.h"
#include "ClipPreview.h"
#include "FileUtils.h"
#include "FlvConversion.h"
#include "GalleryDataText.h"
#include "GalleryNames.h"
#include "ImageSizes.h"
#include "ItemDescription.h"
#include "ItemWorkerPool.h"
#include "Options.h"
#include "ProductClient.h"
#include "Utf16.h"

CGalleryBuilder::CGalleryBuilder(GalleryBuildJob job, IGalleryBuildObserver& observer)
    : m_job(std::move(job)), m_observer(observer) {}

std::string CGalleryBuilder::Text(const char* key) const {
    return m_job.texts ? m_job.texts->GetText(key) : key;
}

void CGalleryBuilder::SendProgress(int percent) {
    m_lastProgress = percent;
    m_observer.OnProgress(percent);
}

void CGalleryBuilder::SetStatusText(const std::string& text) {
    m_lastStatus = text;
    m_observer.OnStatusText(text);
}

void CGalleryBuilder::Run() {
    m_options.m_strFolder = m_job.programFolder;
    m_options.LoadOptions();
    const std::string& out = m_job.outputFolder;
    const std::string html = m_job.programFolder + "html/";
    const std::u16string objectTemplate = ReadTemplateText(html + "object.json", true);
    const std::u16string galleryTemplate = ReadTemplateText(html + "gallery.json", false);
    const std::vector<AlbumItem>& items = m_job.album.m_items;
    const int digits = DigitCount(items.size());
    const size_t divisor = items.size();
    SetStatusText(Text("PreparingImages"));

    std::vector<std::optional<std::u16string>> objects(items.size());
    CItemWorkerPool pool(m_job.pictureThreads);
    for (size_t i = 0; i < items.size(); ++i) {
        if (m_job.idle && m_job.idle->load()) {
            pool.WaitUntilIdle();  // the items under way are finished, nothing more is started
            m_observer.OnGalleryBuilt(nullptr);
            return;
        }
        const std::string& path = items[i].path;
        if (path.empty()) continue;
        const ItemNames names = MakeItemNames(path, i, digits);
        std::string preview;
        if (!names.isPhoto) {
            preview = PreviewFromMovie(path, out, m_job.programFolder, [this] {
                SetStatusText(Text("CantCreatePreviewFromMovie"));
            });
        }
        const auto found = m_job.album.m_mapDescriptions.find(path);
        const ItemDescription description = SplitDescription(
            found == m_job.album.m_mapDescriptions.end() ? std::string() : found->second);
        SendProgress(static_cast<int>(i * 100 / divisor));

        if (names.isPhoto) {
            // Photos are independent of each other: their pictures are made side by side.
            pool.Submit([this, path, pictureName = names.pictureName, angle = description.angle] {
                (void)MakeImageSizes(m_job.outputFolder, path, pictureName, m_options, angle);
            });
        } else {
            MakeClipFiles(path, names, preview, description.angle);
        }
        objects[i] = FillObjectText(objectTemplate, names,
                                    EscapeForGalleryData(Utf8ToUtf16(description.description)));
    }
    pool.WaitUntilIdle();

    std::u16string joined;
    bool first = true;
    for (const std::optional<std::u16string>& object : objects) {
        if (!object) continue;
        if (!first) joined += u", ";
        joined += *object;
        first = false;
    }
    const std::u16string galleryText = FillGalleryText(
        galleryTemplate, EscapeForGalleryData(Utf8ToUtf16(m_job.album.m_strAlbumName)), m_options,
        joined);
    if (!WriteTextFile(galleryText, out + "galdata.js").ok()) m_observer.OnMessage("!!!");
    (void)CopyBinaryFile(html + "index.html", out + "index.html");
    CreateFolderTree(out + "a/");  // even when the template has no folder a
    CopyFolder(html + m_options.GetTemplateName() + "/a/", out + "a/");
    const std::string indexPath = out + "index.html";
    m_observer.OnGalleryBuilt(&indexPath);
}

void CGalleryBuilder::MakeClipFiles(const std::string& path, const ItemNames& names,
                                    const std::string& preview, int32_t angle) {
    const std::string& out = m_job.outputFolder;
    (void)MakeImageSizes(out, preview, names.pictureName, m_options, angle);
    ::unlink(preview.c_str());
    (void)CopyBinaryFile(path, out + "w/" + names.clipCopyName);
    const int savedProgress = m_lastProgress;
    const std::string savedStatus = m_lastStatus;
    SetStatusText(Text("ConvertToFlv"));
    const Status converted = ConvertMovieToFlv(
        path, out + "w/" + names.videoName, m_options.m_nMediumWidth, m_options.m_nMediumHeight,
        [this](int percent) { m_observer.OnProgress(percent); }, m_job.idle);
    // A clip that cannot be converted is reported; the gallery goes on without its video. A stop
    // ends the conversion at once and is no failure to report.
    if (!converted.ok() && converted.error().code != ErrorCode::kCancelled)
        m_observer.OnMessage(converted.error().message);
    SetStatusText(savedStatus);
    SendProgress(savedProgress);
}

int GenerateGalleryThread(GalleryBuildJob job, IGalleryBuildObserver& observer) {
    CGalleryBuilder builder(std::move(job), observer);
    builder.Run();
    return 0;
}
