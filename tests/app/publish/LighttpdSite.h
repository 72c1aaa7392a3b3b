// The project's server site (u.cgi with its configuration) copied to a temporary folder and served
// by a real lighttpd on 127.0.0.1 for as long as the object lives.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "ProcessRun.h"
#include "TestFiles.h"

class LighttpdSite {
public:
    LighttpdSite() {
        const std::string shipped = std::string(ALBAVISTA_PROGRAM_DIR) + "/website";
        if (!std::filesystem::exists(shipped + "/cgi-bin/u.cgi"))
            throw std::runtime_error(shipped + ": no u.cgi built");
        std::filesystem::copy(shipped, Site(), std::filesystem::copy_options::recursive);
        // lighttpd keeps the starter's output open, so the port is read from the state folder.
        if (RunProcess({Starter(), "start", Site(), State()}, false).exitCode != 0) {
            throw std::runtime_error("lighttpd did not start");
        }
        m_port = std::stoi(ReadWholeFile(State() + "/port"));
    }
    ~LighttpdSite() { RunProcess({Starter(), "stop", State()}, false); }
    LighttpdSite(const LighttpdSite&) = delete;
    LighttpdSite& operator=(const LighttpdSite&) = delete;

    std::string UploadUrl() const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/cgi-bin/u.cgi";
    }
    /// The served gallery folder (HTDOCS of the shipped configuration), ending in '/'.
    std::string Photos() const { return Site() + "/htdocs/photos/"; }
    /// The site's folder (cgi-bin, conf and htdocs lie in it), without a trailing '/'.
    std::string Site() const { return m_folder / "site"; }

    /// Puts the shell script `script` in front of u.cgi, which it finds as ./u.cgi.real in its
    /// working folder (cgi-bin).
    void WrapUploadProgram(const std::string& script) const {
        namespace fs = std::filesystem;
        const std::string cgi = Site() + "/cgi-bin/";
        fs::rename(cgi + "u.cgi", cgi + "u.cgi.real");
        std::ofstream(cgi + "u.cgi") << script;
        fs::permissions(cgi + "u.cgi", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    }

    /// Waits (bounded) until no CGI program that lighttpd started is alive any more, so that
    /// whatever a cut-off request delivered has been handled. False when one still runs.
    bool WaitUntilCgiProgramsEnded() const {
        const std::string server = ReadWholeFile(State() + "/pid");
        const int serverPid = std::stoi(server);
        for (int i = 0; i < 2000; ++i) {
            if (!HasLiveChild(serverPid)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    /// Whether a process other than a zombie has `parent` as its parent.
    static bool HasLiveChild(int parent) {
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator("/proc")) {
            std::ifstream in(entry.path() / "stat");
            std::string stat;
            if (!in || !std::getline(in, stat)) continue;
            // "pid (command) state ppid ...": the command may hold blanks and parentheses.
            const size_t close = stat.rfind(')');
            if (close == std::string::npos || close + 4 >= stat.size()) continue;
            const char state = stat[close + 2];
            const int ppid = std::atoi(stat.c_str() + close + 4);
            if (ppid == parent && state != 'Z' && state != 'X') return true;
        }
        return false;
    }
    static std::string Starter() {
        return std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    }
    std::string State() const { return m_folder / "state"; }

    TempFolder m_folder;
    int m_port = 0;
};
