// The index page of HTDOCS: one row per gallery, filled from the templates index.html and indexrow.html.
#pragma once

#include <ctime>
#include <string>

#include "Result.h"

/// The title of a page stored as UTF-16LE: the text between the first "<title>" and "</title>" of
/// the first LF-ended line holding both, as UTF-8; empty when the page cannot be read or has none.
std::string GetPageTitle(const std::string& path);

/// A modification time as day-month-year in local time, "%02d-%02d-%04d".
std::string FormatDirDate(time_t modified);

/// The whole content of a template file, empty when it cannot be read.
std::string LoadTemplate(const std::string& path);

/// Rebuilds `HTDOCS` + `INDEX`. The caller holds the site lock.
class CIndexPage {
public:
    CIndexPage(std::string htdocs, std::string templates, std::string indexName, std::string rootUri)
        : m_htdocs(std::move(htdocs)),
          m_templates(std::move(templates)),
          m_indexName(std::move(indexName)),
          m_rootUri(std::move(rootUri)) {}

    /// Lists every entry of HTDOCS whose name begins with "GAL", oldest first, and replaces the
    /// index page atomically. Names are escaped for HTML, folder names encoded for links and
    /// scripts. Fails when HTDOCS cannot be listed or the page cannot be written.
    [[nodiscard]] Status CreateIndex() const;

private:
    std::string m_htdocs;
    std::string m_templates;
    std::string m_indexName;
    std::string m_rootUri;
};
