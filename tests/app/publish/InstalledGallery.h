// Compares a gallery that u.cgi installed with the gallery folder it was uploaded from.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "TestFiles.h"

/// Every folder (with a trailing '/') and file below `root`, with the files' bytes.
inline std::map<std::string, std::string> GalleryTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = ReadWholeFile(entry.path().string());
        }
    }
    return tree;
}

/// "" when the installed gallery holds the source folder byte for byte, plus nothing but the
/// server's own files (the alias file, the title and the publish mark it keeps); otherwise the
/// names that differ.
inline std::string InstalledDifferences(const std::string& installed, const std::string& source) {
    std::map<std::string, std::string> got = GalleryTree(installed);
    const std::map<std::string, std::string> want = GalleryTree(source);
    std::string differences;
    for (const auto& [name, bytes] : want) {
        auto found = got.find(name);
        if (found == got.end()) {
            differences += " missing " + name;
        } else if (found->second != bytes) {
            differences += " different " + name;
        }
        if (found != got.end()) got.erase(found);
    }
    for (const auto& [name, bytes] : got) {
        if (name != "alias" && name != "title" && name != "publish")
            differences += " extra " + name;
    }
    return differences;
}
