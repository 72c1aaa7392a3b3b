// The project's server site (u.cgi with its configuration) copied to a temporary folder and served
// by a real lighttpd on 127.0.0.1 for as long as the object lives.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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

private:
    static std::string Starter() {
        return std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    }
    std::string Site() const { return m_folder / "site"; }
    std::string State() const { return m_folder / "state"; }

    TempFolder m_folder;
    int m_port = 0;
};
