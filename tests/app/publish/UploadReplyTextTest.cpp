// A server's reply as a failure message quotes it: readable, valid UTF-8, one short line.
#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <vector>

#include "ReplyCharset.h"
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

/// A page whose text `tail` begins so far in that the first kMaxReadReplyBytes of it end after
/// `kept` bytes of the tail.
std::string PageWithTextAtTheReadLimit(const std::string& tail, size_t kept) {
    // The "<p>" head makes the body read as a page. The filler is kMaxReadReplyBytes minus the
    // head minus `kept`, so the read limit falls `kept` bytes into `tail`. For example, with tail
    // "caf&eacute;" and kept 7, the read part ends at "caf&eac". The subtraction is unsigned, so
    // `kept` plus the three head bytes must not exceed kMaxReadReplyBytes.
    const std::string head = "<p>";
    return head + std::string(kMaxReadReplyBytes - head.size() - kept, ' ') + tail + "</p>";
}

/// A reply and the line it reads as; `contentType`, the reply's Content-Type, names its charset.
struct ReadableCase {
    std::string name;
    std::string body;
    std::string text;
    // Left empty by the cases that name no charset, so CharsetOfContentType receives an empty
    // header, as for a reply without Content-Type.
    std::string contentType = "";
};

/// Each case reads as its line: valid UTF-8, without a line break.
void ExpectEachReadable(std::span<const ReadableCase> cases) {
    for (const ReadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Header parsing and body decoding are tested together: the Content-Type is reduced to a
        // charset first, and the body is then read in that charset.
        const std::string text = ReadableReplyText(c.body, CharsetOfContentType(c.contentType));
        EXPECT_EQ(text, c.text);
        // These two checks do not depend on the expected text, so a wrong expectation cannot hide
        // invalid UTF-8 or a line break in the output.
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

}  // namespace

TEST(UploadReplyText, MakesOneShortReadableLineOfAnyReply) {
    // 250 bytes of one character, so the expected text is cut at kMaxQuotedReplyCharacters and
    // marked with "..."; this holds only while that limit is below 250.
    const std::string longLine(250, 'x');
    // Each appended piece is two bytes, so the expected cut lies at 2 * kMaxQuotedReplyCharacters
    // bytes. The limit counts characters, not bytes, and a two-byte sequence is never split.
    const std::string longUmlauts = [] {
        std::string text;
        for (int i = 0; i < 250; ++i) text += "\xC3\xA4";
        return text;
    }();
    // Plain replies are trimmed, and runs of blanks and tabs collapse to one space. A NUL becomes
    // a space, and only the first non-empty line is kept, with "..." when more text follows. Pages
    // yield their title, or else their first text line, with tags, comments, scripts and styles
    // dropped. A lone "<" or "&" in plain text stays as it is.
    const ReadableCase cases[] = {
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
        {"unknown entity and bare ampersand", "<p>&nosuch; a & b &#;</p>", "&nosuch; a & b &#;"},
        {"unfinished tag", "<p>Gone<a href=", "Gone"},
        {"byte-order mark", "\xEF\xBB\xBF<p>Gone</p>", "Gone"},
    };
    ExpectEachReadable(cases);
}

// Status 200 and status 0 give only the quoted text. Any other status is prefixed with "HTTP
// status N: ". For example, 404 with the lighttpd page gives HTTP status 404: "404 Not Found". An
// empty body still gives the quote marks.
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

// References are decoded only in pages and only once, so "&amp;amp;" gives "&amp;". Of a name, the
// longest listed prefix is decoded: in "&notit;" that is "&not", and "it;" stays as text. Some
// names decode without their semicolon, names are case-sensitive, and unknown names stay as
// written. The last cases put the read limit inside a reference or a two-byte character. The cut
// reference stays raw, and the cut byte is dropped. The "&eacute;" appended after the limit must
// not appear at all.
TEST(UploadReplyText, DecodesCharacterReferencesAsABrowserDoes) {
    const ReadableCase cases[] = {
        {"named in a title", "<html><title>Objet non trouv&eacute;!</title></html>",
         "Objet non trouv\xC3\xA9!"},
        {"guillemets", "<p>&laquo;u.cgi&raquo; refused</p>", "\xC2\xABu.cgi\xC2\xBB refused"},
        {"ellipsis", "<p>Please wait&hellip;</p>", "Please wait\xE2\x80\xA6"},
        {"copyright", "<p>&copy; 2024</p>", "\xC2\xA9 2024"},
        {"names only HTML5 lists",
         "<p>&check; &rightarrow; &bigstar; &NotNestedGreaterGreater;</p>",
         "\xE2\x9C\x93 \xE2\x86\x92 \xE2\x98\x85 \xE2\xAA\xA2\xCC\xB8"},
        {"an older name without its semicolon", "<p>caf&eacute au lait &amp co</p>",
         "caf\xC3\xA9 au lait & co"},
        {"the longest listed name wins", "<p>&notit; &notin;</p>", "\xC2\xACit; \xE2\x88\x89"},
        {"an unknown name stays", "<p>&nosuchname; &Eacutes;</p>", "&nosuchname; \xC3\x89s;"},
        {"a name with the wrong case stays", "<p>&EACUTE;</p>", "&EACUTE;"},
        {"decimal and hexadecimal", "<p>&#8364; &#x20AC; &#X20ac; &#233 &#xe9</p>",
         "\xE2\x82\xAC \xE2\x82\xAC \xE2\x82\xAC \xC3\xA9 \xC3\xA9"},
        {"0x80 to 0x9F as windows-1252", "<p>&#128;&#150;&#x9F;</p>",
         "\xE2\x82\xAC\xE2\x80\x93\xC5\xB8"},
        {"numbers that are no character", "<p>&#0;&#xD800;&#x110000;&#99999999999999999999;</p>",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"no digits", "<p>&#; &#x; &# x</p>", "&#; &#x; &# x"},
        {"decoded once", "<p>&amp;eacute; &amp;amp;</p>", "&eacute; &amp;"},
        {"in plain text left alone", "Objet non trouv&eacute;", "Objet non trouv&eacute;"},
        {"a reference cut where reading stops",
         PageWithTextAtTheReadLimit("caf&eacute;", 7) + "&eacute;", "caf&eac"},
        {"a character cut where reading stops",
         PageWithTextAtTheReadLimit("caf\xC3\xA9", 4) + "&eacute;", "caf"},
        {"text after the read part is not read",
         std::string(kMaxReadReplyBytes, '\n') + "Out of reach", ""},
    };
    ExpectEachReadable(cases);
}

// A named charset wins even over bytes that are valid UTF-8, as the ISO-8859-1 case shows. The
// parameter name matches in any case, may be quoted and may be followed by other parameters. With
// no charset or an unknown one, valid UTF-8 sequences are kept and other bytes are read as
// Latin-1, each on its own, as "none named" shows. With UTF-8 named, a bad byte is replaced
// instead.
TEST(UploadReplyText, ReadsAReplyInTheCharsetItNames) {
    const std::string html = "text/html; charset=";
    const ReadableCase cases[] = {
        {"ISO-8859-1", "<title>Acc\xE8s refus\xE9</title>", "Acc\xC3\xA8s refus\xC3\xA9",
         html + "iso-8859-1"},
        {"ISO-8859-1 that would be valid UTF-8", "caf\xC3\xA9", "caf\xC3\x83\xC2\xA9",
         html + "ISO-8859-1"},
        {"windows-1252", "\x80 5 \x96 Quota", "\xE2\x82\xAC 5 \xE2\x80\x93 Quota",
         html + "windows-1252"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "text/plain;Charset=\"koi8-r\"; format=flowed"},
        {"UTF-16LE", std::string("E\0r\0r\0", 6), "Err", html + "utf-16le"},
        {"UTF-8 with a byte that is not", "caf\xE9 ok", "caf\xEF\xBF\xBD ok", html + "utf-8"},
        {"references and bytes of the charset", "<title>&eacute;t\xE9</title>", "\xC3\xA9t\xC3\xA9",
         html + "iso-8859-1"},
        // No charset, or one iconv does not know: UTF-8, else Latin-1.
        {"none named", "caf\xE9 caf\xC3\xA9", "caf\xC3\xA9 caf\xC3\xA9", "text/html"},
        {"an unknown charset", "caf\xE9", "caf\xC3\xA9", html + "x-no-such-charset"},
        {"no header", "caf\xE9", "caf\xC3\xA9", ""},
    };
    ExpectEachReadable(cases);
}

TEST(UploadReplyText, AHostileReplyIsDescribedInTimeThatItsLengthDoesNotDrive) {
    // Two megabytes of each shape that makes a scan from every mark to the end take seconds to
    // minutes, on a page (where tags and references are read) and in plain text: a bound far
    // above what a linear reading takes.
    constexpr auto kBound = std::chrono::seconds(5);
    // Each body grows until it first reaches kBytes, so it may run up to one piece longer.
    constexpr size_t kBytes = 2 * 1024 * 1024;
    const auto repeated = [](const std::string& piece) {
        std::string text;
        while (text.size() < kBytes) text += piece;
        return text;
    };
    // Each shape opens a reference, tag, comment, script or line end that a scan may follow to the
    // end of the body. One shape puts a non-UTF-8 byte before each "&" so charset fallback and
    // reference reading meet.
    const std::string shapes[] = {"&",     "&#",       "&#x1", "&eacute", "&CounterClockwise",
                                  "\xE9&", "<",        "<a",   "<title",  "<title>",
                                  "<!--",  "<script>", "\r\n"};
    std::vector<std::string> cases;
    for (const std::string& shape : shapes) {
        // The same shape is tried after a page start, where tags and references are parsed, and as
        // plain text, where they are not: 13 shapes give 26 bodies.
        cases.push_back("<html><body>" + repeated(shape));
        cases.push_back(repeated(shape));
    }
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.substr(0, 20));
        const auto start = std::chrono::steady_clock::now();
        // Status 500 sends the body through the whole DescribeReply path, including the "HTTP
        // status" prefix.
        const std::string described = DescribeReply(500, body);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
        // Even a body cut off at the read limit must give valid UTF-8.
        EXPECT_TRUE(IsValidUtf8(described));
    }
}
