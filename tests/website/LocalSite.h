// A site laid out in a temporary folder with absolute paths in its u.cfg, for in-process tests.
#pragma once

#include <string>

#include "PasswordHash.h"
#include "SiteConfig.h"
#include "TestFiles.h"

// Lays out a site in a temporary folder: row and page templates, u.cfg and an access list with one
// ADMIN account.
class CLocalSite {
public:
    CLocalSite() {
        // The row template uses <Root>, <Dir>, <Name> and <Date>; the page template puts all rows
        // at <Content>.
        WriteWholeFile(m_folder / "htdocs/photos/templates/indexrow.html",
                       "<tr><td><a href=<Root><Dir>><Name></a><td><Date><td>"
                       "<input name=<Dir> type=image src=/remove.gif onClick=\"return login('<Dir>');\"></td></tr>\n");
        WriteWholeFile(m_folder / "htdocs/photos/templates/index.html", "<table>\n<Content></table>\n");
        WriteConfig("");
        // Access line is e-mail, tab, password hash, tab, right; value() assumes hashing
        // succeeded.
        WriteAccessList(ALBAVISTA_EXAMPLE_EMAIL "\t" + HashPassword(ALBAVISTA_EXAMPLE_PASSWORD).value() +
                        "\tADMIN\n");
    }
    /// Writes u.cfg with the shipped keys (absolute paths) followed by `extraLines`.
    void WriteConfig(const std::string& extraLines) {
        // TEMP and TEMPLATES both derive from Htdocs(), so everything a test writes stays under
        // htdocs/photos/.
        WriteWholeFile(ConfigPath(), "ACCESS=" + (m_folder / "conf/passwd") + "\nHTDOCS=" + Htdocs() +
                                         "\nTEMP=" + Htdocs() + "\nTEMPLATES=" + Htdocs() +
                                         "templates/\nINDEX=index.html\nROOT_URI=/photos/\n" + extraLines);
    }
    void WriteAccessList(const std::string& text) { WriteWholeFile(m_folder / "conf/passwd", text); }
    std::string ConfigPath() const { return m_folder / "conf/u.cfg"; }
    /// HTDOCS, ending in "/".
    std::string Htdocs() const { return m_folder / "htdocs/photos/"; }
    std::string Root() const { return m_folder.Path(); }
    CSiteConfig Config() const {
        CSiteConfig config;
        // Throws instead of returning a half-loaded config, so a fixture member built from it
        // fails at construction.
        if (!config.LoadConfig(ConfigPath()).ok() || !config.LoadAccessList().ok()) throw std::runtime_error("config");
        return config;
    }

private:
    TempFolder m_folder;
};
