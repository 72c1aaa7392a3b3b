// The web view of the promotion viewer: page choice, loading, and links handed to the browser.
#include "AdvView.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "AdvPages.h"
#include "FileUtils.h"

namespace {

/// Local pages and the web view's own blank page stay in the view.
bool StaysInView(const wxString& url) {
    return url.StartsWith("file:") || url.StartsWith("about:");
}

}  // namespace

CAdvView::CAdvView(wxWindow* parent, IShellOpener& opener)
    : wxPanel(parent, wxID_ANY), m_opener(opener) {
    m_webView = wxWebView::New(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxString::FromAscii(wxWebViewBackendDefault), 0, "Promotion page");
    m_webView->EnableContextMenu(false);
    m_webView->EnableHistory(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_webView, 1, wxEXPAND);
    SetSizer(sizer);
    m_webView->Bind(wxEVT_WEBVIEW_NAVIGATING, &CAdvView::OnNavigating, this);
    m_webView->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CAdvView::OnNewWindow, this);
    m_webView->Bind(wxEVT_WEBVIEW_LOADED, &CAdvView::OnLoaded, this);
}

void CAdvView::OnInitialUpdate(const std::string& programFolder, std::time_t now) {
    const int page = ChooseAdvPage(CountAdvPages(programFolder), now);
    m_strPagePath = AdvPagePath(programFolder, page);
    // A missing page (no adv folder at all, say) leaves the window empty.
    if (GetFileSize64(m_strPagePath) < 0) return;
    m_webView->LoadURL(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(m_strPagePath))));
}

void CAdvView::OnNavigating(wxWebViewEvent& event) {
    if (StaysInView(event.GetURL())) return;
    event.Veto();
    (void)m_opener.OpenUrl(event.GetURL().utf8_string());
}

void CAdvView::OnNewWindow(wxWebViewEvent& event) {
    (void)m_opener.OpenUrl(event.GetURL().utf8_string());
}

void CAdvView::OnLoaded(wxWebViewEvent& event) {
    // Only the page itself counts, not the frames or pictures it loads.
    if (!event.GetURL().StartsWith("file:")) return;
    // The window has no scroll bars: what does not fit is cut off.
    (void)m_webView->RunScript("document.documentElement.style.overflow = 'hidden';");
    m_bLoaded = true;
}
