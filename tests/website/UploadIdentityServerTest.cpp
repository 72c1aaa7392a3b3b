// u.cgi behind a real lighttpd: uploads told apart by their publish id and package digest, full
// name tokens, and packages that can never install.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "FileDigest.h"
#include "FileUtils.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

/// A publish id made from `seed`: 32 lowercase hexadecimal digits.
std::string PublishIdOf(const std::string& seed) {
    return Sha256OfText(seed).substr(0, 32);
}

/// One upload as a client sends it. With a publish id, every request carries it and the package's
/// digest (`digest` overrides the real one); without, the requests are the protocol's alone.
class CPublisher {
public:
    CPublisher(const CLighttpd& server, std::string nameToken, std::string package,
               std::string publishId, std::optional<std::string> digest = std::nullopt)
        : m_server(server),
          m_token(std::move(nameToken)),
          m_package(std::move(package)),
          m_publishId(std::move(publishId)),
          m_digest(digest.value_or(Sha256OfText(m_package))) {}

    /// The alias that INIT and END carry from now on, as the application sends it.
    void SetAlias(std::string alias) { m_alias = std::move(alias); }

    std::string Init() const {
        return Send(Request("INIT", {"X-FileSize: " + Size()}, AliasLine())).body;
    }
    std::string Put(size_t offset, std::optional<size_t> cutAfter = std::nullopt) const {
        HttpRequest request = Request("PUT", {});
        request.method = "PUT";
        request.body = m_package.substr(offset);
        request.cutAfter = cutAfter;
        return Send(request).body;
    }
    std::string End() const {
        std::vector<std::string> lines = AliasLine();
        lines.push_back("X-Private: 0");
        lines.push_back("X-FileSize: " + Size());
        return Send(Request("END", lines)).body;
    }
    /// INIT, PUT from the offset INIT gave, END; the final reply.
    std::string Run() const {
        const std::string init = Init();
        if (init == "DONE" || init.rfind("OK", 0) != 0) return init;
        Put(std::stoul(init.substr(2)));
        return End();
    }
    /// The CGI variables of `command` for running u.cgi by hand.
    std::map<std::string, std::string> Variables(const std::string& command) const {
        std::map<std::string, std::string> variables =
            UploadVariables(command, "",
                            {{"HTTP_X_GALLERYNAME", "G" + m_token},
                             {"HTTP_X_FILESIZE", Size()},
                             {"HTTP_X_PUBLISHID", m_publishId},
                             {"HTTP_X_PACKAGESHA256", m_digest}});
        if (!m_alias.empty()) variables["HTTP_X_GALLERYALIAS"] = m_alias;
        return variables;
    }

private:
    std::string Size() const { return std::to_string(m_package.size()); }
    std::vector<std::string> AliasLine() const {
        if (m_alias.empty()) return {};
        return {"X-GalleryAlias: " + m_alias};
    }
    /// The protocol's lines (`extra` among them), then the publish lines and `trailing`.
    HttpRequest Request(const std::string& command, const std::vector<std::string>& extra,
                        const std::vector<std::string>& trailing = {}) const {
        HttpRequest request;
        request.url = m_server.CgiUrl();
        request.headers = AuthHeaders();
        request.headers.push_back("X-GalleryName: G" + m_token);
        request.headers.insert(request.headers.end(), extra.begin(), extra.end());
        request.headers.push_back("X-Command: " + command);
        if (!m_publishId.empty()) {
            request.headers.push_back("X-PackageSha256: " + m_digest);
            request.headers.push_back("X-PublishId: " + m_publishId);
        }
        request.headers.insert(request.headers.end(), trailing.begin(), trailing.end());
        return request;
    }

    const CLighttpd& m_server;
    std::string m_token;
    std::string m_package;
    std::string m_publishId;
    std::string m_digest;
    std::string m_alias;
};

class UploadIdentityServerTest : public ::testing::Test {
protected:
    /// Every gallery folder with the marker its galdata.js carries (see SampleGalleryPackage).
    std::map<std::string, std::string> Galleries() const {
        std::map<std::string, std::string> galleries;
        for (const auto& entry : fs::directory_iterator(m_site.Photos())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("GAL", 0) != 0) continue;
            galleries[name] = ReadWholeFile(entry.path().string() + "/galdata.js");
        }
        return galleries;
    }
    static std::string GalData(const std::string& marker) {
        return "var gallery = '" + marker + "';";
    }
    /// The upload store's files and the hidden work folders in HTDOCS.
    std::set<std::string> HiddenEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_site.Photos())) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.') names.insert(name);
        }
        return names;
    }
    /// The bytes stored for uploads (every ".gallery.*.dat"), largest first.
    std::vector<int64_t> StoredSizes() const {
        std::vector<int64_t> sizes;
        for (const std::string& name : HiddenEntries()) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".dat")
                sizes.push_back(GetFileSize64(m_site.Photos() + "/" + name));
        }
        std::sort(sizes.rbegin(), sizes.rend());
        return sizes;
    }

    /// Every symbolic link in HTDOCS with its target.
    std::map<std::string, std::string> Links() const {
        std::map<std::string, std::string> links;
        for (const auto& entry : fs::directory_iterator(m_site.Photos())) {
            if (entry.is_symlink())
                links[entry.path().filename().string()] = fs::read_symlink(entry.path()).string();
        }
        return links;
    }

    CSiteCopy m_site;
    CLighttpd m_server{m_site};
};

}  // namespace

TEST_F(UploadIdentityServerTest, TwoPublishesOfOneAlbumAndSizeKeepTheirOwnStoresAndGalleries) {
    const std::string first = SampleGalleryPackage("first", 4000);
    const std::string other = SampleGalleryPackage("other", 4000);
    ASSERT_EQ(first.size(), other.size());
    const std::string token = NameTokenOf("Holiday");
    const CPublisher a(m_server, token, first, PublishIdOf("a"));
    const CPublisher b(m_server, token, other, PublishIdOf("b"));

    // Interleaved as two clients at once: each INIT starts its own store, neither drops the other.
    ASSERT_EQ(a.Init(), "OK0");
    ASSERT_EQ(a.Put(0), "OK");
    ASSERT_EQ(b.Init(), "OK0");
    EXPECT_EQ(b.Put(0), "OK");
    EXPECT_EQ(a.End(), "OK");
    EXPECT_EQ(b.Init(), "DONE") << "its own package, not the other's";
    EXPECT_EQ(b.End(), "OK");
    EXPECT_EQ(Galleries(), (std::map<std::string, std::string>{{"GAL1", GalData("first")},
                                                               {"GAL2", GalData("other")}}));
    EXPECT_TRUE(HiddenEntries().empty());
}

TEST_F(UploadIdentityServerTest, RepeatsOfAnInstalledPublishAreAnsweredFromItAlone) {
    const std::string package = SampleGalleryPackage("repeat", 3000);
    const std::string token = NameTokenOf("Repeat");
    struct Case {
        const char* installer;  // the command whose reply got lost
        const char* marker;
    };
    for (const Case& c : {Case{"END", "by END"}, Case{"INIT", "by INIT"}}) {
        SCOPED_TRACE(c.installer);
        const CPublisher publish(m_server, token, package, PublishIdOf(c.marker));
        ASSERT_EQ(publish.Init(), "OK0");
        ASSERT_EQ(publish.Put(0), "OK");
        ASSERT_EQ(std::string(c.installer) == "END" ? publish.End() : publish.Init(),
                  std::string(c.installer) == "END" ? "OK" : "DONE");
        const std::map<std::string, std::string> installed = Galleries();
        // Whichever command installed it, both are answered from it, as often as they come.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(publish.Init(), "DONE");
            EXPECT_EQ(publish.End(), "OK");
        }
        EXPECT_EQ(Galleries(), installed);
    }
    EXPECT_EQ(Galleries().size(), 2u) << "each publish is a gallery of its own";

    // A request of another publish is never answered from these.
    const CPublisher stranger(m_server, token, package, PublishIdOf("stranger"));
    EXPECT_EQ(stranger.End(), "ERR03");
    EXPECT_EQ(stranger.Run(), "OK") << "a new publish of the same package installs anew";
    EXPECT_EQ(Galleries().size(), 3u);
    EXPECT_TRUE(HiddenEntries().empty());
}

TEST_F(UploadIdentityServerTest, AKillAfterTheRenameLeavesAGalleryWhosePublishIsKnown) {
    const std::string package = SampleGalleryPackage("killed", 3000);
    for (const char* retry : {"END", "INIT"}) {
        SCOPED_TRACE(retry);
        CPublisher publish(m_server, NameTokenOf(std::string("Killed ") + retry), package,
                           PublishIdOf(retry));
        const std::string alias = std::string("killed-") + retry;
        publish.SetAlias(alias);
        ASSERT_EQ(publish.Init(), "OK0");
        ASSERT_EQ(publish.Put(0), "OK");
        const size_t before = Galleries().size();
        // u.cgi dies right after the gallery is renamed into place, before the store is emptied.
        CCgiProcess end(m_site, [&] {
            std::map<std::string, std::string> variables = publish.Variables("END");
            variables["LD_PRELOAD"] = ALBAVISTA_KILL_AT_INSTALL_STEP;
            variables["ALBAVISTA_KILL_AT"] = "rename";
            return variables;
        }());
        EXPECT_EQ(end.Finish(), "");
        ASSERT_EQ(Galleries().size(), before + 1);
        ASSERT_EQ(StoredSizes(), std::vector<int64_t>{static_cast<int64_t>(package.size())});

        EXPECT_EQ(std::string(retry) == "END" ? publish.End() : publish.Init(),
                  std::string(retry) == "END" ? "OK" : "DONE");
        EXPECT_EQ(Galleries().size(), before + 1) << "installed once";
        EXPECT_TRUE(StoredSizes().empty()) << "the store of the installed upload is gone";
        // It died before it made the link: the repeat makes it.
        EXPECT_EQ(fs::read_symlink(m_site.Photos() + "/" + alias),
                  "GAL" + std::to_string(before + 1));
        EXPECT_TRUE(fs::exists(m_site.Photos() + "/GAL" + std::to_string(before + 1) + "/alias"));
    }
}

TEST_F(UploadIdentityServerTest, EveryLinkOfAKilledInstallationIsItsGallerysAndGoesWithIt) {
    // u.cgi dies as it links the alias "aa" of a gallery it installed, and the client dies too;
    // the user publishes again with another alias, or none. Then the gallery is removed, and the
    // next upload takes its number.
    const std::string cookies =
        LoginCookies(m_server, EncodedExampleEmail(), ALBAVISTA_EXAMPLE_PASSWORD);
    ASSERT_FALSE(cookies.empty());
    struct Case {
        const char* killAt;
        const char* laterAlias;
        const char* linked;  // the alias the gallery ends up with, "" for none
    };
    const Case cases[] = {
        {"before-link", "bb", "aa"}, {"before-link", "", "aa"}, {"after-link", "bb", "aa"},
        {"after-link", "", "aa"},
        // Killed before a byte of the alias file was written: the file names no link.
        {"alias-file", "bb", "bb"},  {"alias-file", "", ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.killAt) + ", then the alias \"" + c.laterAlias + "\"");
        const std::string name = "Linked " + std::to_string(++index);
        CPublisher publish(m_server, NameTokenOf(name), SampleGalleryPackage("linked"),
                           PublishIdOf(name));
        publish.SetAlias("aa");
        ASSERT_EQ(publish.Init(), "OK0");
        ASSERT_EQ(publish.Put(0), "OK");
        CCgiProcess end(m_site, [&] {
            std::map<std::string, std::string> variables = publish.Variables("END");
            variables["LD_PRELOAD"] = ALBAVISTA_KILL_AT_INSTALL_STEP;
            variables["ALBAVISTA_KILL_AT"] = c.killAt;
            return variables;
        }());
        EXPECT_EQ(end.Finish(), "");
        ASSERT_EQ(Galleries().size(), 1u);

        publish.SetAlias(c.laterAlias);
        EXPECT_EQ(publish.Run(), "DONE");
        // The gallery is linked under the alias its file names, and under no other name.
        const std::string linked = c.linked;
        if (linked.empty()) {
            EXPECT_TRUE(Links().empty());
        } else {
            EXPECT_EQ(Links(), (std::map<std::string, std::string>{{linked, "GAL1"}}));
            EXPECT_EQ(ReadWholeFile(m_site.Photos() + "/GAL1/alias"), "../htdocs/photos/" + linked);
            EXPECT_EQ(Get(m_server.Url("/photos/" + linked + "/galdata.js")).body,
                      GalData("linked"));
        }

        EXPECT_EQ(RemoveGalleryAsBrowser(m_server, "GAL1", cookies).status, 302);
        EXPECT_TRUE(Links().empty());
        const CPublisher next(m_server, NameTokenOf(name + " next"), SampleGalleryPackage("next"),
                              PublishIdOf(name + " next"));
        ASSERT_EQ(next.Run(), "OK");
        ASSERT_EQ(Galleries(), (std::map<std::string, std::string>{{"GAL1", GalData("next")}}));
        EXPECT_EQ(Get(m_server.Url("/photos/aa/galdata.js")).status, 404)
            << "the next gallery is not served under the removed one's alias";
        EXPECT_EQ(RemoveGalleryAsBrowser(m_server, "GAL1", cookies).status, 302);
    }
}

TEST_F(UploadIdentityServerTest, CollidingNameTokensNeverShareAStoreNorAnAnswer) {
    // Two tokens whose 64-bit FNV-1a hashes are equal.
    const std::string package = SampleGalleryPackage("tokenx", 3000);
    const std::string sameSize = SampleGalleryPackage("tokeny", 3000);
    ASSERT_EQ(package.size(), sameSize.size());
    const CPublisher x(m_server, "399197d2bcfb3138", package, "");
    const CPublisher y(m_server, "67956696c28a01de", sameSize, "");

    ASSERT_EQ(x.Init(), "OK0");
    ASSERT_EQ(x.Put(0), "OK");
    ASSERT_EQ(y.Init(), "OK0");
    EXPECT_EQ(x.Init(), "DONE") << "the other token left these bytes alone";
    EXPECT_EQ(y.End(), "ERR03") << "the other token's installation is not this one's";
    EXPECT_EQ(y.Init(), "OK0") << "the other token's installation is not this one's";
    EXPECT_EQ(y.Put(0), "OK");
    EXPECT_EQ(y.End(), "OK");
    EXPECT_EQ(Galleries(), (std::map<std::string, std::string>{{"GAL1", GalData("tokenx")},
                                                               {"GAL2", GalData("tokeny")}}));
}

TEST_F(UploadIdentityServerTest, BytesThatAreNotThePackageSentAreNeverInstalled) {
    const std::string package = SampleGalleryPackage("digest", 3000);
    const CPublisher wrong(m_server, NameTokenOf("Digest"), package, PublishIdOf("wrong"),
                           Sha256OfText("another package"));
    ASSERT_EQ(wrong.Init(), "OK0");
    ASSERT_EQ(wrong.Put(0), "OK");
    EXPECT_EQ(wrong.End(), "ERR03");
    EXPECT_TRUE(Galleries().empty());
    EXPECT_TRUE(HiddenEntries().empty()) << "the store goes, with no work folder left";
    EXPECT_EQ(wrong.Init(), "OK0") << "the next run sends the package anew";
}

TEST_F(UploadIdentityServerTest, APackageThatCanNeverInstallIsRefusedAndItsStoreDropped) {
    struct Case {
        const char* trace;
        CPackageBytes package;
    };
    const Case cases[] = {
        {"a file, then a folder of its name",
         CPackageBytes().File("index.html", "x").File("p", "file").Folder("p\\")},
        {"a folder, then a file of its name",
         CPackageBytes().Folder("p\\").File("p\\00.jpg", "jpg").File("p", "file")},
        {"a folder named title", CPackageBytes().File("index.html", "x").Folder("title\\")},
        {"a folder named publish", CPackageBytes().File("index.html", "x").Folder("publish\\")},
    };
    int index = 0;
    for (const Case& c : cases) {
        for (const bool marked : {false, true}) {
            SCOPED_TRACE(std::string(c.trace) + (marked ? ", marked" : ", unmarked"));
            const std::string name = "Never " + std::to_string(++index);
            const CPublisher publish(m_server, NameTokenOf(name), c.package.Bytes(),
                                     marked ? PublishIdOf(name) : "");
            ASSERT_EQ(publish.Init(), "OK0");
            ASSERT_EQ(publish.Put(0), "OK");
            EXPECT_EQ(publish.End(), "ERR03");
            EXPECT_TRUE(HiddenEntries().empty()) << "store and work folder are gone";
            EXPECT_EQ(publish.End(), "ERR03");
            EXPECT_TRUE(Galleries().empty());
        }
    }
}

TEST_F(UploadIdentityServerTest, AMarkThatAPackageBringsIsNeverTakenForTheServersOwn) {
    // A package of a client without publish ids carries a file "publish" naming another publish.
    const CPublisher other(m_server, NameTokenOf("Other"), SampleGalleryPackage("other"),
                           PublishIdOf("other"));
    const std::string forged =
        PublishIdOf("other") + "\n" + Sha256OfText(SampleGalleryPackage("other")) + "\n";
    const CPublisher carrier(
        m_server, NameTokenOf("Carrier"),
        CPackageBytes().File("galdata.js", GalData("carrier")).File("publish", forged).Bytes(), "");
    ASSERT_EQ(carrier.Run(), "OK");
    EXPECT_FALSE(fs::exists(m_site.Photos() + "/GAL1/publish"));
    EXPECT_EQ(other.End(), "ERR03") << "the other publish was never installed";
    EXPECT_EQ(other.Run(), "OK");
    EXPECT_EQ(Galleries(), (std::map<std::string, std::string>{{"GAL1", GalData("carrier")},
                                                               {"GAL2", GalData("other")}}));
}

TEST_F(UploadIdentityServerTest, AGalleryInstalledByInitGetsTheAliasOfItsPublish) {
    CPublisher publish(m_server, NameTokenOf("Linked"), SampleGalleryPackage("linked"),
                       PublishIdOf("linked"));
    publish.SetAlias("linked");
    ASSERT_EQ(publish.Init(), "OK0");
    ASSERT_EQ(publish.Put(0), "OK");
    // END never came; the next run's INIT finds the package whole and installs it.
    EXPECT_EQ(publish.Init(), "DONE");
    EXPECT_EQ(fs::read_symlink(m_site.Photos() + "/linked"), "GAL1");
    EXPECT_TRUE(fs::exists(m_site.Photos() + "/GAL1/alias"));
    // A repeat with another alias leaves the gallery's own link as it is.
    publish.SetAlias("other");
    EXPECT_EQ(publish.End(), "OK");
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_site.Photos() + "/other")));
    EXPECT_EQ(Galleries().size(), 1u);
}

TEST_F(UploadIdentityServerTest, WithoutIdentityAnInitIsNeverDoneForBytesItDidNotSend) {
    // Package A of "Trip" came whole by PUT and INIT installed it; package B of the same album
    // and size (a description fixed to one of the same length) is a new upload.
    const std::string a = SampleGalleryPackage("tripaa", 3000);
    const std::string b = SampleGalleryPackage("tripbb", 3000);
    ASSERT_EQ(a.size(), b.size());
    const CPublisher first(m_server, NameTokenOf("Trip"), a, "");
    const CPublisher second(m_server, NameTokenOf("Trip"), b, "");
    ASSERT_EQ(first.Init(), "OK0");
    ASSERT_EQ(first.Put(0), "OK");
    ASSERT_EQ(first.Init(), "DONE");
    EXPECT_EQ(second.Init(), "OK0");
    EXPECT_EQ(second.Put(0), "OK");
    EXPECT_EQ(second.End(), "OK");
    EXPECT_EQ(Galleries(), (std::map<std::string, std::string>{{"GAL1", GalData("tripaa")},
                                                               {"GAL2", GalData("tripbb")}}));
    // A repeated END of the upload just installed is still answered as the first was.
    EXPECT_EQ(second.End(), "OK");
    EXPECT_EQ(Galleries().size(), 2u);
}
