// The autosave album albavis.gal in the program folder: the load at start and every save.
#pragma once

#include <optional>
#include <string>

#include "Album.h"
#include "Result.h"

/// How the start-up load of the autosave album went.
struct AutosaveStartResult {
    enum class Outcome {
        kLoaded,      ///< the file was read into the album
        kMissing,     ///< there was no file: the album starts empty
        kMovedAside,  ///< the file could not be read and was renamed to `movedTo`
        kKeptBlocked  ///< the file could not be read nor moved; autosave is off for this run
    };
    Outcome outcome = Outcome::kMissing;
    AlbumLoadInfo info;   ///< for kLoaded
    std::string movedTo;  ///< for kMovedAside
    std::string message;  ///< why the file could not be read (and moved), naming it; else ""
};

/// Saves the whole album to `albavis.gal` in the program folder at every autosave point.
class CAlbumAutosave {
public:
    /// `programFolder` ends in '/'.
    explicit CAlbumAutosave(const std::string& programFolder);

    /// The autosave file's full path.
    const std::string& Path() const { return m_path; }

    /// Loads the autosave album into `album` (items untouched; fill the list afterwards). A file
    /// that exists but cannot be read is renamed to "albavis.gal.bad" (or the first free
    /// "albavis.gal.bad<n>") so that no autosave overwrites it; when that fails too, Save does
    /// nothing for the rest of the run.
    AutosaveStartResult LoadAtStart(CAlbum& album);

    /// Writes the album to the autosave file. A failure is kept in LastStatus and otherwise
    /// ignored: the next autosave point tries again.
    void Save(CAlbum& album);

    /// The result of the last Save (success before the first).
    const Status& LastStatus() const { return m_lastStatus; }

    /// Why the last Save failed, naming the file, when the user has not been told yet: given
    /// once for a failure, then nothing until a Save has succeeded again. Nothing for saves left
    /// out because the unreadable file is kept (the start told the user of it).
    std::optional<std::string> TakeFailureToReport();

private:
    std::string m_path;
    bool m_blocked = false;
    bool m_failureReported = false;
    Status m_lastStatus;
};
