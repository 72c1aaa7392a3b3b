// The registry store: values round-trip, keys nest and go with their subtree, names stay inside.
#include <gtest/gtest.h>

#include <filesystem>

#include "RegistryKeyName.h"
#include "RegistryStore.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
// Key names use backslashes between components, as the name tests further down require.
const std::string kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AlbavistaV2";

}  // namespace

TEST(RegistryStore, ValuesRoundTripAndRootsAreApart) {
    TempFolder tmp;
    CRegistryStore store(tmp / "store");
    // Setting a value on a key that does not exist fails with kNotFound; the key is not created by
    // the call.
    EXPECT_EQ(store.SetString(kMachine, kKey, "DisplayName", "x").error().code,
              ErrorCode::kNotFound);
    ASSERT_TRUE(store.CreateKey(kMachine, kKey).ok());
    // Creating a key that already exists succeeds again.
    ASSERT_TRUE(store.CreateKey(kMachine, kKey).ok());
    // The length 25 is passed explicitly because the value holds a NUL, which would end a C
    // string; the newline, tab, backslash and '=' must survive the round trip too.
    const std::string kOdd = std::string("line\nfeed\ttab\\back\0nul=eq", 25);
    ASSERT_TRUE(store.SetString(kMachine, kKey, "DisplayName", "Albavista (remove only)").ok());
    // Value names may hold a tab, '=' and a newline.
    ASSERT_TRUE(store.SetString(kMachine, kKey, "odd\tname=\n", kOdd).ok());
    // The empty name is a value of its own.
    ASSERT_TRUE(store.SetString(kMachine, kKey, "", "default").ok());
    // The largest 32-bit number must round-trip unchanged.
    ASSERT_TRUE(store.SetDword(kMachine, kKey, "Count", 4294967295u).ok());
    // A second store on the same folder reads what the first wrote.
    const CRegistryStore again(tmp / "store");
    EXPECT_EQ(again.QueryString(kMachine, kKey, "DisplayName").value(), "Albavista (remove only)");
    EXPECT_EQ(again.QueryString(kMachine, kKey, "odd\tname=\n").value(), kOdd);
    EXPECT_EQ(again.QueryString(kMachine, kKey, "").value(), "default");
    EXPECT_EQ(again.QueryDword(kMachine, kKey, "Count").value(), 4294967295u);
    // Asking for a value as the wrong type gives kInvalidArgument, while a missing value, or the
    // same key under the other root, gives kNotFound.
    EXPECT_EQ(again.QueryDword(kMachine, kKey, "DisplayName").error().code,
              ErrorCode::kInvalidArgument);
    EXPECT_EQ(again.QueryString(kMachine, kKey, "Count").error().code, ErrorCode::kInvalidArgument);
    EXPECT_EQ(again.QueryString(kMachine, kKey, "Missing").error().code, ErrorCode::kNotFound);
    EXPECT_EQ(again.QueryString(kUser, kKey, "DisplayName").error().code, ErrorCode::kNotFound);
    EXPECT_FALSE(again.KeyExists(kUser, kKey));
    // Overwrite and delete one value.
    ASSERT_TRUE(store.SetString(kMachine, kKey, "DisplayName", "new").ok());
    EXPECT_EQ(store.QueryString(kMachine, kKey, "DisplayName").value(), "new");
    ASSERT_TRUE(store.DeleteValue(kMachine, kKey, "DisplayName").ok());
    // Deleting the same value twice fails the second time with kNotFound, and the other values of
    // the key stay.
    EXPECT_EQ(store.DeleteValue(kMachine, kKey, "DisplayName").error().code, ErrorCode::kNotFound);
    EXPECT_EQ(store.QueryDword(kMachine, kKey, "Count").value(), 4294967295u);
}

TEST(RegistryStore, DeleteKeyTakesItsSubtreeOnly) {
    TempFolder tmp;
    CRegistryStore store(tmp / "store");
    const std::string parent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    // Creating a key three levels below any existing one also creates the keys between, so kKey +
    // "\\values" can take a value next.
    ASSERT_TRUE(store.CreateKey(kMachine, kKey + "\\values\\deeper").ok());
    ASSERT_TRUE(store.SetString(kMachine, kKey + "\\values", "x", "1").ok());
    ASSERT_TRUE(store.CreateKey(kMachine, parent + "\\Other").ok());
    ASSERT_TRUE(store.SetString(kMachine, parent, "keep", "1").ok());
    ASSERT_TRUE(store.CreateKey(kUser, kKey).ok());
    // Deleting a key removes every key and value below it.
    ASSERT_TRUE(store.DeleteKey(kMachine, kKey).ok());
    EXPECT_FALSE(store.KeyExists(kMachine, kKey));
    EXPECT_FALSE(store.KeyExists(kMachine, kKey + "\\values"));
    // Keys beside the deleted one, the values of its parent, and the same path under the other
    // root must all survive.
    EXPECT_TRUE(store.KeyExists(kMachine, parent + "\\Other"));
    EXPECT_EQ(store.QueryString(kMachine, parent, "keep").value(), "1");
    EXPECT_TRUE(store.KeyExists(kUser, kKey));
    // Deleting a key that is already gone fails with kNotFound.
    EXPECT_EQ(store.DeleteKey(kMachine, kKey).error().code, ErrorCode::kNotFound);
}

TEST(RegistryStore, KeyNamesCannotLeaveTheStore) {
    const struct {
        const char* name;
        bool ok;
    } kCases[] = {
        {"SOFTWARE\\Tessaray", true},
        {"a b\\.hidden\\values", true},
        {"", false},
        {"\\SOFTWARE", false},
        {"SOFTWARE\\", false},
        {"a\\\\b", false},
        {"a\\..\\..\\etc", false},
        {"a\\.\\b", false},
        {"a/b", false},
        {"new\nline", false},
        {"..", false},
    };
    // Spaces and a component that starts with a dot are accepted; empty names, leading or trailing
    // separators, empty components, "." and "..", forward slashes and newlines are refused.
    TempFolder tmp;
    CRegistryStore store(tmp / "store");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The name parser and CreateKey must agree on every name.
        EXPECT_EQ(SplitRegistryKeyName(c.name).ok(), c.ok);
        EXPECT_EQ(store.CreateKey(kUser, c.name).ok(), c.ok);
        if (!c.ok) {
            // A refused name gives kInvalidArgument from DeleteKey, not kNotFound.
            EXPECT_EQ(store.DeleteKey(kUser, c.name).error().code, ErrorCode::kInvalidArgument);
        }
    }
    // Nothing was created beside the store's own folder.
    for (const auto& entry : fs::recursive_directory_iterator(tmp.Path())) {
        // rfind with a start position of 0 can only match at the beginning, so this checks that
        // every entry's path begins with the store folder.
        EXPECT_EQ(entry.path().string().rfind(tmp / "store", 0), 0u) << entry.path();
    }
}

TEST(RegistryStore, ALinkedKeyFolderIsNotWrittenThrough) {
    TempFolder tmp;
    CRegistryStore store(tmp / "store");
    ASSERT_TRUE(store.CreateKey(kUser, "SOFTWARE").ok());
    fs::create_directories(tmp / "elsewhere");
    // The link's path shows the layout on disk: a folder per root, and a folder named after each
    // key with ".key" added; the link stands where the key SOFTWARE\Linked would be.
    fs::create_directory_symlink(tmp / "elsewhere",
                                 tmp / "store/HKEY_CURRENT_USER/SOFTWARE.key/Linked.key");
    // The store must refuse a key folder that is a link, both when creating the key and when
    // writing a value.
    EXPECT_FALSE(store.CreateKey(kUser, "SOFTWARE\\Linked").ok());
    EXPECT_FALSE(store.SetString(kUser, "SOFTWARE\\Linked", "x", "y").ok());
    // Nothing may have been written through the link into the folder it points to.
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
}

TEST(RegistryStore, UserStoreLivesInTheConfigFolder) {
    TempFolder tmp;
    // The variable is saved so it can be put back before any assertion runs, because a failed
    // assertion would return before reaching the restore.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", tmp.Path().c_str(), 1);
    Result<CRegistryStore> store = CRegistryStore::OpenUserStore();
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(store.value().CreateKey(kMachine, "A").ok());
    // The user store must be placed under XDG_CONFIG_HOME, with each root as a folder and each key
    // as a folder ending in ".key".
    EXPECT_TRUE(fs::is_directory(tmp / "albavista-registry/HKEY_LOCAL_MACHINE/A.key"));
}
