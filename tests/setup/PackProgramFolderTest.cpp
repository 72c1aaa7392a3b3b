// The build tool that packs the installation tree: everything but the setup program, and a
// clear failure instead of a payload that silently lacks something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ByteSource.h"
#include "PayloadArchiveReader.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs the packing tool whose path PACK_PROGRAM_FOLDER gives, with each argument in single quotes
// and stderr discarded. It returns the raw std::system status, so only zero versus non-zero is
// checked.
int Pack(const std::string& tree, const std::string& payload) {
    const std::string command =
        std::string("'") + PACK_PROGRAM_FOLDER + "' '" + tree + "' '" + payload + "' 2>/dev/null";
    return std::system(command.c_str());
}

// Lists entry names in stored order. Each file's data is read and thrown away before Next is asked
// for the following entry; folders carry no data.
std::vector<std::string> EntryNames(const std::string& payload) {
    const std::string bytes = ReadWholeFile(payload);
    CMemoryByteSource source(bytes);
    CPayloadArchiveReader reader(source);
    std::vector<std::string> names;
    for (;;) {
        Result<std::optional<PayloadEntryHeader>> entry = reader.Next();
        EXPECT_TRUE(entry.ok());
        // Stops on a read error or when Next yields no entry, which marks the end of the archive.
        if (!entry.ok() || !entry.value()) break;
        names.push_back(entry.value()->relativePath);
        if (!entry.value()->isFolder) {
            EXPECT_TRUE(reader.ReadData([](const char*, size_t) { return OkStatus(); }).ok());
        }
    }
    return names;
}

}  // namespace

TEST(PackProgramFolder, PacksTheTreeWithoutTheSetupProgram) {
    TempFolder tmp;
    WriteWholeFile(tmp / "tree/uninst", "program");
    WriteWholeFile(tmp / "tree/app.dat", "table");
    WriteWholeFile(tmp / "tree/html/index.html", "page");
    WriteWholeFile(tmp / "tree/albavista-setup", "not part of what it installs");
    // What the gallery application writes when it runs from the build stays out too.
    WriteWholeFile(tmp / "tree/albavis.gal", "the developer's album");
    WriteWholeFile(tmp / "tree/albavis.gal.bad1", "an album kept aside");
    WriteWholeFile(tmp / "tree/info", "");
    WriteWholeFile(tmp / "tree/html/info", "a page's own file keeps its place");
    ASSERT_EQ(Pack(tmp / "tree", tmp / "payload.pkg"), 0);
    // Entries come sorted by path, folders with a trailing "/". The setup program, the gallery's
    // album files and the top-level info are left out, while html/info stays.
    EXPECT_EQ(EntryNames(tmp / "payload.pkg"),
              (std::vector<std::string>{"app.dat", "html/", "html/index.html", "html/info", "uninst"}));
}

TEST(PackProgramFolder, ALinkInTheTreeFailsThePacking) {
    for (const char* link : {"top-link", "html/inner-link"}) {
        SCOPED_TRACE(link);
        TempFolder tmp;
        WriteWholeFile(tmp / "tree/app.dat", "table");
        WriteWholeFile(tmp / "tree/html/index.html", "page");
        fs::create_symlink(tmp / "tree/app.dat", tmp / (std::string("tree/") + link));
        // A symbolic link, at the top or nested, fails the tool with a non-zero status and leaves
        // no payload file behind.
        EXPECT_NE(Pack(tmp / "tree", tmp / "payload.pkg"), 0);
        EXPECT_FALSE(fs::exists(tmp / "payload.pkg"));
    }
}
