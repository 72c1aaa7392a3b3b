// A gallery folder, a program folder with options.cfg and a recording observer for upload runs.
#pragma once

#include <sys/stat.h>

#include <stdexcept>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "FileDigest.h"
#include "GalleryPackage.h"
#include "Options.h"
#include "RecordingHttpServer.h"
#include "SentPackage.h"
#include "TestFiles.h"
#include "UploadGalleryThread.h"
#include "UploadProtocol.h"

/// Records what an upload run reports; the album name and alias can change while it runs.
struct RecordingObserver : IUploadObserver {
    std::string GetAlbumName() override { return albumName; }
    std::string GetAlias() override {
        ++aliasReads;
        return aliasReads >= laterAliasFromRead && !laterAlias.empty() ? laterAlias : alias;
    }
    void SetStatusText(const std::string& text) override {
        statusTexts.push_back(text);
        if (onStatusText) onStatusText(text);
    }
    bool OnUploadDone() override {
        results.push_back(-1);
        if (onDone) onDone();
        return reachesUser;
    }
    void OnUploadFailed(int code) override { results.push_back(code); }
    void OnHttpStatus(const std::string& text) override {
        httpStatuses.push_back(text);
        if (onHttpStatus) onHttpStatus(text);
    }
    void OnHttpProgress(int percent) override {
        progress.push_back(percent);
        if (onProgress) onProgress(percent);
    }
    void OnHttpDone() override {
        ++httpDone;
        if (onHttpDone) onHttpDone();
    }

    std::string albumName = "Trip";
    std::string alias;
    std::string laterAlias;
    /// The read of the alias from which laterAlias is given: a run reads it before it packs, when
    /// it builds INIT and when it builds END.
    int laterAliasFromRead = 2;
    int aliasReads = 0;
    std::vector<std::string> statusTexts;
    std::vector<std::string> httpStatuses;
    std::vector<int> progress;
    int httpDone = 0;
    /// -1 for done, else the failure code; a run must leave exactly one entry.
    std::vector<int> results;
    std::function<void(const std::string&)> onStatusText;
    std::function<void(const std::string&)> onHttpStatus;
    std::function<void(int)> onProgress;
    std::function<void()> onHttpDone;
    std::function<void()> onDone;
    /// What OnUploadDone answers: false stands for a window that was gone.
    bool reachesUser = true;
};

/// Whether `request` is the INIT by which a run has the server start afresh.
inline bool IsStartAfresh(const RecordedRequest& request) {
    return request.Header("X-Command") == "INIT" &&
           request.Header("X-FileSize") == std::to_string(kStartAfreshSize);
}

/// A built gallery folder "ToWeb/" and a program folder whose options point at `url`.
class UploadFixture {
public:
    UploadFixture() {
        WriteWholeFile(m_folder / "pictures/ToWeb/index.html", "<html>gallery</html>");
        WriteWholeFile(m_folder / "pictures/ToWeb/galdata.js", "var gallery = {};");
        WriteWholeFile(m_folder / "pictures/ToWeb/p/00.jpg", std::string(5000, 'p'));
        WriteWholeFile(m_folder / "pictures/ToWeb/w/00.jpg", std::string(20000, 'w'));
        ::mkdir((m_folder / "pictures/ToWeb/f").c_str(), 0755);
        ::mkdir((m_folder / "program").c_str(), 0755);
    }

    void WriteOptions(const std::string& url, const std::string& email = "admin@example.com",
                      const std::string& password = "albademo", int32_t bPrivate = 0) {
        COptions options(ProgramFolder());
        options.SetDefaults();
        options.m_strUrl = url;
        options.m_strEmail = email;
        options.m_strPassword = password;
        options.m_bPrivate = bPrivate;
        if (!options.SaveOptions().ok()) throw std::runtime_error("cannot write options.cfg");
    }

    UploadResult Run(RecordingObserver& observer, const std::atomic<bool>& stop) {
        UploadRunSettings settings;
        settings.galleryDir = GalleryDir();
        settings.programFolder = ProgramFolder();
        settings.pauseBeforeEnd = std::chrono::milliseconds(0);
        return UploadGalleryThread(settings, observer, stop);
    }
    UploadResult Run(RecordingObserver& observer) {
        std::atomic<bool> stop{false};
        return Run(observer, stop);
    }

    /// Records the gallery's package as begun for `url` and `albumName`, as a run that sent part
    /// of it leaves it, so that a run resumes what the server holds.
    void RecordPackageAsBegun(const std::string& url, const std::string& albumName = "Trip") {
        const Result<int64_t> size = WriteGalleryPackage(GalleryDir(), PackagePath());
        const Result<std::string> digest = Sha256OfFile(PackagePath());
        const Result<std::string> publishId = NewPublishId();
        if (!size.ok() || !digest.ok() || !publishId.ok() ||
            !WriteSentRecord(SentRecordPath(PackagePath()),
                             {digest.value(), size.value(), url, GalleryNameValue(albumName),
                              publishId.value()})
                 .ok())
            throw std::runtime_error("cannot record the package as begun");
    }
    std::string SentRecord() const { return SentRecordPath(PackagePath()); }

    std::string GalleryDir() const { return m_folder / "pictures/ToWeb/"; }
    std::string ProgramFolder() const { return m_folder / "program/"; }
    std::string PackagePath() const { return m_folder / "pictures/ToWeb.pkg"; }
    std::string Package() const { return ReadWholeFile(PackagePath()); }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
};
