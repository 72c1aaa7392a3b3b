// gallery-build PROGRAM_FOLDER ALBUM.gal OUTPUT_FOLDER: one publish build without the window.
// Exit code 0 when every item was made, 1 when the run was stopped or any item failed (each failure
// is reported on standard error), 2 for wrong arguments.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Album.h"
#include "ConsoleBuildObserver.h"
#include "FileUtils.h"
#include "GalleryBuilder.h"
#include "ProductClient.h"

namespace {

std::atomic<bool> g_stop{false};

// Ctrl+C is the Stop button: the builder ends before its next item.
void RequestStop(int) {
    g_stop.store(true);
}

std::string AbsoluteFolder(const std::string& path) {
    std::error_code error;
    std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) absolute = path;
    AddTrailingBackslash(absolute);
    return absolute;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gallery-build PROGRAM_FOLDER ALBUM.gal OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string programFolder = AbsoluteFolder(argv[1]);
    const std::string outputFolder = AbsoluteFolder(argv[3]);
    if (!FolderExists(programFolder)) {
        std::fprintf(stderr, "%s: no such program folder\n", programFolder.c_str());
        return 2;
    }
    CAlbum album;
    auto loaded = album.OpenAlbum(argv[2]);
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", loaded.error().message.c_str());
        return 2;
    }
    // As Publish does: a new output folder with its three picture folders; an existing one is
    // left alone rather than built over.
    if (GetPathKind(outputFolder) != 0) {
        std::fprintf(stderr, "%s: already exists\n", outputFolder.c_str());
        return 2;
    }
    CreateFolderTree(outputFolder);
    for (const char* sub : {"p/", "w/", "f/"}) CreateFolderTree(outputFolder + sub);
    if (!FolderExists(outputFolder + "f/")) {
        std::fprintf(stderr, "%s: cannot create the output folder\n", outputFolder.c_str());
        return 2;
    }

    CProductClient texts;
    texts.m_strFolder = programFolder;
    texts.LoadTextTable();
    g_pProductClient = &texts;
    signal(SIGINT, RequestStop);
    signal(SIGTERM, RequestStop);

    GalleryBuildJob job;
    job.programFolder = programFolder;
    job.outputFolder = outputFolder;
    job.album = album;
    job.idle = &g_stop;
    job.texts = &texts;
    CConsoleBuildObserver observer;
    GenerateGalleryThread(std::move(job), observer);
    if (observer.Failures() > 0) {
        std::fprintf(stderr, "%zu of %zu items failed\n", observer.Failures(),
                     album.m_items.size());
        return 1;
    }
    return observer.Built() ? 0 : 1;
}
