// upload-bench [MEGABYTES]: packing and upload speed of the application's code next to tar -cf and
// curl -T on the same data in the same run, printed as ratios (ours / peer; higher is better).
// The upload goes to a real lighttpd on 127.0.0.1 with a CGI program that stores the body.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "GalleryPackage.h"
#include "HttpClient.h"

extern char** environ;

namespace {

constexpr int kRounds = 3;

using Clock = std::chrono::steady_clock;

int Spawn(const std::vector<std::string>& argv, const char* output = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output,
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

/// A gallery-shaped tree: many pictures of a few hundred kilobytes and a few large clips.
void MakeGallery(const std::string& root, int64_t totalBytes) {
    std::mt19937_64 random(42);
    std::vector<char> bytes(8u << 20);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t value = random();
        std::copy_n(reinterpret_cast<const char*>(&value), 8, bytes.data() + i);
    }
    for (const char* sub : {"", "p", "w", "f", "a"}) ::mkdir((root + sub).c_str(), 0755);
    int64_t written = 0;
    for (int item = 0; written < totalBytes; ++item) {
        const std::string name = (item < 10 ? "0" : "") + std::to_string(item);
        const std::vector<std::pair<std::string, int64_t>> files = {
            {"p/" + name + ".jpg", 20000},
            {"w/" + name + ".jpg", 150000},
            {"f/" + name + ".jpg", 600000},
            {"w/" + name + ".flv", item % 10 == 0 ? 6000000 : 0}};
        for (const auto& [file, size] : files) {
            if (size == 0) continue;
            std::ofstream out(root + file, std::ios::binary);
            out.write(bytes.data() + (item * 4099) % (bytes.size() - size), size);
            written += size;
        }
    }
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long MaxRssKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void PrintRatio(const char* what, double ours, double peer, const char* peerName, int64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / 1e6;
    std::printf("%-8s ours %8.1f MB/s   %-9s %8.1f MB/s   ratio %.2f (goal >= 0.90)\n", what,
                megabytes / ours, peerName, megabytes / peer, peer / ours);
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    char pattern[] = "/tmp/upload-bench-XXXXXX";
    const char* base = ::mkdtemp(pattern);
    if (!base) return 1;
    const std::string work = std::string(base) + "/";
    const std::string gallery = work + "ToWeb/";
    MakeGallery(gallery, megabytes * 1000000);

    // Packing, alternating with tar so both see the same cache state.
    double packBest = 1e9, tarBest = 1e9;
    int64_t packageSize = 0;
    const long rssBeforePack = MaxRssKilobytes();
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        Result<int64_t> size = WriteGalleryPackage(gallery, work + "ToWeb.pkg");
        packBest = std::min(packBest, Seconds(start));
        if (!size.ok()) {
            std::fprintf(stderr, "packing failed: %s\n", size.error().message.c_str());
            return 1;
        }
        packageSize = size.value();
        ::unlink((work + "ToWeb.tar").c_str());
        start = Clock::now();
        if (Spawn({"tar", "-cf", work + "ToWeb.tar", "-C", gallery, "."}) != 0) return 1;
        tarBest = std::min(tarBest, Seconds(start));
    }
    const long rssAfterPack = MaxRssKilobytes();

    // A real lighttpd with a CGI that stores the body.
    const std::string site = work + "site/";
    for (const char* folder : {"", "htdocs", "cgi-bin"}) ::mkdir((site + folder).c_str(), 0755);
    if (Spawn({"cp", UPLOAD_SINK, site + "cgi-bin/sink.cgi"}) != 0) return 1;
    const std::string starter =
        std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    if (Spawn({starter, "start", site, work + "state"}, (work + "port.txt").c_str()) != 0) return 1;
    const std::string url = "http://127.0.0.1:" + ReadLine(work + "port.txt") + "/cgi-bin/sink.cgi";

    double putBest = 1e9, curlBest = 1e9;
    bool allSent = true;
    const long rssBeforePut = MaxRssKilobytes();
    for (int round = 0; round < kRounds; ++round) {
        ::unlink((site + "received.dat").c_str());
        auto start = Clock::now();
        {
            CHttpClient client;
            client.m_strRequestUrl = url;
            client.AddHeader("X-Command: PUT\r\n");
            if (!client.Open()) return 1;
            client.m_nChunkSize = 4096;
            allSent = client.PutFile(url, work + "ToWeb.pkg") && allSent;
        }
        putBest = std::min(putBest, Seconds(start));
        allSent = allSent && GetFileSize64(site + "received.dat") == packageSize;
        ::unlink((site + "received.dat").c_str());
        start = Clock::now();
        // Without "Expect:" curl would first wait for a 100 Continue, which our client never asks.
        Spawn({"curl", "-sS", "-o", "/dev/null", "-H", "X-Command: PUT", "-H", "Expect:", "-T",
               work + "ToWeb.pkg", url});
        curlBest = std::min(curlBest, Seconds(start));
    }
    const long rssAfterPut = MaxRssKilobytes();
    Spawn({starter, "stop", work + "state"});

    std::printf("package of %lld bytes, best of %d rounds\n", static_cast<long long>(packageSize),
                kRounds);
    PrintRatio("packing", packBest, tarBest, "tar -cf", packageSize);
    PrintRatio("upload", putBest, curlBest, "curl -T", packageSize);
    std::printf("memory   peak RSS grew by %ld kB while packing, %ld kB while uploading\n",
                rssAfterPack - rssBeforePack, rssAfterPut - rssBeforePut);
    if (!allSent) std::printf("WARNING: an upload did not arrive whole\n");
    Spawn({"rm", "-rf", work});
    return allSent ? 0 : 1;
}
