// The version-check worker: the question through the prompt, the download page through the
// opener, once a week at most, and a detached start that owns what it uses.
#include <chrono>
#include <future>
#include <mutex>

#include "CheckVersionThread.h"
#include "PingFixture.h"

namespace {

/// Answers every question alike and records what it was shown.
class CRecordingPrompt final : public IPrompt {
public:
    // The answer is fixed at construction, so every call to Show returns it whatever the text or
    // style; each case picks Yes or No through it.
    explicit CRecordingPrompt(PromptAnswer answer) : m_answer(answer) {}
    PromptAnswer Show(const std::string& text, PromptStyle style) override {
        // The lock is needed because a detached worker calls Show on its own thread while the test
        // reads Shown and Styles from the main thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back(text);
        m_styles.push_back(style);
        return m_answer;
    }
    // Returns a copy taken under the lock, so the test compares a stable vector even if the worker
    // is still running.
    std::vector<std::string> Shown() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }
    std::vector<PromptStyle> Styles() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_styles;
    }

private:
    const PromptAnswer m_answer;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_shown;
    std::vector<PromptStyle> m_styles;
};

/// Records the addresses it is asked to open and tells a waiting test of the first one.
class CRecordingOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string& url) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_urls.push_back(url);
        // Only the first address fulfils the promise, because a std::promise can be satisfied once
        // and a second set_value would throw std::future_error.
        if (m_urls.size() == 1) m_opened.set_value();
        return true;
    }
    // The version check is expected to open only the download page by address, so any file open
    // fails the running test but returns false instead of aborting it.
    bool OpenFile(const std::string& path) override {
        ADD_FAILURE() << "opened a file: " << path;
        return false;
    }
    std::vector<std::string> Urls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_urls;
    }
    // std::promise allows get_future only once, so a test calls Opened a single time, before it
    // starts the worker.
    std::future<void> Opened() { return m_opened.get_future(); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_urls;
    std::promise<void> m_opened;
};

}  // namespace

TEST_F(PingFixture, AnAnnouncedVersionIsOfferedAndYesOpensTheDownloadPage) {
    struct Case {
        const char* name;
        std::u16string reply;
        PromptAnswer answer;
        bool asked;
        bool opened;
    };
    // Only an upper-case NEWVERSION prefix makes the worker ask, and the page opens only on Yes
    // after asking; a reply shorter than ten units counts as no answer and asks nothing.
    const Case cases[] = {
        {"announced, Yes", u"NEWVERSION", PromptAnswer::kYes, true, true},
        {"announced, No", u"NEWVERSION1,a,b", PromptAnswer::kNo, true, false},
        {"lower case, no announcement", u"newversion1,a,b", PromptAnswer::kYes, false, false},
        {"no answer", u"short", PromptAnswer::kYes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)Store().DeleteKey(RegistryRoot::kCurrentUser, kAdCacheKey);
        RecordingHttpServer server([&](const RecordedRequest&) { return Utf16Reply(c.reply); });
        PointAt(server);
        auto prompt = std::make_shared<CRecordingPrompt>(c.answer);
        auto opener = std::make_shared<CRecordingOpener>();
        // CheckVersionThread runs synchronously here and returns 0 in every case, so the prompt
        // and opener records, not the result, show what it did.
        EXPECT_EQ(CheckVersionThread(MakeClient(), prompt, opener), 0);
        EXPECT_EQ(server.Requests().size(), 1u);
        if (c.asked) {
            EXPECT_EQ(
                prompt->Shown(),
                std::vector<std::string>{
                    "New version of the Albavista is available. Do you want to download it?"});
            EXPECT_EQ(prompt->Styles(), std::vector<PromptStyle>{PromptStyle::kYesNoQuestion});
        } else {
            EXPECT_TRUE(prompt->Shown().empty());
        }
        EXPECT_EQ(opener->Urls(), c.opened ? std::vector<std::string>{kDownloadPageUrl}
                                           : std::vector<std::string>{});
    }
}

TEST_F(PingFixture, TheQuestionComesOnceAWeekAlsoWhenTheCacheCannotBeWritten) {
    RecordingHttpServer server([](const RecordedRequest&) { return Utf16Reply(u"NEWVERSION"); });
    // A file where the store's folder should be makes every store write fail, so no ping time is
    // ever saved.
    WriteWholeFile(folder / "unwritable", "a file where the store's folder should be");
    const auto client =
        std::make_shared<CPromoClient>(12, "2.01", CRegistryStore(folder / "unwritable"), clock,
                                       kSystem, "127.0.0.1:" + std::to_string(server.Port()));
    auto prompt = std::make_shared<CRecordingPrompt>(PromptAnswer::kNo);
    // With no stored time each tick 15 seconds apart pings again, yet only one question may
    // appear, so the limit on questions does not rest on the stored ping time.
    for (uint32_t tick = 0; tick < 3; ++tick) {
        clock->Set(kNow + 15 * tick);
        EXPECT_EQ(CheckVersionThread(client, prompt, nullptr), 0);
    }
    // Every tick pinged, since nothing could be stored; one question only.
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(prompt->Shown().size(), 1u);
    // Exactly kPingInterval after the first tick the question is due again.
    clock->Set(kNow + CPromoClient::kPingInterval);
    EXPECT_EQ(CheckVersionThread(client, prompt, nullptr), 0);
    EXPECT_EQ(prompt->Shown().size(), 2u);
}

TEST_F(PingFixture, ADetachedWorkerOwnsWhatItUses) {
    RecordingHttpServer server([](const RecordedRequest&) { return Utf16Reply(u"NEWVERSION"); });
    PointAt(server);
    auto opener = std::make_shared<CRecordingOpener>();
    std::future<void> opened = opener->Opened();
    // A weak pointer observes the client without keeping it alive, so its expiry shows the worker
    // has dropped the last reference.
    std::weak_ptr<CPromoClient> watched;
    {
        std::shared_ptr<CPromoClient> client = MakeClient();
        watched = client;
        StartCheckVersionThread(std::move(client),
                                std::make_shared<CRecordingPrompt>(PromptAnswer::kYes), opener);
    }
    // The caller let go of the client at once; the worker still pings, asks and opens.
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(opener->Urls(), std::vector<std::string>{kDownloadPageUrl});
    EXPECT_EQ(server.Requests().size(), 1u);
    // The worker ends after opening and lets go of the client; wait (bounded) for that.
    for (int i = 0; i < 2000 && !watched.expired(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(watched.expired());
}
