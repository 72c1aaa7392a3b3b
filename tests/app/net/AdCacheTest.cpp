// The registry cache of the promotion list: round trip, size limits, value types, a store that
// cannot be written, and the statistics host setting.
#include <gtest/gtest.h>

#include "AdCache.h"
#include "TestFiles.h"

namespace {

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;

struct AdCacheTest : testing::Test {
    TempFolder folder;
    CRegistryStore store{folder / "registry"};
    CAdCache cache{store};
};

}  // namespace

TEST_F(AdCacheTest, AnEmptyStoreHasNoListNoTimeAndTheDefaultHost) {
    EXPECT_EQ(cache.LoadAdCache(), u"");
    EXPECT_EQ(cache.LoadPingTime(), 0u);
    EXPECT_EQ(cache.LoadStatsHost(), kDefaultStatsHost);
    EXPECT_EQ(cache.LoadStatsHost("fallback:1"), "fallback:1");
}

TEST_F(AdCacheTest, SavedListAndTimeComeBack) {
    const std::u16string list = u"1,http://a.example/?a,Caf\u00e9 - one\r\n2,b,Two";
    ASSERT_TRUE(cache.SaveAdCache(list, 1700000000u));
    EXPECT_EQ(cache.LoadAdCache(), list);
    EXPECT_EQ(cache.LoadPingTime(), 1700000000u);
    // What another reader of the store sees: a text value and a number value under the key.
    EXPECT_EQ(store.QueryString(kUser, "Software\\Tessaray", "ad").value(),
              "1,http://a.example/?a,Café - one\r\n2,b,Two");
    EXPECT_EQ(store.QueryDword(kUser, "Software\\Tessaray", "time").value(), 1700000000u);

    ASSERT_TRUE(cache.SaveAdCache(u"", 5u));
    EXPECT_EQ(store.QueryString(kUser, "Software\\Tessaray", "ad").value(), "");
    EXPECT_EQ(cache.LoadAdCache(), u"");
    EXPECT_EQ(cache.LoadPingTime(), 5u);
}

TEST_F(AdCacheTest, AListOfMoreThan8192BytesWithItsNulReadsAsNone) {
    ASSERT_TRUE(cache.SaveAdCache(std::u16string(4095, u'x'), 1u));
    EXPECT_EQ(cache.LoadAdCache().size(), 4095u);
    ASSERT_TRUE(cache.SaveAdCache(std::u16string(4096, u'x'), 1u));
    EXPECT_EQ(cache.LoadAdCache(), u"");
}

TEST_F(AdCacheTest, ValuesAreReadWhateverTheirType) {
    ASSERT_TRUE(store.CreateKey(kUser, "Software\\Tessaray").ok());
    // A number as `ad`: its four bytes as two code units.
    ASSERT_TRUE(store.SetDword(kUser, "Software\\Tessaray", "ad", 0x00420041u).ok());
    EXPECT_EQ(cache.LoadAdCache(), u"AB");
    // A text as `time`: its UTF-16 bytes and NUL, when they fit in four bytes.
    ASSERT_TRUE(store.SetString(kUser, "Software\\Tessaray", "time", "A").ok());
    EXPECT_EQ(cache.LoadPingTime(), 0x41u);
    ASSERT_TRUE(store.SetString(kUser, "Software\\Tessaray", "time", "AB").ok());
    EXPECT_EQ(cache.LoadPingTime(), 0u);
    // A number as the host is no host.
    ASSERT_TRUE(store.SetDword(kUser, "Software\\Tessaray", "StatsHost", 7u).ok());
    EXPECT_EQ(cache.LoadStatsHost(), kDefaultStatsHost);
}

TEST_F(AdCacheTest, TheHostSettingMayCarryAPort) {
    ASSERT_TRUE(store.CreateKey(kUser, "Software\\Tessaray").ok());
    ASSERT_TRUE(store.SetString(kUser, "Software\\Tessaray", "StatsHost", "").ok());
    EXPECT_EQ(cache.LoadStatsHost(), kDefaultStatsHost);
    ASSERT_TRUE(store.SetString(kUser, "Software\\Tessaray", "StatsHost", "127.0.0.1:8080").ok());
    EXPECT_EQ(cache.LoadStatsHost(), "127.0.0.1:8080");
}

TEST(AdCacheUnwritableTest, AStoreThatCannotBeWrittenWritesNothing) {
    TempFolder folder;
    // A file where the store's folder should be: no key can be created below it.
    WriteWholeFile(folder / "registry", "not a folder");
    CAdCache cache{CRegistryStore(folder / "registry")};
    EXPECT_FALSE(cache.SaveAdCache(u"1,a,One and more", 7u));
    EXPECT_EQ(cache.LoadAdCache(), u"");
    EXPECT_EQ(cache.LoadPingTime(), 0u);
    EXPECT_EQ(ReadWholeFile(folder / "registry"), "not a folder");
}
