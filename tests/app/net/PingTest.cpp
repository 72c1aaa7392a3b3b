// The usage ping against a small HTTP server on 127.0.0.1 with the clock set by the test.
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "PingFixture.h"
#include "ProductClient.h"

namespace {

// Two LF-separated entries of id, target and display text, the shape AddPromoEntries reads.
const std::u16string kList = u"1,page1,One - first\n2,page2,Two - second";

}  // namespace

TEST_F(PingFixture, TheSevenDayRule) {
    struct Case {
        const char* name;
        std::optional<uint32_t> lastPing;  // none: never pinged
        bool pings;
    };
    // The boundary is 604800 seconds: one second short skips the ping, exactly that pings, and a
    // stored time later than now also pings instead of waiting.
    const Case cases[] = {
        {"never pinged", std::nullopt, true},
        {"604799 seconds ago", kNow - 604799u, false},
        {"604800 seconds ago", kNow - 604800u, true},
        {"an hour in the future", kNow + 3600u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHttpServer server([](const RecordedRequest&) { return Utf16Reply(kList); });
        (void)Store().DeleteKey(RegistryRoot::kCurrentUser, kAdCacheKey);
        PointAt(server);
        const std::shared_ptr<CPromoClient> client = MakeClient();
        if (c.lastPing) {
            ASSERT_TRUE(client->SaveAdCache(u"9,old,Old entry", *c.lastPing));
        }
        // ParsePromoList loads the stored time into LastPing, which is checked before any ping.
        client->ParsePromoList();
        EXPECT_EQ(client->LastPing(), c.lastPing.value_or(0));

        // PingAndCheckVersion is true only for a new-version reply; this list has none, so it is
        // false whether or not a ping happened.
        EXPECT_FALSE(client->PingAndCheckVersion());
        const std::vector<RecordedRequest> requests = server.Requests();
        ASSERT_EQ(requests.size(), c.pings ? 1u : 0u);
        if (!c.pings) {
            EXPECT_EQ(client->LoadAdCache(), u"9,old,Old entry");
            EXPECT_EQ(client->LastPing(), *c.lastPing);
            continue;
        }
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, kPingTarget);
        EXPECT_EQ(requests[0].Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(requests[0].Header("User-Agent"), "Tessaray Client");
        EXPECT_EQ(client->LoadAdCache(), kList);
        EXPECT_EQ(client->LoadPingTime(), kNow);
        EXPECT_EQ(client->LastPing(), kNow);
        // The parsed entry is keyed by its click-through URL, built from the setting's host, the
        // id and the target.
        EXPECT_EQ(client->PromoSnapshot().at(Click(server, "1&u=page1")), "One - first");
    }
}

TEST_F(PingFixture, NewVersionAloneStoresAnEmptyListAndTheBuiltInListFillsTheMap) {
    RecordingHttpServer server([](const RecordedRequest&) { return Utf16Reply(u"NEWVERSION"); });
    PointAt(server);
    const std::shared_ptr<CPromoClient> client = MakeClient();
    EXPECT_TRUE(client->PingAndCheckVersion());
    // NEWVERSION alone stores an empty text value rather than no value; with no entries from the
    // server the map holds the seven built-in ones.
    EXPECT_EQ(Store().QueryString(RegistryRoot::kCurrentUser, kAdCacheKey, "ad").value(), "");
    EXPECT_EQ(client->LoadPingTime(), kNow);
    EXPECT_EQ(client->LastPing(), kNow);
    const PromoMap map = client->PromoSnapshot();
    ASSERT_EQ(map.size(), 7u);
    // The click-through addresses go to the statistics host of the setting.
    EXPECT_EQ(map.begin()->first.rfind(Click(server, "0&u=http://www.tessaray.example/"), 0), 0u);

    // Within the next seven days nothing is asked of the server.
    clock->Set(kNow + 15);
    EXPECT_FALSE(client->PingAndCheckVersion());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(PingFixture, NewVersionInLowerCaseIsPartOfTheList) {
    RecordingHttpServer server(
        [](const RecordedRequest&) { return Utf16Reply(u"newversion1,page,Text"); });
    PointAt(server);
    const std::shared_ptr<CPromoClient> client = MakeClient();
    EXPECT_FALSE(client->PingAndCheckVersion());
    EXPECT_EQ(client->LoadAdCache(), u"newversion1,page,Text");
    // The prefix is matched case-sensitively, so the lower-case word stays in the first entry's
    // id.
    EXPECT_EQ(client->PromoSnapshot(), (PromoMap{{Click(server, "newversion1&u=page"), "Text"}}));
}

TEST_F(PingFixture, NewVersionFollowedByAListStoresTheList) {
    RecordingHttpServer server(
        [](const RecordedRequest&) { return Utf16Reply(u"NEWVERSION" + kList); });
    PointAt(server);
    const std::shared_ptr<CPromoClient> client = MakeClient();
    EXPECT_TRUE(client->PingAndCheckVersion());
    EXPECT_EQ(client->LoadAdCache(), kList);
    // The prefix is cut before the list is stored and parsed, and this client never loaded the
    // built-in list, so the count is just the two entries of kList.
    EXPECT_EQ(client->PromoCount(), 2u);
}

TEST_F(PingFixture, NoAnswerStoresNothingAndTheNextTickPingsAgain) {
    struct Case {
        const char* name;
        CannedReply reply;
    };
    // Each body is missing or decodes to fewer than ten units; the last is cut at its NUL to nine
    // units, so the list after it is never read.
    const Case cases[] = {
        {"nine code units", Utf16Reply(u"123456789")},
        {"an empty body", CannedReply::Ok("")},
        {"no reply at all", CannedReply::Nothing()},
        {"nine units and a NUL before the rest",
         CannedReply::Ok(Utf16ToLeBytes(u"123456789") + std::string(2, '\0') +
                         Utf16ToLeBytes(u"1,a,b"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHttpServer server([&](const RecordedRequest&) { return c.reply; });
        PointAt(server);
        const std::shared_ptr<CPromoClient> client = MakeClient();
        client->ParsePromoList();
        EXPECT_FALSE(client->PingAndCheckVersion());
        // A reply that breaks off is sent again by the HTTP client itself, so count the ticks.
        const size_t firstTick = server.Requests().size();
        EXPECT_GE(firstTick, 1u);
        clock->Set(kNow + 15);
        EXPECT_FALSE(client->PingAndCheckVersion());
        // The clock goes back to kNow so the next case's client starts at the same time.
        clock->Set(kNow);
        EXPECT_EQ(server.Requests().size(), 2 * firstTick);
        // Nothing was saved: the text value is absent and the time reads as zero, which is why
        // each tick pings again.
        EXPECT_FALSE(Store().QueryString(RegistryRoot::kCurrentUser, kAdCacheKey, "ad").ok());
        EXPECT_EQ(client->LoadPingTime(), 0u);
        EXPECT_EQ(client->LastPing(), 0u);
        EXPECT_EQ(client->PromoCount(), 7u);  // the built-in list only
    }
}

TEST_F(PingFixture, AnOddBodyLengthLosesOnlyTheLastByte) {
    RecordingHttpServer server(
        [](const RecordedRequest&) { return CannedReply::Ok(Utf16ToLeBytes(kList) + "Z"); });
    PointAt(server);
    const std::shared_ptr<CPromoClient> client = MakeClient();
    EXPECT_FALSE(client->PingAndCheckVersion());
    EXPECT_EQ(client->LoadAdCache(), kList);
}

TEST_F(PingFixture, ACacheThatCannotBeWrittenKeepsThePingTimeAndAddsNothing) {
    RecordingHttpServer server(
        [](const RecordedRequest&) { return Utf16Reply(u"NEWVERSION1,page,Never seen"); });
    WriteWholeFile(folder / "unwritable", "a file where the store's folder should be");
    // The store has no host setting, so the default host is the one used.
    const auto client =
        std::make_shared<CPromoClient>(12, "2.01", CRegistryStore(folder / "unwritable"), clock,
                                       kSystem, "127.0.0.1:" + std::to_string(server.Port()));
    client->ParsePromoList();
    // The new-version flag is still reported although the save failed, while LastPing stays zero
    // and the reply's entry is not added to the map.
    EXPECT_TRUE(client->PingAndCheckVersion());
    EXPECT_EQ(client->LastPing(), 0u);
    EXPECT_EQ(client->PromoCount(), 7u);
    EXPECT_EQ(client->PromoSnapshot().count(Click(server, "1&u=page")), 0u);
    clock->Set(kNow + 15);
    // With no stored time the tick 15 seconds later pings and reports the new version again.
    EXPECT_TRUE(client->PingAndCheckVersion());
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(PingFixture, EntriesOfAnEarlierPingStayInTheMap) {
    std::atomic<int> calls{0};
    RecordingHttpServer server([&](const RecordedRequest&) {
        // The first call answers with entries 1 and 2, every later call with a new text for 2 and
        // a new entry 3.
        return Utf16Reply(++calls == 1 ? u"1,a,One\n2,b,Two" : u"2,b,Second two\n3,c,Three");
    });
    PointAt(server);
    const std::shared_ptr<CPromoClient> client = MakeClient();
    client->ParsePromoList();  // the built-in list at start
    EXPECT_FALSE(client->PingAndCheckVersion());
    clock->Set(kNow + CPromoClient::kPingInterval);
    EXPECT_FALSE(client->PingAndCheckVersion());
    const PromoMap map = client->PromoSnapshot();
    // Entries are only added or overwritten: seven built-in, entry 1 from the first reply, 2
    // rewritten and 3 added give ten.
    EXPECT_EQ(map.size(), 7u + 3u);
    EXPECT_EQ(map.at(Click(server, "1&u=a")), "One");
    EXPECT_EQ(map.at(Click(server, "2&u=b")), "Second two");
    EXPECT_EQ(map.at(Click(server, "3&u=c")), "Three");
    EXPECT_EQ(client->LastPing(), kNow + CPromoClient::kPingInterval);
    // PromoEntryAt counts from zero in map order, so index 9 is the last of ten and 10 is empty.
    ASSERT_TRUE(client->PromoEntryAt(9).has_value());
    EXPECT_FALSE(client->PromoEntryAt(10).has_value());
    EXPECT_EQ(client->PromoEntryAt(0)->url, map.begin()->first);
    EXPECT_EQ(client->PromoEntryAt(0)->text, map.begin()->second);

    CProductClient product;
    // CopyPromoTo hands both the map and the last ping time to the product client's fields.
    client->CopyPromoTo(product);
    EXPECT_EQ(product.m_mapPromo, map);
    EXPECT_EQ(product.m_tLastPing, kNow + CPromoClient::kPingInterval);
}

TEST_F(PingFixture, TwoOverlappingWorkersKeepBothListsAndTheLaterStore) {
    // The first worker's server holds its reply until the second worker is done.
    std::promise<void> firstArrived;
    std::promise<void> releaseFirst;
    std::shared_future<void> released = releaseFirst.get_future().share();
    RecordingHttpServer slow([&](const RecordedRequest&) {
        firstArrived.set_value();
        // The handler holds the first worker's reply until released, so the second worker runs its
        // whole ping meanwhile; the twenty-second bound keeps a failing test from hanging.
        released.wait_for(std::chrono::seconds(20));
        return Utf16Reply(u"1,slow,Slow one\n2,both,From the slow server");
    });
    RecordingHttpServer quick([](const RecordedRequest&) {
        return Utf16Reply(u"3,quick,Quick one\n2,both,From the quick server");
    });
    const std::shared_ptr<CPromoClient> client = MakeClient();
    PointAt(slow);

    // The UI thread walks the map all the while.
    std::atomic<bool> walking{true};
    // The map only grows, so count - 1 stays a valid index when PromoEntryAt runs; the loop reads
    // while both workers write, exercising the client's locking.
    std::thread walker([&] {
        while (walking) {
            const size_t count = client->PromoCount();
            if (count > 0) (void)client->PromoEntryAt(count - 1);
            (void)client->PromoSnapshot();
        }
    });
    std::thread first([client] { EXPECT_FALSE(client->PingAndCheckVersion()); });
    ASSERT_EQ(firstArrived.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);

    // The host setting now names the quick server, while the first worker's request has already
    // reached the slow one.
    PointAt(quick);
    std::thread second([client] { EXPECT_FALSE(client->PingAndCheckVersion()); });
    second.join();
    EXPECT_EQ(client->LoadAdCache(), u"3,quick,Quick one\n2,both,From the quick server");
    EXPECT_EQ(client->LastPing(), kNow);

    // The later store gets kNow + 10, which tells it apart from the quick worker's kNow.
    clock->Set(kNow + 10);
    releaseFirst.set_value();
    first.join();
    walking = false;
    walker.join();

    // The slow reply was stored last: its list and time are in the cache. The click-through
    // addresses take the host of the setting at the time of each parse.
    EXPECT_EQ(client->LoadAdCache(), u"1,slow,Slow one\n2,both,From the slow server");
    EXPECT_EQ(client->LoadPingTime(), kNow + 10);
    EXPECT_EQ(client->LastPing(), kNow + 10);
    const PromoMap map = client->PromoSnapshot();
    // Both parses come after the switch to the quick host, so every key uses it; entry 2 has the
    // slow text because the slow reply was parsed last.
    EXPECT_EQ(map, (PromoMap{{Click(quick, "3&u=quick"), "Quick one"},
                             {Click(quick, "2&u=both"), "From the slow server"},
                             {Click(quick, "1&u=slow"), "Slow one"}}));
    EXPECT_EQ(slow.Requests().size(), 1u);
    EXPECT_EQ(quick.Requests().size(), 1u);
}
