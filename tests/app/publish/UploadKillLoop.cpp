// The kill loop: real client runs against u.cgi behind lighttpd while a killer thread SIGKILLs
// u.cgi at a random moment; removals run u.cgi by hand and are killed the same way.
#include "UploadKillLoop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "InstalledGallery.h"
#include "LighttpdSite.h"
#include "UploadFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Sends SIGKILL to every process that runs the program file `program` now; how many got it.
int KillProcessesOf(const fs::path& program) {
    // Only entries of /proc whose names are all digits are processes. Each one's exe link is
    // compared with `program`, so the caller must pass a canonical path. An entry whose link
    // cannot be read, for example because the process has already ended, sets `error` and is
    // skipped rather than throwing. The count includes only kill calls that succeeded.
    int killed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (error || exe != program) continue;
        if (::kill(std::stoi(name), SIGKILL) == 0) ++killed;
    }
    return killed;
}

/// Kills every running u.cgi once `delay` has passed, unless it is finished first.
class CDelayedKiller {
public:
    // The thread starts at once and waits up to `delay` for m_finished. If Finish sets the flag
    // first, the predicate is true and nothing is killed. The kill runs while m_mutex is held, so
    // a Finish that comes during it blocks until the kill is over. It then reads m_kills after the
    // join.
    CDelayedKiller(fs::path program, Clock::duration delay)
        : m_thread([this, program = std::move(program), delay] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_cv.wait_for(lock, delay, [this] { return m_finished; })) return;
              m_kills = KillProcessesOf(program);
          }) {}
    // Calling Finish here after an explicit Finish only returns m_kills again, because the thread
    // is no longer joinable.
    ~CDelayedKiller() { Finish(); }
    /// Stops waiting; how many processes were killed.
    int Finish() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return m_kills;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_finished = false;
    int m_kills = 0;
    // The thread is declared last because members are built in declaration order. The mutex,
    // condition variable and counters that its lambda uses already exist when it starts.
    std::thread m_thread;
};

/// u.cgi run by hand in the site's cgi-bin folder, as a web server runs it, with `body` on its
/// standard input; killed after `killAfter` unless it ended before. Its whole output.
std::string RunCgi(const LighttpdSite& site, const std::vector<std::string>& variables,
                   const std::string& body, std::optional<Clock::duration> killAfter,
                   bool& killed) {
    // The body is written to a file and opened as the child's standard input. `envp` points into
    // the strings of `variables`, so those must stay alive until execve.
    killed = false;
    const std::string bodyPath = site.Site() + "/request-body";
    WriteWholeFile(bodyPath, body);
    const std::string cgiBin = site.Site() + "/cgi-bin";
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char program[] = "./u.cgi";
    char* argv[] = {program, nullptr};
    int output[2];
    // Both pipe ends and the input are close-on-exec. The copies that dup2 puts on descriptors 0
    // and 1 lose that flag, so u.cgi keeps only its standard input and output.
    if (::pipe2(output, O_CLOEXEC) != 0) return "";
    const int input = ::open(bodyPath.c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cgiBin.c_str()) != 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            ::dup2(output[1], STDOUT_FILENO) < 0)
            ::_exit(127);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(input);
    // The parent has already closed its write end, so the read loop below reaches end of file once
    // the child's copy is gone. A failed fork still closes the read end and yields "".
    if (pid < 0) {
        ::close(output[0]);
        return "";
    }
    // After the sleep, a WNOHANG result of 0 means u.cgi is still running: it gets SIGKILL. What
    // it wrote is read below, and the blocking waitpid reaps it. Any other result means it has
    // ended and been reaped already, so only its output is read and the second waitpid is skipped.
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            killed = ::kill(pid, SIGKILL) == 0;
        } else {
            // Ended already and reaped: only its output is left to read.
            char buffer[4096];
            std::string text;
            ssize_t got;
            while ((got = ::read(output[0], buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<size_t>(got));
            ::close(output[0]);
            return text;
        }
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    ::close(output[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

// The CGI environment that every hand-run request shares; each caller appends its method and its
// own variables.
std::vector<std::string> BaseVariables() {
    return {"GATEWAY_INTERFACE=CGI/1.1", "SERVER_PROTOCOL=HTTP/1.1", "REMOTE_ADDR=127.0.0.1",
            "SCRIPT_NAME=/cgi-bin/u.cgi"};
}

/// The cookies of a login of the example account ("name=value; ..."), or "" when it failed.
std::string LogIn(const LighttpdSite& site) {
    // The login body is URL-encoded, so the '@' of the e-mail is sent as %40.
    std::string email = ALBAVISTA_EXAMPLE_EMAIL;
    email.replace(email.find('@'), 1, "%40");
    const std::string body =
        "email=" + email + "&password=" + ALBAVISTA_EXAMPLE_PASSWORD + "&op=login";
    std::vector<std::string> variables = BaseVariables();
    variables.push_back("REQUEST_METHOD=POST");
    variables.push_back("CONTENT_TYPE=application/x-www-form-urlencoded");
    variables.push_back("CONTENT_LENGTH=" + std::to_string(body.size()));
    bool killed = false;
    const std::string reply = RunCgi(site, variables, body, std::nullopt, killed);
    std::string cookies;
    std::istringstream lines(reply);
    // Reading stops at the first empty line, the end of the reply headers. Each Set-Cookie line
    // gives the text from after its 12-character prefix up to its first ';'. For example, the
    // lines "Set-Cookie: a=1; Path=/" and "Set-Cookie: b=2" give "a=1; b=2".
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.rfind("Set-Cookie: ", 0) != 0) continue;
        const std::string cookie = line.substr(12, line.find(';') - 12);
        cookies += (cookies.empty() ? "" : "; ") + cookie;
    }
    return cookies;
}

/// Requests the removal of `dir`, killed after `killAfter` when given; whether it was killed.
bool Remove(const LighttpdSite& site, const std::string& cookies, const std::string& dir,
            std::optional<Clock::duration> killAfter) {
    std::vector<std::string> variables = BaseVariables();
    variables.push_back("REQUEST_METHOD=GET");
    // The folder name goes into the query string as it is; the names come from Galleries and start
    // with "GAL".
    variables.push_back("QUERY_STRING=dir=" + dir + "&op=remove");
    variables.push_back("HTTP_COOKIE=" + cookies);
    bool killed = false;
    (void)RunCgi(site, variables, "", killAfter, killed);
    return killed;
}

/// The galdata.js of upload `index`: all of one size.
std::string GalData(int index) {
    // "%05d" pads the index to five digits, so every galdata.js has the same length; index 7 gives
    // upload: "00007". Each upload's text is different, so the text identifies the upload through
    // uploadOf.
    char text[64];
    std::snprintf(text, sizeof text, "var gallery = {upload: \"%05d\"};", index);
    return text;
}

/// The alias that upload `index` asks for.
std::string AliasOf(int index) {
    return "upload-" + std::to_string(index);
}

/// The real gallery folders (not links) of the site, with their galdata.js.
std::map<std::string, std::string> Galleries(const LighttpdSite& site) {
    std::map<std::string, std::string> galleries;
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        const std::string name = entry.path().filename().string();
        // Alias links are skipped, as is anything that is not a directory whose name starts with
        // "GAL". Each folder name maps to its galdata.js text.
        if (name.rfind("GAL", 0) != 0 || entry.is_symlink() || !entry.is_directory()) continue;
        galleries[name] = ReadWholeFile(entry.path().string() + "/galdata.js");
    }
    return galleries;
}

}  // namespace

std::string KillLoopFigures::Summary() const {
    std::ostringstream text;
    text << "uploads " << uploads << ", client runs " << runs << ", u.cgi kills " << kills
         << ", removals " << removals << ", duplicates " << duplicates << ", partial galleries "
         << partial << ", without their alias " << unlinked << ", missing " << missing
         << ", failed uploads " << failedUploads << ", " << seconds << " s (seed " << seed << ")";
    return text.str();
}

KillLoopFigures RunUploadKillLoop(const KillLoopSettings& settings) {
    KillLoopFigures figures;
    // A settings seed of 0 means a random seed. It is stored in the figures so that Summary prints
    // it and a failing loop can be run again with the same seed.
    figures.seed = settings.seed != 0 ? settings.seed : std::random_device()();
    std::mt19937 random(figures.seed);
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + settings.timeLimit;

    LighttpdSite site;
    // The path is made canonical so it matches the exe link targets that KillProcessesOf reads
    // from /proc.
    const fs::path program = fs::canonical(site.Site() + "/cgi-bin/u.cgi");
    std::vector<std::unique_ptr<UploadFixture>> fixtures;
    std::map<std::string, int> uploadOf;  // galdata.js -> upload
    std::vector<bool> removed;
    // How long a client run takes, so the kills spread over all of it.
    double runMicroseconds = 50000;

    for (int index = 0; index < settings.uploads && Clock::now() < deadline; ++index) {
        auto fixture = std::make_unique<UploadFixture>();
        WriteWholeFile(fixture->GalleryDir() + "galdata.js", GalData(index));
        // Thirty pictures of 8000 bytes each, filled with the letter ('a' + index + picture) % 26;
        // upload 3, picture 1 is all 'e'. Contents differ between uploads, but every package has
        // the same file sizes.
        for (int picture = 1; picture <= 30; ++picture) {
            WriteWholeFile(fixture->GalleryDir() + "p/" + std::to_string(picture) + ".jpg",
                           std::string(8000, static_cast<char>('a' + (index + picture) % 26)));
        }
        fixture->WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL,
                              ALBAVISTA_EXAMPLE_PASSWORD);
        uploadOf[GalData(index)] = index;
        removed.push_back(false);

        bool done = false;
        for (int run = 0; run < settings.maxRunsPerUpload && !done; ++run) {
            // The first run is always under fire; a third of the retries too.
            const bool fire = run == 0 || std::uniform_int_distribution<int>(0, 2)(random) == 0;
            // The delay is drawn from 0 to 1.2 times the average run length. A delay longer than
            // the run kills nothing, because Finish stops the killer once Run returns.
            const auto delay = std::chrono::microseconds(static_cast<int64_t>(
                std::uniform_real_distribution<double>(0, runMicroseconds * 1.2)(random)));
            RecordingObserver observer;
            // With 4 albums, upload 5 goes to "Album 1".
            observer.albumName = "Album " + std::to_string(index % settings.albums);
            observer.alias = AliasOf(index);
            const Clock::time_point began = Clock::now();
            std::optional<CDelayedKiller> killer;
            if (fire) killer.emplace(program, delay);
            const UploadResult result = fixture->Run(observer);
            // Finish joins the killer before the figures are counted. One run can add more than
            // one kill when several u.cgi processes are running.
            const int kills = killer ? killer->Finish() : 0;
            figures.kills += kills;
            ++figures.runs;
            done = result.done;
            // Only done runs without a kill update the average, with weight 0.2: 50000 µs and a
            // run of 100000 µs give 60000 µs.
            if (done && kills == 0) {
                const double took =
                    std::chrono::duration<double, std::micro>(Clock::now() - began).count();
                runMicroseconds = runMicroseconds * 0.8 + took * 0.2;
            }
        }
        site.WaitUntilCgiProgramsEnded();
        if (!done) {
            ++figures.failedUploads;
            figures.problems += " upload " + std::to_string(index) + " never done;";
            // The fixture of an upload that was never done is dropped, but its uploadOf entry
            // stays. Any gallery it left behind still maps to an index, yet it finds no source and
            // counts as partial.
            continue;
        }
        ++figures.uploads;
        fixtures.push_back(std::move(fixture));

        // With removalEvery 4, a removal follows uploads 3, 7, 11 and so on.
        if (settings.removalEvery > 0 &&
            index % settings.removalEvery == settings.removalEvery - 1) {
            const std::map<std::string, std::string> galleries = Galleries(site);
            auto victim = galleries.begin();
            std::advance(victim,
                         std::uniform_int_distribution<size_t>(0, galleries.size() - 1)(random));
            // A failed login is noted in the problems, and the removal is still requested with
            // empty cookies.
            const std::string cookies = LogIn(site);
            if (cookies.empty()) figures.problems += " no login;";
            const auto delay =
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random));
            // The first removal request is killed after 0 to 8000 µs. It counts as a kill only
            // when u.cgi was still running then.
            if (Remove(site, cookies, victim->first, delay)) ++figures.kills;
            // Up to 10 further requests, none of them killed, while the folder still exists.
            for (int retry = 0; retry < 10 && fs::exists(site.Photos() + victim->first); ++retry)
                (void)Remove(site, cookies, victim->first, std::nullopt);
            const auto found = uploadOf.find(victim->second);
            // The victim's upload is marked removed through its galdata.js. If the folder survives
            // every retry, the final check reports that upload as still there after removal.
            if (found != uploadOf.end()) removed[static_cast<size_t>(found->second)] = true;
            ++figures.removals;
        }
    }

    // Every gallery is one upload's folder byte for byte, and every upload is on the site once
    // unless it was removed.
    std::map<int, int> copies;
    for (const auto& [folder, galdata] : Galleries(site)) {
        const auto found = uploadOf.find(galdata);
        // A galdata.js that matches no upload's text marks the folder as partial.
        if (found == uploadOf.end()) {
            ++figures.partial;
            figures.problems += " " + folder + " is no upload's;";
            continue;
        }
        ++copies[found->second];
        // Whichever request installed it (END, or an INIT of a later run), it has its alias.
        const std::string link = site.Photos() + AliasOf(found->second);
        std::error_code error;
        if (!fs::is_symlink(link) ||
            fs::canonical(link, error) != fs::canonical(site.Photos() + folder, error)) {
            ++figures.unlinked;
            figures.problems += " " + folder + " has no link " + AliasOf(found->second) + ";";
        }
        const UploadFixture* source = nullptr;
        // The source is found by its galdata.js text; each index's text is unique.
        for (const auto& fixture : fixtures) {
            if (ReadWholeFile(fixture->GalleryDir() + "galdata.js") == galdata)
                source = fixture.get();
        }
        const std::string differences =
            source ? InstalledDifferences(site.Photos() + folder, source->GalleryDir())
                   : "no source";
        if (!differences.empty()) {
            ++figures.partial;
            figures.problems += " " + folder + ":" + differences + ";";
        }
    }
    for (const auto& fixture : fixtures) {
        // operator[] finds an entry here, since every kept fixture's text was added to uploadOf
        // when it was built.
        const int index = uploadOf[ReadWholeFile(fixture->GalleryDir() + "galdata.js")];
        const int count = copies[index];
        if (count > 1) {
            // Every copy beyond the first is one duplicate: three copies add 2.
            figures.duplicates += count - 1;
            figures.problems += " upload " + std::to_string(index) + " installed " +
                                std::to_string(count) + " times;";
        }
        // A removed upload must have no copy and a kept one at least one copy; a mismatch either
        // way counts as missing.
        if ((count == 0) != removed[static_cast<size_t>(index)]) {
            ++figures.missing;
            figures.problems += " upload " + std::to_string(index) +
                                (count == 0 ? " not on the site;" : " still there after removal;");
        }
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figures;
}
