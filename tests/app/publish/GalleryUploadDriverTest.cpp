// The headless driver gallery-upload: the application's upload code behind a command line.
#include <gtest/gtest.h>

#include "ProcessRun.h"
#include "RecordingHttpServer.h"
#include "UploadFixture.h"

TEST(GalleryUploadDriverTest, PrintsTheResultAndExitsZeroOnlyWhenDone) {
    struct Case {
        std::string init;
        std::string end;
        int exitCode;
        std::string firstLine;
    };
    // A run prints "done" and exits 0 when INIT answers OK0 or DONE and END answers OK. An ERR
    // reply prints "failed N: ..." and exits 1; for ERR03 and ERR01, N is 3 and 1.
    const Case cases[] = {
        {"OK0", "OK", 0, "done"},
        {"DONE", "OK", 0, "done"},
        {"OK0", "ERR03", 1, "failed 3: END answered \"ERR03\""},
        {"ERR01", "OK", 1, "failed 1: INIT answered \"ERR01\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init + " / " + c.end);
        RecordingHttpServer server([&](const RecordedRequest& request) {
            const std::string command = request.Header("X-Command");
            // Each request is answered according to its X-Command header: INIT and END with the
            // case's replies, any other command with "OK".
            return CannedReply::Ok(command == "INIT" ? c.init : command == "END" ? c.end : "OK");
        });
        UploadFixture fixture;
        fixture.WriteOptions(server.Url());
        // A package begun earlier: its INIT is answered as the server's reply says.
        fixture.RecordPackageAsBegun(server.Url());
        // The arguments are the program folder, the gallery folder, the title and the alias.
        const ProcessOutcome outcome = RunProcess(
            {GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.GalleryDir(), "Trip", "trip"});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // Only the first line of the output is compared.
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), c.firstLine);
        const std::vector<RecordedRequest> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        // The first request of every case carries the same fixed gallery-name and auth-email
        // header values.
        EXPECT_EQ(requests[0].Header("X-GalleryName"), "G5400720069007000");
        EXPECT_EQ(requests[0].Header("X-AuthEmail"), "61646D696E406578616D706C652E636F6D");
        // The alias header is checked only on runs that made exactly three requests.
        if (requests.size() == 3) {
            EXPECT_EQ(requests[2].Header("X-GalleryAlias"), "trip");
        }
    }
}

// Each failure prints a single line "failed N: reason" and exits 1. A reply in ISO-8859-1 is
// re-encoded as UTF-8 without its line break. An HTML error page becomes its status and title,
// with character references decoded. An ERR code outside the known ones gives N = 0 and quotes the
// reply. A line break in the alias is shown as a blank.
TEST(GalleryUploadDriverTest, PrintsAFailureOnOneLineWithAReadableReason) {
    struct Case {
        std::string name;
        CannedReply init;
        std::string alias;
        std::string output;
    };
    const Case cases[] = {
        {"a reply in ISO-8859-1", CannedReply::Ok("Zugriff f\xFCr G\xE4ste gesperrt\n"), "trip",
         "failed 0: INIT answered \"Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt\"\n"},
        {"a web server's error page",
         CannedReply::Status(404,
                             "<html>\n<head><title>404 Not Found</title></head>\n"
                             "<body>\n<h1>404 Not Found</h1>\n</body>\n</html>\n",
                             "Content-Type: text/html\r\n"),
         "trip", "failed 0: INIT answered HTTP status 404: \"404 Not Found\"\n"},
        {"an error page whose title holds character references",
         CannedReply::Status(404,
                             "<html><head><title>Objet non trouv&eacute;!</title></head>\n"
                             "<body><p>L'URL &laquo;u.cgi&raquo; est introuvable.</p></body>"
                             "</html>\n",
                             "", "text/html; charset=iso-8859-1"),
         "trip", "failed 0: INIT answered HTTP status 404: \"Objet non trouv\xC3\xA9!\"\n"},
        {"a code the application does not know", CannedReply::Ok("ERR42: disk quota exceeded"),
         "trip", "failed 0: INIT answered \"ERR42: disk quota exceeded\"\n"},
        {"a message with a line break", CannedReply::Ok("OK0"), "new\nline",
         "failed 0: the alias \"new line\" holds a control character\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every request gets the case's reply, whatever its command.
        RecordingHttpServer server([&](const RecordedRequest&) { return c.init; });
        UploadFixture fixture;
        fixture.WriteOptions(server.Url());
        const ProcessOutcome outcome = RunProcess(
            {GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.GalleryDir(), "Trip", c.alias});
        EXPECT_EQ(outcome.exitCode, 1);
        // The whole output must equal that one line, including its newline.
        EXPECT_EQ(outcome.output, c.output);
    }
}

TEST(GalleryUploadDriverTest, RefusesAWrongCommandLine) {
    UploadFixture fixture;
    // Too few arguments give exit code 2.
    EXPECT_EQ(RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder()}).exitCode, 2);
    // A gallery folder that does not exist also gives exit code 2; the alias argument is left out
    // here.
    EXPECT_EQ(
        RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.Folder() / "missing", "Trip"})
            .exitCode,
        2);
}
