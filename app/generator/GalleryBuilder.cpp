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

std::string CGalleryBuilder::Text(const char* key) const { return m_job.texts ? m_job.texts->GetText(key) : key; }

void CGalleryBuilder::Progress(int percent) {
    m_lastProgress = percent;
    m_observer.OnProgress(percent);
}

void CGalleryBuilder::Status(const std::string& text) {
    m_lastStatus = text;
    m_observer.OnStatusText(text);
}

void CGalleryBuilder::Run() {
    COptions options(m_job.programFolder);
    options.LoadOptions();
    const std::string out = m_job.outputFolder;
    const std::string html = m_job.programFolder + "html/";
    const std::string templateName = options.GetTemplateName();
    const std::u16string objectTemplate = ReadTemplateText(html + "object.json", true);
    const std::u16string galleryTemplate = ReadTemplateText(html + "gallery.json", false);
    const std::vector<AlbumItem>& items = m_job.album.m_items;
    const int digits = DigitCount(items.size());
    const size_t divisor = items.size();
    Status(Text("PreparingImages"));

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
            preview = PreviewFromMovie(path, out, m_job.programFolder,
                                       [this] { m_observer.OnStatusText(Text("CantCreatePreviewFromMovie")); });
        }
        const auto found = m_job.album.m_mapDescriptions.find(path);
        const ItemDescription description =
            SplitDescription(found == m_job.album.m_mapDescriptions.end() ? std::string() : found->second);
        Progress(static_cast<int>(i * 100 / divisor));

        if (names.isPhoto) {
            pool.Submit([out, path, pictureName = names.pictureName, &options, angle = description.angle] {
                (void)MakeImageSizes(out, path, pictureName, options, angle);
            });
        } else {
            (void)MakeImageSizes(out, preview, names.pictureName, options, description.angle);
            ::unlink(preview.c_str());
            (void)CopyBinaryFile(path, out + "w/" + names.clipCopyName);
            const int savedProgress = m_lastProgress;
            const std::string savedStatus = m_lastStatus;
            Status(Text("ConvertToFlv"));
            const ::Status converted =
                ConvertMovieToFlv(path, out + "w/" + names.videoName, options.m_nMediumWidth, options.m_nMediumHeight,
                                  [this](int percent) { m_observer.OnProgress(percent); });
            if (!converted.ok()) m_observer.OnMessage(converted.error().message);
            Status(savedStatus);
            Progress(savedProgress);
        }
        objects[i] = FillObjectText(objectTemplate, names, EscapeForGalleryData(Utf8ToUtf16(description.description)));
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
        galleryTemplate, EscapeForGalleryData(Utf8ToUtf16(m_job.album.m_strAlbumName)), options, joined);
    if (!WriteTextFile(galleryText, out + "galdata.js").ok()) m_observer.OnMessage("!!!");
    (void)CopyBinaryFile(html + "index.html", out + "index.html");
    CreateFolderTree(out + "a/");
    CopyFolder(html + templateName + "/a/", out + "a/");
    const std::string indexPath = out + "index.html";
    m_observer.OnGalleryBuilt(&indexPath);
}

int GenerateGalleryThread(GalleryBuildJob job, IGalleryBuildObserver& observer) {
    CGalleryBuilder builder(std::move(job), observer);
    builder.Run();
    return 0;
}
