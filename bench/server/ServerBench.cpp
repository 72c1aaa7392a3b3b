// Prints how fast u.cgi installs a 200 MB package of 2000 files next to tar -xf of the same tree,
// how many of N concurrent uploads complete and how long they take next to N concurrent cp + tar
// -xf, how long an access check takes for a listed and an unlisted e-mail, and how long CreateIndex
// takes with 1000 galleries next to ls -l of the same folder.
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileDigest.h"
#include "FileUtils.h"
#include "IndexPage.h"
#include "PayloadArchiveWriter.h"
#include "SiteConfig.h"
#include "UploadKillLoop.h"
#include "UploadStore.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

constexpr int kFiles = 2000;
// Split evenly over kFiles, this gives MakeTree 100 000 bytes per file.
constexpr size_t kTotalBytes = 200u * 1000 * 1000;
constexpr int kGalleries = 1000;
// Each install and tar timing keeps the best of this many rounds.
constexpr int kRounds = 5;
// Load test: 8 uploads of 100 files of 100 kB each, 10 MB per upload, repeated over 3 rounds.
constexpr int kConcurrentUploads = 8;
constexpr int kLoadFiles = 100;
constexpr size_t kLoadFileBytes = 100 * 1000;
constexpr int kLoadRounds = 3;

using Clock = std::chrono::steady_clock;

// A steady clock, so changes to the wall clock during a run cannot skew a timing.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a program with arguments and extra environment, in `folder`, output to `output` (or
// /dev/null), input from `input`.
int Run(const std::vector<std::string>& arguments, const std::string& folder,
        const std::vector<std::string>& environment = {}, const std::string& output = "/dev/null",
        const std::string& input = "/dev/null") {
    // The pointers refer into the caller's strings and into `variables`, which all stay alive
    // until posix_spawnp has returned.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    // The given entries come first, ahead of everything inherited from this process.
    for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdin and stdout are redirected; the child's stderr is still this program's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The directory change happens in the child only, so threads running Run at the same time
    // never change each other's working folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    // posix_spawnp looks up names such as "tar" or "sync" on PATH; the u.cgi paths are absolute.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 covers both a failed spawn and a child ended by a signal; otherwise this is the child's
    // exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Hex(const std::string& bytes) {
    return HexEncode(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A gallery-like tree: 2000 files of 100 kB in p/, w/, f/ and a/.
void MakeTree(const std::string& root) {
    const char* folders[] = {"p", "w", "f", "a"};
    // A fixed seed, so every run writes the same bytes.
    std::mt19937_64 random(7);
    std::string data(kTotalBytes / kFiles, '\0');
    for (const char* folder : folders) fs::create_directories(root + "/" + folder);
    for (int i = 0; i < kFiles; ++i) {
        // 100 000 is a multiple of 8, so every byte is overwritten. File i goes to folders[i % 4];
        // file 5 becomes w/5.jpg.
        for (size_t at = 0; at + 8 <= data.size(); at += 8) {
            const uint64_t value = random();
            std::memcpy(data.data() + at, &value, 8);
        }
        std::ofstream(root + "/" + folders[i % 4] + "/" + std::to_string(i) + ".jpg",
                      std::ios::binary)
            << data;
    }
}

std::string ExamplePassword() {
    // The environment variable takes precedence over the built-in password.
    const char* password = std::getenv("ALBAVISTA_EXAMPLE_PASSWORD");
    return password ? password : "albademo";
}

// `marked`: the END of the application, with the publish id and the package's SHA-256, which
// u.cgi checks before the gallery goes into place.
double BenchInstall(const std::string& work, const std::string& package, double& tarSeconds,
                    bool marked) {
    const std::string site = work + "/site";
    // Each call starts from a fresh copy of the website, so nothing from the previous call carries
    // over.
    fs::remove_all(site);
    fs::copy(std::string(ALBAVISTA_PROGRAM_DIR) + "/website", site, fs::copy_options::recursive);
    const std::string photos = site + "/htdocs/photos/";
    // The e-mail is the text before the first tab in the copied passwd file, which is the first
    // field of its first line.
    std::string passwd = ReadFile(site + "/conf/passwd");
    const std::string password = ExamplePassword();
    // The explicit length 10 keeps the embedded NUL bytes, giving "Bench" as two bytes per letter.
    const std::string token = Hex(std::string("B\0e\0n\0c\0h\0", 10));
    const std::string size = std::to_string(fs::file_size(package));
    // Request headers reach the CGI as HTTP_* variables; the password is sent with a "P" prefix
    // and the gallery name with a "G" prefix.
    std::vector<std::string> environment = {
        "HTTP_X_AUTHEMAIL=" + Hex(passwd.substr(0, passwd.find('\t'))),
        "HTTP_X_AUTHPASSWORD=P" + Hex(password),
        "HTTP_X_GALLERYNAME=G" + token,
        "HTTP_X_FILESIZE=" + size,
        "HTTP_X_COMMAND=END",
        "REQUEST_METHOD=GET"};
    PublishMark mark;
    if (marked) {
        // If the digest cannot be computed, value_or leaves it empty and it is still sent.
        mark = {std::string(32, '7'), Sha256OfFile(package).value_or("")};
        environment.push_back("HTTP_X_PUBLISHID=" + mark.publishId);
        environment.push_back("HTTP_X_PACKAGESHA256=" + mark.digest);
    }
    double best = 1e9;
    tarSeconds = 1e9;
    // The store is built from the same token and mark, so its paths are the ones u.cgi will read.
    const CUploadStore store(photos, token, mark);
    for (int round = 0; round < kRounds; ++round) {
        // Each round rebuilds what an upload leaves before END. The parameter file holds the token
        // and size, plus the id and digest when marked. The package becomes the data file, and the
        // old record is removed.
        std::ofstream(store.ParamPath(), std::ios::binary)
            << token << "\n"
            << size << (marked ? "\n" + mark.publishId + "\n" + mark.digest : "");
        fs::copy_file(package, store.DataPath(), fs::copy_options::overwrite_existing);
        fs::remove(store.RecordPath());
        // Flushes dirty pages from the setup so the flush does not land inside the timed run.
        Run({"sync"}, work);
        const auto start = Clock::now();
        Run({site + "/cgi-bin/u.cgi"}, site + "/cgi-bin", environment, work + "/reply");
        best = std::min(best, Seconds(start));
        const std::string reply = ReadFile(work + "/reply");
        // A reply without "OK" after the header block is printed, but its time still counts toward
        // the best.
        if (reply.find("\n\nOK") == std::string::npos)
            std::printf("u.cgi replied: %s\n", reply.c_str());
        // The next round again starts with no GAL1 folder.
        fs::remove_all(photos + "GAL1");

        fs::create_directories(work + "/untar");
        Run({"sync"}, work);
        const auto tarStart = Clock::now();
        // The peer unpacks the same tree into an empty folder that is made again each round.
        Run({"tar", "-xf", work + "/tree.tar", "-C", work + "/untar"}, work);
        tarSeconds = std::min(tarSeconds, Seconds(tarStart));
        fs::remove_all(work + "/untar");
    }
    return best;
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

// Takes a copy, so sorting leaves the caller's vector alone. For an even count the median is the
// upper middle: index 20 of 40. The vector must not be empty.
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// One upload as the application makes it, each request a u.cgi process: INIT, PUT from the
// offset INIT gave, END. True when the gallery was installed.
bool UploadThroughCgi(const std::string& site, const std::string& work, const std::string& album,
                      const std::string& package, const std::string& email) {
    std::string utf16;
    // Each byte becomes one two-byte unit with a zero high byte, so "Load3" becomes 10 bytes.
    for (const char c : album) utf16 += std::string(1, c) + '\0';
    const std::string size = std::to_string(fs::file_size(package));
    const std::vector<std::string> common = {
        "HTTP_X_AUTHEMAIL=" + Hex(email), "HTTP_X_AUTHPASSWORD=P" + Hex(ExamplePassword()),
        "HTTP_X_GALLERYNAME=G" + Hex(utf16), "REQUEST_METHOD=GET"};
    // One reply file per album, so concurrent uploads do not overwrite each other's replies.
    const std::string reply = work + "/reply-" + album;
    const auto request = [&](const std::string& command, std::vector<std::string> extra,
                             const std::string& input) {
        extra.insert(extra.end(), common.begin(), common.end());
        extra.push_back("HTTP_X_COMMAND=" + command);
        Run({site + "/cgi-bin/u.cgi"}, site + "/cgi-bin", extra, reply, input);
        const std::string text = ReadFile(reply);
        // The returned value is the reply body, the text after the first blank line.
        return text.substr(std::min(text.size(), text.find("\n\n") + 2));
    };
    const std::string init = request("INIT", {"HTTP_X_FILESIZE=" + size}, "/dev/null");
    // "DONE" means the package is already installed. Any reply other than "OK0" (start at offset
    // 0) counts as a failed upload.
    if (init == "DONE") return true;
    if (init != "OK0") return false;
    // The whole package is fed on stdin in one request; its reply is ignored, and END decides the
    // outcome.
    request("PUT", {"CONTENT_LENGTH=" + size}, package);
    return request("END", {"HTTP_X_FILESIZE=" + size, "HTTP_X_PRIVATE=0"}, "/dev/null") == "OK";
}

void BenchLoad(const std::string& work) {
    const std::string load = work + "/load";
    std::vector<std::string> packages;
    for (int upload = 0; upload < kConcurrentUploads; ++upload) {
        const std::string tree = load + "/tree" + std::to_string(upload);
        fs::create_directories(tree + "/p");
        // A different seed per upload, so the 8 packages hold different bytes.
        std::mt19937_64 random(upload + 1);
        std::string data(kLoadFileBytes, '\0');
        for (int file = 0; file < kLoadFiles; ++file) {
            for (size_t at = 0; at + 8 <= data.size(); at += 8) {
                const uint64_t value = random();
                std::memcpy(data.data() + at, &value, 8);
            }
            std::ofstream(tree + "/p/" + std::to_string(file) + ".jpg", std::ios::binary) << data;
        }
        packages.push_back(load + "/upload" + std::to_string(upload) + ".pkg");
        if (!PackFolder(tree + "/", "", packages.back()).ok()) std::printf("packing failed\n");
        // The same tree is also tarred, so the peer handles identical content.
        Run({"tar", "-cf", load + "/upload" + std::to_string(upload) + ".tar", "-C", tree, "."},
            work);
    }
    const std::string site = load + "/site";
    fs::copy(std::string(ALBAVISTA_PROGRAM_DIR) + "/website", site, fs::copy_options::recursive);
    const std::string passwd = ReadFile(site + "/conf/passwd");
    const std::string email = passwd.substr(0, passwd.find('\t'));

    std::vector<double> ours;
    std::vector<double> peer;
    // Keeps the lowest number of completed uploads over all rounds.
    int completedWorst = kConcurrentUploads;
    for (int round = 0; round < kLoadRounds; ++round) {
        std::atomic<int> completed{0};
        Run({"sync"}, work);
        auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int upload = 0; upload < kConcurrentUploads; ++upload) {
            // `upload` is captured by value because the loop variable changes; everything else is
            // shared by reference.
            threads.emplace_back([&, upload] {
                if (UploadThroughCgi(site, load, "Load" + std::to_string(upload), packages[upload],
                                     email))
                    ++completed;
            });
        }
        for (std::thread& thread : threads) thread.join();
        ours.push_back(Seconds(start));
        completedWorst = std::min(completedWorst, completed.load());
        for (const auto& entry : fs::directory_iterator(site + "/htdocs/photos")) {
            const std::string name = entry.path().filename().string();
            // Removes every installed gallery and every ".gallery." entry, so the next round's
            // INITs start from nothing.
            if (name.rfind("GAL", 0) == 0 || name.rfind(".gallery.", 0) == 0)
                fs::remove_all(entry.path());
        }

        Run({"sync"}, work);
        start = Clock::now();
        threads.clear();
        for (int upload = 0; upload < kConcurrentUploads; ++upload) {
            threads.emplace_back([&, upload] {
                // The peer stores the body as it arrives and then unpacks it, as an upload does.
                const std::string target = load + "/untar" + std::to_string(upload);
                fs::create_directories(target);
                // Copying first models storing the body before unpacking, as u.cgi's PUT then END
                // does.
                Run({"cp", load + "/upload" + std::to_string(upload) + ".tar", target + ".tar"},
                    work);
                Run({"tar", "-xf", target + ".tar", "-C", target}, work);
            });
        }
        for (std::thread& thread : threads) thread.join();
        peer.push_back(Seconds(start));
        for (int upload = 0; upload < kConcurrentUploads; ++upload) {
            fs::remove_all(load + "/untar" + std::to_string(upload));
            fs::remove(load + "/untar" + std::to_string(upload) + ".tar");
        }
    }
    const Spread our = SpreadOf(ours);
    const Spread their = SpreadOf(peer);
    std::printf(
        "%d concurrent uploads of %.0f MB through u.cgi (INIT, PUT, END): %d of %d completed in "
        "every round, "
        "median %.3f s (%.3f-%.3f)\n",
        kConcurrentUploads, kLoadFiles * kLoadFileBytes / 1e6, completedWorst, kConcurrentUploads,
        our.median, our.min, our.max);
    std::printf(
        "%d concurrent cp + tar -xf of the same trees: median %.3f s (%.3f-%.3f); ratio (cp + "
        "tar)/u.cgi %.2f\n",
        kConcurrentUploads, their.median, their.min, their.max, their.median / our.median);

    // The access check: the same work whether the e-mail is listed or not.
    CSiteConfig config;
    const std::string cfg = site + "/conf/bench.cfg";
    // A configuration holding only the ACCESS line, pointing at the copied passwd file.
    std::ofstream(cfg) << "ACCESS=" << site << "/conf/passwd\n";
    if (!config.LoadConfig(cfg).ok() || !config.LoadAccessList().ok()) return;
    std::vector<double> listed;
    std::vector<double> unlisted;
    // Both checks use a wrong password, so neither succeeds; only the listed and unlisted e-mails
    // differ.
    for (int round = 0; round < 40; ++round) {
        auto start = Clock::now();
        (void)config.CheckAccess(email, "wrong password", "ADMIN");
        listed.push_back(Seconds(start));
        start = Clock::now();
        (void)config.CheckAccess("nobody@example.com", "wrong password", "ADMIN");
        unlisted.push_back(Seconds(start));
    }
    const Spread known = SpreadOf(listed);
    const Spread unknown = SpreadOf(unlisted);
    std::printf(
        "access check, listed e-mail: median %.2f ms (%.2f-%.2f); unlisted: %.2f ms (%.2f-%.2f); "
        "ratio unlisted/listed %.2f (1.00: the time tells nothing)\n",
        known.median * 1000, known.min * 1000, known.max * 1000, unknown.median * 1000,
        unknown.min * 1000, unknown.max * 1000, unknown.median / known.median);
}

void BenchIndex(const std::string& work) {
    const std::string htdocs = work + "/index/";
    fs::create_directories(htdocs + "templates");
    fs::copy(std::string(ALBAVISTA_PROGRAM_DIR) + "/website/htdocs/photos/templates",
             htdocs + "templates", fs::copy_options::overwrite_existing);
    // GAL1 to GAL1000, each holding only a title file.
    for (int i = 1; i <= kGalleries; ++i) {
        const std::string folder = htdocs + "GAL" + std::to_string(i);
        fs::create_directories(folder);
        std::ofstream(folder + "/title") << "Album number " << i;
    }
    const CIndexPage index(htdocs, htdocs + "templates/", "index.html", "/photos/");
    double best = 1e9;
    double peer = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        if (!index.CreateIndex().ok()) std::printf("CreateIndex failed\n");
        best = std::min(best, Seconds(start));
        start = Clock::now();
        // The peer lists the same folder with a long listing and a fixed date format.
        Run({"ls", "-l", "--time-style=+%d-%m-%Y", htdocs}, work);
        peer = std::min(peer, Seconds(start));
    }
    std::printf(
        "CreateIndex, %d galleries: %.1f ms; ls -l of the same folder: %.1f ms; ratio "
        "ls/CreateIndex %.2f\n",
        kGalleries, best * 1000, peer * 1000, peer / best);
}

// Uploads by the application's upload code with u.cgi SIGKILLed at random moments, each retried
// until done: what the site holds afterwards.
void BenchKillLoop() {
    KillLoopSettings settings;
    settings.uploads = 100;
    // The loop stops after 100 uploads or 300 seconds, whichever RunUploadKillLoop reaches first.
    settings.timeLimit = std::chrono::seconds(300);
    const KillLoopFigures figures = RunUploadKillLoop(settings);
    std::printf(
        "kill loop: %d uploads (%d client runs), %d u.cgi kills, %d removals: "
        "%d duplicates, %d partial galleries, %d without their alias, %d missing, %d failed, "
        "%.1f s\n",
        figures.uploads, figures.runs, figures.kills, figures.removals, figures.duplicates,
        figures.partial, figures.unlinked, figures.missing, figures.failedUploads, figures.seconds);
    if (!figures.problems.empty()) std::printf("kill loop problems:%s\n", figures.problems.c_str());
}

}  // namespace

int main() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR falls back to /tmp as well.
    std::string work =
        std::string(base && *base ? base : "/tmp") + "/albavista-server-bench-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed.
    if (!::mkdtemp(work.data())) return 1;
    std::printf("preparing %d files, %zu MB ...\n", kFiles, kTotalBytes / 1000000);
    MakeTree(work + "/tree");
    const std::string package = work + "/tree.pkg";
    if (!PackFolder(work + "/tree/", "", package).ok()) {
        std::printf("packing failed\n");
        return 1;
    }
    // The tar exit status is not checked.
    Run({"tar", "-cf", work + "/tree.tar", "-C", work + "/tree", "."}, work);

    // Throughput uses the package size, not the size of the unpacked tree.
    const double megabytes = static_cast<double>(fs::file_size(package)) / 1e6;
    // The install is measured first without the publish mark, then with it, so the cost of the
    // digest check shows.
    for (const bool marked : {false, true}) {
        double tarSeconds = 0;
        const double installSeconds = BenchInstall(work, package, tarSeconds, marked);
        std::printf("u.cgi END installing %.0f MB in %d files%s: %.3f s (%.0f MB/s)\n", megabytes,
                    kFiles, marked ? ", digest checked" : "", installSeconds,
                    megabytes / installSeconds);
        std::printf("tar -xf of the same tree:                %.3f s (%.0f MB/s)\n", tarSeconds,
                    megabytes / tarSeconds);
        // A goal of 0.8 means u.cgi takes at most 1.25 times as long as tar.
        std::printf("ratio tar/u.cgi: %.2f (goal >= 0.8)\n", tarSeconds / installSeconds);
    }
    BenchLoad(work);
    BenchIndex(work);
    // The work folder is removed before the kill loop, which does not use it.
    fs::remove_all(work);
    BenchKillLoop();
    return 0;
}
