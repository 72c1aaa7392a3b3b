// What the gallery builder tells the window that started it.
#pragma once

#include <string>

/// Receives the builder's reports, all on the builder's thread and one at a time; each call
/// returns only once it has been handled (the builder waits, as for a sent window message).
class IGalleryBuildObserver {
public:
    virtual ~IGalleryBuildObserver() = default;

    /// Progress of the run in percent (0 to 99; a clip's conversion may report up to about 100).
    virtual void OnProgress(int percent) = 0;
    /// New text for the status line.
    virtual void OnStatusText(const std::string& text) = 0;
    /// A message to show with an OK button (a clip that could not be converted, a data file that
    /// could not be written); the run goes on once it has been shown.
    virtual void OnMessage(const std::string& text) = 0;
    /// An item whose files could not all be made (a picture that cannot be read or is too large,
    /// a clip that cannot be copied or converted), with the reason naming its file. The run goes
    /// on and the item stays in the data file. Ignored unless overridden.
    virtual void OnItemFailed(const std::string& message) { (void)message; }
    /// The run has ended: `indexPath` is the full path of the gallery's index.html, or null when
    /// the run was stopped. The pointer is valid only during the call.
    virtual void OnGalleryBuilt(const std::string* indexPath) = 0;
};
