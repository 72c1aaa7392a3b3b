// Unpacks a payload archive into a folder without ever writing outside it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "ByteSource.h"
#include "PayloadArchiveReader.h"
#include "Result.h"

struct UnpackOptions {
    mode_t folderMode = 0755;
    mode_t fileMode = 0644;
    /// Folders the unpacker creates get `folderMode` exactly, whatever the file-creation mask.
    bool exactFolderMode = false;
    /// Called before each entry is created, with the entry and its full path on disk
    /// (a folder's ends in '/'); a failure stops the unpacking with that failure.
    std::function<Status(const PayloadEntryHeader& entry, const std::string& fullPath)> beforeEntry;
};

/// Creates every entry of the archive below `targetFolder` (which must exist). An entry whose
/// folder does not exist (the archive had no entry for it, or that entry could not be made) is
/// passed over, its data skipped, and the unpacking goes on with the next entry: each folder's
/// own entry comes before its contents. Nothing is followed through a symbolic link: an existing
/// link where an entry goes is an error. Existing files are replaced.
/// The folder of the previous entry stays open, so the usual order (each folder before what it
/// holds) costs one open per entry at any depth, and only a few descriptors are open at once.
Status UnpackPayloadArchive(IByteSource& source, const std::string& targetFolder,
                            const UnpackOptions& options = {});
