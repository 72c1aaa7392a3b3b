// upload-bench [MEGABYTES] [RUNS]: packing and upload speed of the application's code next to
// tar -cf and curl -T on the same data in the same call. Runs alternate between ours and the peer
// (the order swapped every round, after one warm-up run each), so both see the same machine state;
// each side reports the median wall time with its min-max, and ratio = peer time / our time
// (above 1: we are faster). The uploads go to a real lighttpd on 127.0.0.1 with a CGI program
// that stores the body; both sides upload as a program of their own started for each run, and
// the CPU time of those programs (user and system) is reported beside the wall time.
//
// upload-bench --put URL FILE: one PUT of FILE to URL by the application's HTTP client, as the
// upload run makes it (4096-byte chunks, progress after each); exit 0 when it went out whole.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "GalleryPackage.h"
#include "HttpClient.h"
#include "IHttpNotify.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// User plus system time of the last program that Spawn waited for, in seconds.
double g_lastChildCpu = 0;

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
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    g_lastChildCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string SelfPath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : "upload-bench";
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

/// Wall times of one side, in seconds.
struct Times {
    std::vector<double> runs;
    double Median() const {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double Min() const { return *std::min_element(runs.begin(), runs.end()); }
    double Max() const { return *std::max_element(runs.begin(), runs.end()); }
};

/// Runs `ours` and `peer` alternately, `runs` times each after one warm-up run each; a run
/// returns false when its result is wrong, which ends the measurement.
bool Alternate(int runs, const std::function<bool()>& ours, const std::function<bool()>& peer,
               Times& ourTimes, Times& peerTimes) {
    auto timed = [](const std::function<bool()>& run, Times* into) {
        const Clock::time_point start = Clock::now();
        const bool ok = run();
        if (into) into->runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        return ok;
    };
    if (!timed(ours, nullptr) || !timed(peer, nullptr)) return false;
    for (int round = 0; round < runs; ++round) {
        const bool oursFirst = round % 2 == 0;
        if (!timed(oursFirst ? ours : peer, oursFirst ? &ourTimes : &peerTimes)) return false;
        if (!timed(oursFirst ? peer : ours, oursFirst ? &peerTimes : &ourTimes)) return false;
    }
    return true;
}

void PrintRow(const char* what, const Times& ours, const Times& peer, const char* peerName,
              int64_t bytes, double goal) {
    const double megabytes = static_cast<double>(bytes) / 1e6;
    std::printf(
        "%-10s ours %6.3f s (%.3f-%.3f) %6.0f MB/s   %-8s %6.3f s (%.3f-%.3f) %6.0f MB/s   "
        "ratio %.2f",
        what, ours.Median(), ours.Min(), ours.Max(), megabytes / ours.Median(), peerName,
        peer.Median(), peer.Min(), peer.Max(), megabytes / peer.Median(),
        peer.Median() / ours.Median());
    if (goal > 0) std::printf(" (goal >= %.2f)", goal);
    std::printf("\n");
}

/// Counts the progress steps, as the upload run's window receives them.
struct ProgressCounter : IHttpNotify {
    void OnHttpStatus(const std::string&) override {}
    void OnHttpProgress(int) override { ++steps; }
    void OnHttpDone() override {}
    int64_t steps = 0;
};

int PutOnce(const std::string& url, const std::string& file) {
    ProgressCounter progress;
    CHttpClient client;
    client.m_hNotifyWnd = &progress;
    client.m_strRequestUrl = url;
    client.AddHeader("X-Command: PUT\r\n");
    if (!client.Open()) return 1;
    client.m_nChunkSize = 4096;
    if (!client.PutFile(url, file)) {
        std::fprintf(stderr, "PUT failed: %s\n", client.LastError().c_str());
        return 1;
    }
    const int64_t size = GetFileSize64(file);
    return progress.steps == (size + 4095) / 4096 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--put") == 0) return PutOnce(argv[2], argv[3]);
    const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    char pattern[] = "/tmp/upload-bench-XXXXXX";
    const char* base = ::mkdtemp(pattern);
    if (!base) return 1;
    const std::string work = std::string(base) + "/";
    const std::string gallery = work + "ToWeb/";
    const std::string package = work + "ToWeb.pkg";
    MakeGallery(gallery, megabytes * 1000000);

    Times packing, tar;
    int64_t packageSize = 0;
    const bool packed = Alternate(
        runs,
        [&] {
            Result<int64_t> size = WriteGalleryPackage(gallery, package);
            if (!size.ok())
                std::fprintf(stderr, "packing failed: %s\n", size.error().message.c_str());
            packageSize = size.ok() ? size.value() : 0;
            return size.ok();
        },
        [&] {
            ::unlink((work + "ToWeb.tar").c_str());
            return Spawn({"tar", "-cf", work + "ToWeb.tar", "-C", gallery, "."}) == 0;
        },
        packing, tar);

    // A real lighttpd with a CGI that stores the body.
    const std::string site = work + "site/";
    for (const char* folder : {"", "htdocs", "cgi-bin"}) ::mkdir((site + folder).c_str(), 0755);
    if (Spawn({"cp", UPLOAD_SINK, site + "cgi-bin/sink.cgi"}) != 0) return 1;
    const std::string starter =
        std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    if (Spawn({starter, "start", site, work + "state"}, (work + "port.txt").c_str()) != 0) return 1;
    const std::string url = "http://127.0.0.1:" + ReadLine(work + "port.txt") + "/cgi-bin/sink.cgi";
    const std::string received = site + "received.dat";

    // Wall time, and the CPU time of the uploading program alone (the server's share is the same
    // for both, and it is most of the wall time on one machine).
    Times put, curl, putCpu, curlCpu;
    bool warmedUp[2] = {false, false};
    auto keepCpu = [&](int side, Times& into) {
        if (warmedUp[side]) into.runs.push_back(g_lastChildCpu);
        warmedUp[side] = true;
    };
    const std::string self = SelfPath();
    const bool uploaded =
        packed && Alternate(
                      runs,
                      [&] {
                          ::unlink(received.c_str());
                          const bool ok = Spawn({self, "--put", url, package}) == 0 &&
                                          GetFileSize64(received) == packageSize;
                          keepCpu(0, putCpu);
                          return ok;
                      },
                      [&] {
                          ::unlink(received.c_str());
                          // Without "Expect:" curl would first wait for a 100 Continue, which our
                          // client never asks for.
                          const bool ok =
                              Spawn({"curl", "-sS", "-f", "-o", "/dev/null", "-H", "X-Command: PUT",
                                     "-H", "Expect:", "-T", package, url}) == 0 &&
                              GetFileSize64(received) == packageSize;
                          keepCpu(1, curlCpu);
                          return ok;
                      },
                      put, curl);
    Spawn({starter, "stop", work + "state"});

    if (packed) {
        std::printf(
            "package of %lld bytes; %d alternating runs per side after one warm-up, "
            "median (min-max)\n",
            static_cast<long long>(packageSize), runs);
        PrintRow("packing", packing, tar, "tar -cf", packageSize, 0.9);
    }
    if (uploaded) {
        PrintRow("upload", put, curl, "curl -T", packageSize, 1.0);
        PrintRow("upload CPU", putCpu, curlCpu, "curl -T", packageSize, 0);
    }
    if (!packed || !uploaded) std::printf("FAILED: a run did not give the whole result\n");
    Spawn({"rm", "-rf", work});
    return packed && uploaded ? 0 : 1;
}
