// Build tool: packs the installation tree into the setup payload, leaving out the setup program
// and what the gallery application writes there when it is run from the build.
// Usage: pack-program-folder <program folder> <payload file>
// The payload file is replaced only when its bytes change, so the setup program is not relinked
// for nothing.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PayloadArchiveWriter.h"

namespace {

constexpr const char* kSetupProgram = "albavista-setup";

/// The files the gallery application makes in its program folder while it runs (the autosave
/// album, albums kept aside, the info marker): a user's album does not belong in the installer.
bool IsRunTimeFile(const std::string& name) {
    return name == "albavis.gal" || name.rfind("albavis.gal.bad", 0) == 0 || name == "info";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Status PackTopLevel(const std::string& root, const std::string& package) {
    DIR* folder = ::opendir(root.c_str());
    if (folder == nullptr) return MakeError(ErrorCode::kNotFound, root + ": cannot list");
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != kSetupProgram && !IsRunTimeFile(name)) {
            names.push_back(name);
        }
    }
    ::closedir(folder);
    // Byte order, as PackFolder keeps below the top level.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat info {};
        if (::lstat((root + name).c_str(), &info) != 0)
            return MakeError(ErrorCode::kNotFound, root + name + ": cannot read");
        if (S_ISDIR(info.st_mode)) {
            RETURN_IF_ERROR(AppendPackageEntry(root, name + "/", package));
            RETURN_IF_ERROR(PackFolder(root, name + "/", package));
        } else if (S_ISREG(info.st_mode)) {
            RETURN_IF_ERROR(AppendPackageEntry(root, name, package));
        } else {
            // Leaving a link or special file out would install an incomplete program.
            return MakeError(ErrorCode::kInvalidArgument,
                             root + name + ": not a regular file or folder, cannot be packed");
        }
    }
    return OkStatus();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack-program-folder <program folder> <payload file>\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/') root += '/';
    const std::string payload = argv[2];
    const std::string fresh = payload + ".new";
    ::unlink(fresh.c_str());
    if (Status packed = PackTopLevel(root, fresh); !packed.ok()) {
        std::fprintf(stderr, "pack-program-folder: %s\n", packed.error().message.c_str());
        ::unlink(fresh.c_str());
        return 1;
    }
    struct stat info {};
    if (::stat(payload.c_str(), &info) == 0 && ReadFile(payload) == ReadFile(fresh)) {
        ::unlink(fresh.c_str());
        return 0;
    }
    if (::rename(fresh.c_str(), payload.c_str()) != 0) {
        std::perror("pack-program-folder: rename");
        return 1;
    }
    return 0;
}
