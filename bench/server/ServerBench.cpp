// Prints how fast u.cgi installs a 200 MB package of 2000 files next to tar -xf of the same tree,
// and how long CreateIndex takes with 1000 galleries next to ls -l of the same folder.
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IndexPage.h"
#include "PayloadArchiveWriter.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

constexpr int kFiles = 2000;
constexpr size_t kTotalBytes = 200u * 1000 * 1000;
constexpr int kGalleries = 1000;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs a program with arguments and extra environment, in `folder`, output to `output` (or /dev/null).
int Run(const std::vector<std::string>& arguments, const std::string& folder,
        const std::vector<std::string>& environment = {}, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Hex(const std::string& bytes) { return HexEncode(bytes.data(), static_cast<int64_t>(bytes.size())); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A gallery-like tree: 2000 files of 100 kB in p/, w/, f/ and a/.
void MakeTree(const std::string& root) {
    const char* folders[] = {"p", "w", "f", "a"};
    std::mt19937_64 random(7);
    std::string data(kTotalBytes / kFiles, '\0');
    for (const char* folder : folders) fs::create_directories(root + "/" + folder);
    for (int i = 0; i < kFiles; ++i) {
        for (size_t at = 0; at + 8 <= data.size(); at += 8) {
            const uint64_t value = random();
            std::memcpy(data.data() + at, &value, 8);
        }
        std::ofstream(root + "/" + folders[i % 4] + "/" + std::to_string(i) + ".jpg", std::ios::binary) << data;
    }
}

double BenchInstall(const std::string& work, const std::string& package, double& tarSeconds) {
    const std::string site = work + "/site";
    fs::copy(std::string(ALBAVISTA_PROGRAM_DIR) + "/website", site, fs::copy_options::recursive);
    const std::string photos = site + "/htdocs/photos/";
    std::string passwd = ReadFile(site + "/conf/passwd");
    const std::string password = std::getenv("ALBAVISTA_EXAMPLE_PASSWORD") ? std::getenv("ALBAVISTA_EXAMPLE_PASSWORD")
                                                                            : "albademo";
    const std::string token = Hex(std::string("B\0e\0n\0c\0h\0", 10));
    const std::string size = std::to_string(fs::file_size(package));
    const std::vector<std::string> environment = {
        "HTTP_X_AUTHEMAIL=" + Hex(passwd.substr(0, passwd.find('\t'))), "HTTP_X_AUTHPASSWORD=P" + Hex(password),
        "HTTP_X_GALLERYNAME=G" + token, "HTTP_X_FILESIZE=" + size, "HTTP_X_COMMAND=END", "REQUEST_METHOD=GET"};
    double best = 1e9;
    tarSeconds = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        std::ofstream(photos + "gallery", std::ios::binary) << token << "\n" << size;
        fs::copy_file(package, photos + "gallery.dat", fs::copy_options::overwrite_existing);
        Run({"sync"}, work);
        const auto start = Clock::now();
        Run({site + "/cgi-bin/u.cgi"}, site + "/cgi-bin", environment, work + "/reply");
        best = std::min(best, Seconds(start));
        const std::string reply = ReadFile(work + "/reply");
        if (reply.find("\n\nOK") == std::string::npos) std::printf("u.cgi replied: %s\n", reply.c_str());
        fs::remove_all(photos + "GAL1");

        fs::create_directories(work + "/untar");
        Run({"sync"}, work);
        const auto tarStart = Clock::now();
        Run({"tar", "-xf", work + "/tree.tar", "-C", work + "/untar"}, work);
        tarSeconds = std::min(tarSeconds, Seconds(tarStart));
        fs::remove_all(work + "/untar");
    }
    return best;
}

void BenchIndex(const std::string& work) {
    const std::string htdocs = work + "/index/";
    fs::create_directories(htdocs + "templates");
    fs::copy(std::string(ALBAVISTA_PROGRAM_DIR) + "/website/htdocs/photos/templates", htdocs + "templates",
             fs::copy_options::overwrite_existing);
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
        Run({"ls", "-l", "--time-style=+%d-%m-%Y", htdocs}, work);
        peer = std::min(peer, Seconds(start));
    }
    std::printf("CreateIndex, %d galleries: %.1f ms; ls -l of the same folder: %.1f ms; ratio ls/CreateIndex %.2f\n",
                kGalleries, best * 1000, peer * 1000, peer / best);
}

}  // namespace

int main() {
    const char* base = std::getenv("TMPDIR");
    std::string work = std::string(base && *base ? base : "/tmp") + "/albavista-server-bench-XXXXXX";
    if (!::mkdtemp(work.data())) return 1;
    std::printf("preparing %d files, %zu MB ...\n", kFiles, kTotalBytes / 1000000);
    MakeTree(work + "/tree");
    const std::string package = work + "/tree.pkg";
    if (!PackFolder(work + "/tree/", "", package).ok()) {
        std::printf("packing failed\n");
        return 1;
    }
    Run({"tar", "-cf", work + "/tree.tar", "-C", work + "/tree", "."}, work);

    double tarSeconds = 0;
    const double installSeconds = BenchInstall(work, package, tarSeconds);
    const double megabytes = static_cast<double>(fs::file_size(package)) / 1e6;
    std::printf("u.cgi END installing %.0f MB in %d files: %.3f s (%.0f MB/s)\n", megabytes, kFiles, installSeconds,
                megabytes / installSeconds);
    std::printf("tar -xf of the same tree:                %.3f s (%.0f MB/s)\n", tarSeconds, megabytes / tarSeconds);
    std::printf("ratio tar/u.cgi: %.2f (goal >= 0.8)\n", tarSeconds / installSeconds);
    BenchIndex(work);
    fs::remove_all(work);
    return 0;
}
