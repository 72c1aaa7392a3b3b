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
            return CannedReply::Ok(command == "INIT" ? c.init : command == "END" ? c.end : "OK");
        });
        UploadFixture fixture;
        fixture.WriteOptions(server.Url());
        // A package begun earlier: its INIT is answered as the server's reply says.
        fixture.RecordPackageAsBegun(server.Url());
        const ProcessOutcome outcome = RunProcess(
            {GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.GalleryDir(), "Trip", "trip"});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), c.firstLine);
        const std::vector<RecordedRequest> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].Header("X-GalleryName"), "G5400720069007000");
        EXPECT_EQ(requests[0].Header("X-AuthEmail"), "61646D696E406578616D706C652E636F6D");
        if (requests.size() == 3) {
            EXPECT_EQ(requests[2].Header("X-GalleryAlias"), "trip");
        }
    }
}

TEST(GalleryUploadDriverTest, RefusesAWrongCommandLine) {
    UploadFixture fixture;
    EXPECT_EQ(RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder()}).exitCode, 2);
    EXPECT_EQ(
        RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.Folder() / "missing", "Trip"})
            .exitCode,
        2);
}
