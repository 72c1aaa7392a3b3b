// The staged help: every topic page is there, every link between the pages leads to a page that
// exists, and the license page holds the shipped license text word for word.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The folder path ends in '/', so topic and link names can be appended to it directly.
const std::string kHelpFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/help/";

// Every page listed here must exist, and some page must link to it, index.html included.
const char* const kTopics[] = {"index.html",     "overview.html", "license.html", "using.html",
                               "templates.html", "website.html",  "contact.html"};

// The values of every href and src attribute of a page.
std::vector<std::string> Links(const std::string& page) {
    // Only double-quoted href and src values are captured, and single-quoted attributes are not
    // seen.
    static const std::regex kAttribute(R"re((?:href|src)="([^"]*)")re");
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), kAttribute);
         it != std::sregex_iterator(); ++it) {
        links.push_back((*it)[1].str());
    }
    return links;
}

// &amp; is decoded last, so one level of escaping is undone. "&amp;lt;" becomes "&lt;", not "<",
// because the &lt; pass runs before any "&" is made.
std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), character);
    }
    return text;
}

// Paragraphs with their white space collapsed.
std::string Collapse(const std::string& text) {
    // Each run of white space, newlines included, becomes one space. A leading or trailing run is
    // kept as a single space rather than removed.
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

}  // namespace

TEST(HelpPages, EveryTopicIsThereWithTheStyleSheet) {
    for (const char* topic : kTopics) {
        SCOPED_TRACE(topic);
        ASSERT_TRUE(fs::is_regular_file(kHelpFolder + topic));
        const std::string page = ReadWholeFile(kHelpFolder + topic);
        // rfind with start position 0 only looks at offset 0, so this tests that the page begins
        // with the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(page.find("<title>"), std::string::npos);
        EXPECT_NE(page.find("href=\"style.css\""), std::string::npos);
    }
    EXPECT_TRUE(fs::is_regular_file(kHelpFolder + "style.css"));
}

TEST(HelpPages, LinksBetweenThePagesResolveAndEveryTopicIsReachable) {
    std::set<std::string> linkedTopics;
    for (const char* topic : kTopics) {
        SCOPED_TRACE(topic);
        for (std::string link : Links(ReadWholeFile(kHelpFolder + topic))) {
            // Links to the web and mail links are left out, because only links between the help
            // pages are checked.
            if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 ||
                link.rfind("mailto:", 0) == 0) {
                continue;
            }
            EXPECT_EQ(link.find("://"), std::string::npos) << link;
            // The fragment is cut off. A same-page link such as "#top" becomes empty and is
            // skipped.
            link = link.substr(0, link.find('#'));
            if (link.empty()) continue;
            // A link without '/' can only name a file directly in the help folder.
            EXPECT_EQ(link.find('/'), std::string::npos) << "outside the help folder: " << link;
            EXPECT_TRUE(fs::is_regular_file(kHelpFolder + link)) << link;
            linkedTopics.insert(link);
        }
    }
    // Counting is done over links from all pages, so a topic can be linked from any page.
    for (const char* topic : kTopics) EXPECT_EQ(linkedTopics.count(topic), 1u) << topic;
}

TEST(HelpPages, TheLicensePageHoldsTheShippedLicense) {
    const std::string page = ReadWholeFile(kHelpFolder + "license.html");
    // The block runs from the license div to the first </div> after it, so a div nested inside
    // would cut the block short.
    const size_t start = page.find("<div class=\"license\">");
    const size_t end = page.find("</div>", start);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> shown;
    const std::string block = page.substr(start, end - start);
    // [\s\S]*? spans newlines, which '.' would not match. It stops at the nearest </p>.
    static const std::regex kParagraph(R"(<p>([\s\S]*?)</p>)");
    for (auto it = std::sregex_iterator(block.begin(), block.end(), kParagraph);
         it != std::sregex_iterator(); ++it) {
        // Inline tags are removed before the entities are decoded, so an escaped "&lt;b&gt;" stays
        // as literal text.
        const std::string text = std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "");
        // The shown paragraphs are not trimmed, unlike the shipped ones below. So text inside each
        // <p> must not begin or end with white space.
        shown.push_back(Collapse(Unescape(text)));
    }

    const std::string license =
        ReadWholeFile(std::string(ALBAVISTA_SOURCE_DIR) + "/setup/res/license.txt");
    std::vector<std::string> shipped;
    // A blank line may hold spaces or tabs and may end in CR LF, so license files with either line
    // ending split the same way.
    static const std::regex kBlankLine(R"(\r?\n[ \t]*\r?\n)");
    for (auto it = std::sregex_token_iterator(license.begin(), license.end(), kBlankLine, -1);
         it != std::sregex_token_iterator(); ++it) {
        const std::string paragraph = Collapse(it->str());
        if (paragraph.find_first_not_of(' ') != std::string::npos) {
            // Paragraphs that are only white space are dropped, and the leading space left by
            // Collapse is removed.
            shipped.push_back(paragraph.substr(paragraph.find_first_not_of(' ')));
        }
    }
    for (std::string& paragraph : shipped) {
        while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
    }
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shown, shipped);
}
