// The clip preview: the selected clip in a media player embedded in the control, stopped near its
// first frame, its aspect kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/window.h>

#include "ControlEvents.h"

class IPrompt;
class wxMediaCtrl;
class wxMediaEvent;

/// A black area that plays one clip through wxMediaCtrl's GStreamer backend. The "graph" is the
/// media player window; it is built empty, then a file is opened into it.
///
/// The main window selects a clip with: ReleaseGraph(); BuildGraph(); OpenFile(path); Play();
/// ShowFirstFrame(); so the clip starts at full volume and is paused at once near its first frame.
/// It calls ReleaseGraph() when the selection changes and when it closes. At the clip's end the
/// control sends EVT_VIDEO_REWIND (to the owner given to Init, else up to its parents); the owner
/// waits 200 ms and then calls Rewind(). GetVideoWidth/Height give the native size of the last
/// clip whose size was known (0 before), for the info text.
///
/// A missing or empty file is not opened; a file the player cannot open leaves the area empty
/// (and Run, Pause and the first-frame step then do nothing); neither shows a message. Every wait
/// is bounded: opening by the player's own time-out, state changes by 500 ms. Failures of the
/// player's steps show the messages below through the prompt. Results are 0 for success or an
/// error code; the caller need not look at them.
class CVideoPreview : public wxWindow {
public:
    /// Run, Pause and Stop without a player, Mute without a graph, event handling without events.
    static constexpr int kNoInterface = static_cast<int>(0x80040218);
    /// A step of the player that failed.
    static constexpr int kFailed = static_cast<int>(0x80004005);
    /// Play states.
    static constexpr int kStopped = 0;
    static constexpr int kPaused = 1;
    static constexpr int kRunning = 2;

    CVideoPreview(wxWindow* parent, wxWindowID id = kVideoPreviewId,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CVideoPreview() override;

    /// Called once at the owner's start: the window that receives EVT_VIDEO_REWIND (null: the
    /// parents) and the prompt for failure messages (null: the program's prompt). Builds the
    /// graph and sets the state to stopped. Returns 0.
    int Init(wxWindow* owner, IPrompt* prompt = nullptr);
    /// Creates the media player window (hidden). A failure shows its message and returns its code.
    int BuildGraph();
    /// Stops and destroys the media player; the video disappears. Returns 0.
    int ReleaseGraph();
    /// ReleaseGraph, then BuildGraph.
    void Reset();
    /// Opens the clip: a file of size 0 or less is skipped (0); a file that is no readable clip
    /// or that the player cannot open returns kFailed with no message. Reads the native size, keeps
    /// the aspect when the size is known, and shows the video fitted into the control unless the
    /// clip has no video.
    int OpenFile(const std::string& path);
    /// Start playing (state running).
    int Run();
    /// Pause while running (state paused); otherwise nothing.
    int Pause();
    /// Stop unless stopped (state stopped).
    int Stop();
    /// Volume from m_bMute, then Run. Returns 0.
    int Play();
    /// Silence or full volume.
    int Mute();
    int Unmute();
    /// Run, Pause and wait up to 500 ms for the pause: the clip stays near its first frame.
    void ShowFirstFrame();
    /// After the end of the clip: Stop, wait up to 500 ms, and cue the first frame as a still.
    void Rewind();
    /// Places the video window in the control with the clip's aspect kept.
    void FitVideoWindow();

    int GetVideoWidth() const { return m_nVideoWidth; }
    int GetVideoHeight() const { return m_nVideoHeight; }
    /// Width / height of the last clip with a known size; 0 before.
    double GetAspect() const { return m_dAspect; }
    /// kStopped, kPaused or kRunning.
    int GetState() const { return m_nState; }
    /// The open clip has no video.
    bool IsAudioOnly() const { return m_bAudioOnly; }
    /// A clip is open in the player.
    bool HasClip() const { return m_bClipOpen; }
    /// The media player window (null without a graph), and the video's place in client pixels
    /// (empty while no video shows).
    wxMediaCtrl* GetMediaCtrl() const { return m_pMedia; }
    wxRect GetVideoRect() const;

    /// Play starts muted when set; false by default.
    bool m_bMute = false;

    void SetName(const wxString& name) override;
    bool AcceptsFocus() const override { return false; }

private:
    void ShowError(const char* format, int code);
    bool WaitForState(int mediaState, int timeoutMs);
    int SetVolume(double volume);
    void OnFinished(wxMediaEvent& event);
    void OnMediaEvent(wxMediaEvent& event);
    void OnSize(wxSizeEvent& event);
    void UpdateAccessibility();

    wxMediaCtrl* m_pMedia = nullptr;
    double m_dAspect = 0.0;
    int m_nVideoWidth = 0;
    int m_nVideoHeight = 0;
    int m_nState = kStopped;
    bool m_bAudioOnly = false;
    bool m_bClipOpen = false;
    wxWindow* m_hOwner = nullptr;
    IPrompt* m_prompt = nullptr;
    std::unique_ptr<IPrompt> m_ownPrompt;
};
