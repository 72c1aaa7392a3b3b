// A server's reply as a failure message quotes it: readable, valid UTF-8, one short line.
#include <gtest/gtest.h>

#include "UploadReplyText.h"
#include "Utf16.h"

namespace {

// The page lighttpd answers for a path it does not serve.
constexpr const char* kLighttpdNotFound =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
    "         \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
    " <head>\n"
    "  <title>404 Not Found</title>\n"
    " </head>\n"
    " <body>\n"
    "  <h1>404 Not Found</h1>\n"
    " </body>\n"
    "</html>\n";

}  // namespace

TEST(UploadReplyText, MakesOneShortReadableLineOfAnyReply) {
    const std::string longLine(250, 'x');
    const std::string longUmlauts = [] {
        std::string text;
        for (int i = 0; i < 250; ++i) text += "\xC3\xA4";
        return text;
    }();
    struct Case {
        std::string name;
        std::string body;
        std::string text;
    };
    const Case cases[] = {
        // The protocol's own replies stay as they came.
        {"resume", "OK5", "OK5"},
        {"done", "DONE", "DONE"},
        {"error", "ERR03", "ERR03"},
        {"empty", "", ""},
        {"blank", " \r\n\t", ""},
        {"line break after", "OK\n", "OK"},
        {"bytes after a NUL", std::string("OK\0junk", 7), "OK junk"},
        {"ISO-8859-1 line", "Zugriff f\xFCr G\xE4ste gesperrt\n",
         "Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt"},
        {"UTF-8 kept", "Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt \xE2\x82\xAC",
         "Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt \xE2\x82\xAC"},
        {"first of many lines", "\n\nInternal error\n  in   step 3\nat line 7\n",
         "Internal error..."},
        {"tabs and runs of blanks", "  a\t\tb   c  ", "a b c"},
        {"long line", longLine, longLine.substr(0, kMaxQuotedReplyCharacters) + "..."},
        {"long line cut between characters", longUmlauts,
         longUmlauts.substr(0, 2 * kMaxQuotedReplyCharacters) + "..."},
        {"plain text with a less-than sign", "a < b & c", "a < b & c"},
        // Web pages: the title, else the first line of text; never markup.
        {"lighttpd's 404 page", kLighttpdNotFound, "404 Not Found"},
        {"title with entities and line breaks",
         "<html><head><title>\n  Fehler &amp; Co &lt;1&gt; &quot;x&quot; &#233;&#xE9;\n"
         "</title></head></html>",
         "Fehler & Co <1> \"x\" \xC3\xA9\xC3\xA9"},
        {"no title", "<html><body><h1>Service <b>Unavailable</b></h1><p>Try later.</p></body>",
         "Service Unavailable..."},
        {"empty title", "<html><title> </title><body><p>Forbidden</p></body></html>", "Forbidden"},
        {"comments, scripts and styles",
         "<!DOCTYPE html><!-- <p>not this</p> --><script>var a = '<p>';</script>"
         "<style>p { color: red; }</style><div>Bad Gateway</div>",
         "Bad Gateway"},
        {"cells apart", "<table><tr><td>Code</td><td>17</td></tr></table>", "Code 17"},
        {"markup after text", "Warning: oops\n<html><body>page</body></html>", "Warning: oops..."},
        {"Latin-1 page", "<html><title>Zugriff verweigert f\xFCr G\xE4ste</title></html>",
         "Zugriff verweigert f\xC3\xBCr G\xC3\xA4ste"},
        {"unknown entity and bare ampersand", "<p>&copy; a & b &#;</p>", "&copy; a & b &#;"},
        {"unfinished tag", "<p>Gone<a href=", "Gone"},
        {"byte-order mark", "\xEF\xBB\xBF<p>Gone</p>", "Gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = ReadableReplyText(c.body);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST(UploadReplyText, NamesTheStatusWhenItIsNotOk) {
    struct Case {
        int status;
        std::string body;
        std::string described;
    };
    const Case cases[] = {
        {200, "OK5", "\"OK5\""},
        {200, "ERR01", "\"ERR01\""},
        {0, "OK5", "\"OK5\""},
        {404, kLighttpdNotFound, "HTTP status 404: \"404 Not Found\""},
        {403, "Zugriff f\xFCr G\xE4ste gesperrt",
         "HTTP status 403: \"Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt\""},
        {500, "", "HTTP status 500: \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(DescribeReply(c.status, c.body), c.described);
    }
}
