// The viewer's only view: a web view that shows one promotion page and sends links elsewhere.
#pragma once

#include <wx/panel.h>

#include <ctime>
#include <string>

#include "IShellOpener.h"

class wxWebView;
class wxWebViewEvent;

/// Shows one local page. Every address that is not a local file (the pages' links, also those
/// that ask for a new window) goes to the default browser through the opener, never into the view.
class CAdvView : public wxPanel {
public:
    /// `opener` must outlive the view.
    CAdvView(wxWindow* parent, IShellOpener& opener);

    /// Chooses a page of programFolder's adv/ with `now` as the seed and starts loading it. When
    /// the chosen page does not exist the view stays empty.
    void OnInitialUpdate(const std::string& programFolder, std::time_t now);

    /// The full path of the page chosen ("" before OnInitialUpdate).
    const std::string& PagePath() const { return m_strPagePath; }
    /// True once the chosen page has been loaded, false while loading or when it was missing.
    bool PageLoaded() const { return m_bLoaded; }
    wxWebView* WebView() const { return m_webView; }

private:
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void OnLoaded(wxWebViewEvent& event);

    IShellOpener& m_opener;
    wxWebView* m_webView = nullptr;
    std::string m_strPagePath;
    bool m_bLoaded = false;
};
