// Key store on disk: folders for keys, one values file per key, atomic replacement of that file.
#include "RegistryStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileUtils.h"
#include "RegistryKeyName.h"
#include "SpecialFolders.h"

namespace {

// Subkey folders always end in ".key", so this file name can never clash with a subkey in the same
// folder.
constexpr const char* kValuesFile = "values";

// Every root other than kCurrentUser maps to HKEY_LOCAL_MACHINE. The name serves both as the
// root's folder and in error messages.
const char* RootName(RegistryRoot root) {
    return root == RegistryRoot::kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// lstat does not follow links, so a link to a folder counts as no folder, and so does a path that
// cannot be examined.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Error MissingKey(RegistryRoot root, std::string_view keyName) {
    return MakeError(ErrorCode::kNotFound,
                     std::string(RootName(root)) + "\\" + std::string(keyName) + ": no such key");
}

}  // namespace

// Nothing is created on disk here; the folders appear with the first CreateKey.
Result<CRegistryStore> CRegistryStore::OpenUserStore() {
    ASSIGN_OR_RETURN(const std::string config, GetSpecialFolder(SpecialFolder::kConfig, false));
    return CRegistryStore(config + "/albavista-registry");
}

// For folder "/s", kCurrentUser and "A\\B" the result is "/s/HKEY_CURRENT_USER/A.key/B.key". A
// name that SplitRegistryKeyName refuses comes back as its kInvalidArgument error.
Result<std::string> CRegistryStore::KeyFolder(RegistryRoot root, std::string_view keyName) const {
    ASSIGN_OR_RETURN(const std::vector<std::string> components, SplitRegistryKeyName(keyName));
    std::string folder = m_folder + "/" + RootName(root);
    for (const std::string& component : components) folder += "/" + component + ".key";
    return folder;
}

Status CRegistryStore::CreateKey(RegistryRoot root, std::string_view keyName) {
    ASSIGN_OR_RETURN(const std::string folder, KeyFolder(root, keyName));
    // Create every missing folder on the way; those of the store must be real folders, not links.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // The search starts at index 1 so the leading '/' of an absolute path gives no empty
        // prefix. The last pass, with slash at npos, takes the whole folder and then ends the
        // loop.
        const std::string prefix = folder.substr(0, slash);
        // EEXIST is accepted whatever already stands at that path, which also lets the folders
        // above the store pass.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return MakeError(ErrorCode::kIoError,
                             prefix + ": cannot create key folder: " + std::strerror(errno));
        }
        if (slash == std::string::npos) break;
    }
    // mkdir's EEXIST would also accept a file or a link, so this pass checks every level from the
    // root folder down with lstat. For "/s" it starts at the '/' after "HKEY_CURRENT_USER", so
    // "/s" itself and the folders above it are not checked.
    for (size_t slash = folder.find('/', m_folder.size() + 1);;
         slash = folder.find('/', slash + 1)) {
        if (!IsFolder(folder.substr(0, slash))) {
            return MakeError(ErrorCode::kIoError, folder.substr(0, slash) + ": not a key folder");
        }
        if (slash == std::string::npos) break;
    }
    return OkStatus();
}

bool CRegistryStore::KeyExists(RegistryRoot root, std::string_view keyName) const {
    // An invalid key name yields false, not an error.
    const Result<std::string> folder = KeyFolder(root, keyName);
    return folder.ok() && IsFolder(folder.value());
}

Result<RegistryValues> CRegistryStore::ReadValues(RegistryRoot root,
                                                  std::string_view keyName) const {
    ASSIGN_OR_RETURN(const std::string folder, KeyFolder(root, keyName));
    // Every read needs the key folder; a name that is valid but not created gives kNotFound.
    if (!IsFolder(folder)) return MissingKey(root, keyName);
    const std::string path = folder + "/" + kValuesFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A key folder without a values file is a key with no values yet, read as an empty set.
        if (errno == ENOENT) return RegistryValues{};
        return MakeError(ErrorCode::kIoError, path + ": cannot read: " + std::strerror(errno));
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail but not bad, so only a failed read is an error here.
    if (in.bad()) return MakeError(ErrorCode::kIoError, path + ": read failed");
    return ParseRegistryValues(text, path);
}

Status CRegistryStore::SetValue(RegistryRoot root, std::string_view keyName,
                                const std::string& valueName, RegistryData data) {
    // The key must already exist, since ReadValues gives kNotFound otherwise. The whole set is
    // read, changed and written back, and a value of the same name is replaced whatever its type.
    ASSIGN_OR_RETURN(RegistryValues values, ReadValues(root, keyName));
    values[valueName] = std::move(data);
    // KeyFolder cannot fail here, because ReadValues has already accepted the same name.
    ASSIGN_OR_RETURN(const std::string folder, KeyFolder(root, keyName));
    return WriteFileAtomically(folder + "/" + kValuesFile, FormatRegistryValues(values), 0600);
}

Status CRegistryStore::SetString(RegistryRoot root, std::string_view keyName,
                                 const std::string& valueName, const std::string& text) {
    // The text becomes the std::string kind of RegistryData, which QueryString later picks out
    // with get_if.
    return SetValue(root, keyName, valueName, text);
}

Status CRegistryStore::SetDword(RegistryRoot root, std::string_view keyName,
                                const std::string& valueName, uint32_t number) {
    return SetValue(root, keyName, valueName, number);
}

Result<std::string> CRegistryStore::QueryString(RegistryRoot root, std::string_view keyName,
                                                const std::string& valueName) const {
    ASSIGN_OR_RETURN(const RegistryValues values, ReadValues(root, keyName));
    const auto found = values.find(valueName);
    if (found == values.end())
        return MakeError(ErrorCode::kNotFound, "value \"" + valueName + "\": not set");
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return MakeError(ErrorCode::kInvalidArgument, "value \"" + valueName + "\": not a text");
}

Result<uint32_t> CRegistryStore::QueryDword(RegistryRoot root, std::string_view keyName,
                                            const std::string& valueName) const {
    ASSIGN_OR_RETURN(const RegistryValues values, ReadValues(root, keyName));
    const auto found = values.find(valueName);
    if (found == values.end())
        return MakeError(ErrorCode::kNotFound, "value \"" + valueName + "\": not set");
    if (const auto* number = std::get_if<uint32_t>(&found->second)) return *number;
    return MakeError(ErrorCode::kInvalidArgument, "value \"" + valueName + "\": not a number");
}

Status CRegistryStore::DeleteValue(RegistryRoot root, std::string_view keyName,
                                   const std::string& valueName) {
    ASSIGN_OR_RETURN(RegistryValues values, ReadValues(root, keyName));
    // erase returns how many values it removed, and with 0 nothing is written. Removing the last
    // value writes an empty file, which reads back as no values.
    if (values.erase(valueName) == 0)
        return MakeError(ErrorCode::kNotFound, "value \"" + valueName + "\": not set");
    ASSIGN_OR_RETURN(const std::string folder, KeyFolder(root, keyName));
    return WriteFileAtomically(folder + "/" + kValuesFile, FormatRegistryValues(values), 0600);
}

Status CRegistryStore::DeleteKey(RegistryRoot root, std::string_view keyName) {
    ASSIGN_OR_RETURN(const std::string folder, KeyFolder(root, keyName));
    // A key folder that is a link fails IsFolder and gives kNotFound, so remove_all is only ever
    // given a real folder.
    if (!IsFolder(folder)) return MissingKey(root, keyName);
    // remove_all removes links themselves and never descends through them.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        return MakeError(ErrorCode::kIoError, folder + ": cannot delete key: " + error.message());
    return OkStatus();
}
