// The clip preview over wxMediaCtrl (GStreamer); the native size is read with FFmpeg, which knows
// it at once, while the player learns it only as the stream starts.
#include "VideoPreview.h"

#include <chrono>
#include <cstdio>
#include <string_view>

#include <wx/mediactrl.h>
#include <wx/utils.h>

#include "AccessibleName.h"
#include "ClipInfo.h"
#include "FileUtils.h"
#include "NativeGeometry.h"
#include "PreviewGeometry.h"
#include "ProgramPrompt.h"

namespace {

constexpr int kStateWaitMs = 500;
// The video window's place reaches the screen within a frame or two; a loaded machine may take
// longer.
constexpr int kGeometryWaitMs = 3000;

constexpr char kCreateFailed[] =
    "FAILED(0x%x) CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IGraphBuilder, "
    "(void **)&m_pGB)\n";
constexpr char kRunFailed[] = "\r\n*** Failed(%08lx) in Run()!\r\n";
constexpr char kStopFailed[] = "\r\n*** Failed(%08lx) in Stop()!\r\n";
constexpr char kPauseFailed[] = "\r\n*** Failed(%08lx) in Pause()!\r\n";
constexpr char kVolumeSetFailed[] = "Failed in pBA->put_Volume!  hr=0x%x\r\n";
constexpr char kPlaceFailed[] = "Failed to set window position!  hr=0x%x\r\n";

}  // namespace

CVideoPreview::CVideoPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN, "Clip preview") {
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_SIZE, &CVideoPreview::OnSize, this);
    UpdateAccessibility();
}

CVideoPreview::~CVideoPreview() {
    ReleaseGraph();
}

int CVideoPreview::Init(wxWindow* owner, IPrompt* prompt) {
    m_bAudioOnly = false;
    m_hOwner = owner;
    m_prompt = prompt;
    BuildGraph();
    m_nState = kStopped;
    return 0;
}

int CVideoPreview::BuildGraph() {
    if (m_pMedia != nullptr) return 0;
    auto* media = new wxMediaCtrl();
    if (!media->Create(this, wxID_ANY, wxString(), wxPoint(0, 0), GetClientSize(), wxBORDER_NONE,
                       wxMEDIABACKEND_GSTREAMER)) {
        delete media;
        ShowError(kCreateFailed, kFailed);
        return kFailed;
    }
    media->Hide();
    media->Bind(wxEVT_MEDIA_FINISHED, &CVideoPreview::OnFinished, this);
    for (const auto type : {wxEVT_MEDIA_LOADED, wxEVT_MEDIA_STOP, wxEVT_MEDIA_STATECHANGED,
                            wxEVT_MEDIA_PLAY, wxEVT_MEDIA_PAUSE})
        media->Bind(type, &CVideoPreview::OnMediaEvent, this);
    SetAccessibleName(media, GetName(), AccessibleRole::kVideo);
    m_pMedia = media;
    return 0;
}

int CVideoPreview::ReleaseGraph() {
    if (m_pMedia == nullptr) {
        m_nState = kStopped;
        return 0;
    }
    Stop();
    wxMediaCtrl* media = m_pMedia;
    m_pMedia = nullptr;
    m_bClipOpen = false;
    m_bAudioOnly = false;
    media->Hide();
    media->Destroy();
    m_nState = kStopped;
    return 0;
}

void CVideoPreview::Reset() {
    ReleaseGraph();
    BuildGraph();
}

int CVideoPreview::OpenFile(const std::string& path) {
    if (GetFileSize64(path) <= 0) return 0;
    if (m_pMedia == nullptr) return kNoInterface;
    // The video window gets its place before the clip is loaded: the player fixes the picture's
    // size for the window it finds when it loads.
    const Result<ClipInfo> info = ReadClipInfo(path);
    // The player opens any file at first and reports a broken one only later, from its own
    // thread; a file that FFmpeg cannot read as a clip at all is never handed to it.
    if (!info.ok()) return kFailed;
    const bool hasVideo = info.value().width > 0 && info.value().height > 0;
    const double oldAspect = m_dAspect;
    if (hasVideo) {
        m_bAudioOnly = false;
        m_dAspect = static_cast<double>(info.value().width) / info.value().height;
        FitVideoWindow();
        m_pMedia->Show();
        m_pMedia->Raise();
        WaitForNativeGeometry(m_pMedia, kGeometryWaitMs);
    }
    if (!m_pMedia->Load(wxString::FromUTF8(path))) {
        m_dAspect = oldAspect;
        m_pMedia->Hide();
        return kFailed;
    }
    m_bClipOpen = true;
    m_bAudioOnly = !hasVideo;
    if (hasVideo) {
        m_nVideoWidth = info.value().width;
        m_nVideoHeight = info.value().height;
    }
    return 0;
}

int CVideoPreview::Run() {
    if (m_pMedia == nullptr) return kNoInterface;
    // A graph without a clip runs as an empty graph does: nothing happens.
    if (m_bClipOpen && !m_pMedia->Play()) {
        ShowError(kRunFailed, kFailed);
        return kFailed;
    }
    m_nState = kRunning;
    return 0;
}

int CVideoPreview::Pause() {
    if (m_pMedia == nullptr) return kNoInterface;
    if (m_nState != kRunning) return 0;
    if (m_bClipOpen && !m_pMedia->Pause()) {
        ShowError(kPauseFailed, kFailed);
        return kFailed;
    }
    m_nState = kPaused;
    return 0;
}

int CVideoPreview::Stop() {
    if (m_pMedia == nullptr) return kNoInterface;
    if (m_nState == kStopped) return 0;
    if (m_bClipOpen && !m_pMedia->Stop()) {
        ShowError(kStopFailed, kFailed);
        return kFailed;
    }
    m_nState = kStopped;
    return 0;
}

int CVideoPreview::Play() {
    if (m_bMute) {
        Mute();
    } else {
        Unmute();
    }
    Run();
    return 0;
}

int CVideoPreview::SetVolume(double volume) {
    // A clip without sound has no volume to set, which is no failure.
    if (!m_bClipOpen) return 0;
    if (!m_pMedia->SetVolume(volume)) {
        ShowError(kVolumeSetFailed, kFailed);
        return kFailed;
    }
    return 0;
}

int CVideoPreview::Mute() {
    if (m_pMedia == nullptr) return kNoInterface;
    return SetVolume(0.0);
}

int CVideoPreview::Unmute() {
    if (m_pMedia == nullptr) return 0;
    return SetVolume(1.0);
}

bool CVideoPreview::WaitForState(int mediaState, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pMedia != nullptr && m_pMedia->GetState() != mediaState) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        wxMilliSleep(5);
    }
    return m_pMedia != nullptr;
}

void CVideoPreview::ShowFirstFrame() {
    if (m_pMedia == nullptr) return;
    Run();
    Pause();
    if (m_bClipOpen) WaitForState(wxMEDIASTATE_PAUSED, kStateWaitMs);
}

void CVideoPreview::Rewind() {
    if (m_pMedia == nullptr) return;
    Stop();
    if (!m_bClipOpen) return;
    WaitForState(wxMEDIASTATE_STOPPED, kStateWaitMs);
    // Cue the start, so the first frame stays in the window as a still.
    m_pMedia->Seek(0);
}

void CVideoPreview::FitVideoWindow() {
    if (m_bAudioOnly || m_pMedia == nullptr) return;
    const wxSize host = GetClientSize();
    const PreviewRect place = FitVideoInHost(host.x, host.y, m_dAspect);
    if (place.width <= 0 || place.height <= 0) {
        ShowError(kPlaceFailed, kFailed);
        return;
    }
    m_pMedia->SetSize(place.x, place.y, place.width, place.height);
}

wxRect CVideoPreview::GetVideoRect() const {
    if (m_pMedia == nullptr || !m_pMedia->IsShown()) return wxRect();
    return m_pMedia->GetRect();
}

void CVideoPreview::OnFinished(wxMediaEvent&) {
    m_nState = kStopped;
    wxCommandEvent rewind(EVT_VIDEO_REWIND, GetId());
    rewind.SetEventObject(this);
    if (m_hOwner != nullptr) {
        m_hOwner->GetEventHandler()->ProcessEvent(rewind);
    } else {
        SendToOwner(this, rewind);
    }
}

void CVideoPreview::OnMediaEvent(wxMediaEvent&) {
    // The player's own notifications stay here; the owner hears only of the clip's end.
}

void CVideoPreview::OnSize(wxSizeEvent& event) {
    if (m_bClipOpen && !m_bAudioOnly && m_pMedia != nullptr && m_pMedia->IsShown())
        FitVideoWindow();
    event.Skip();
}

void CVideoPreview::ShowError(const char* format, int code) {
    // The formats take the code as "%x" or, in the play-state messages, as "%08lx".
    char text[1024];
    const bool longCode = std::string_view(format).find("lx") != std::string_view::npos;
    if (longCode) {
        std::snprintf(text, sizeof text, format,
                      static_cast<unsigned long>(static_cast<unsigned>(code)));
    } else {
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
    }
    if (m_prompt == nullptr) {
        if (!m_ownPrompt) m_ownPrompt = MakeProgramPrompt();
        m_prompt = m_ownPrompt.get();
    }
    m_prompt->Show(text, PromptStyle::kOk);
}

void CVideoPreview::SetName(const wxString& name) {
    wxWindow::SetName(name);
    UpdateAccessibility();
}

void CVideoPreview::UpdateAccessibility() {
    SetAccessibleName(this, GetName(), AccessibleRole::kVideo);
    if (m_pMedia != nullptr) SetAccessibleName(m_pMedia, GetName(), AccessibleRole::kVideo);
}
