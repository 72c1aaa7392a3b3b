// The notify window of an HTTP client: status texts, upload progress and the end of a request body.
#pragma once

#include <string>

/// Receives what a CHttpClient reports while it works. The client calls it on its own thread and
/// waits until each call returns.
class IHttpNotify {
public:
    virtual ~IHttpNotify() = default;
    /// A status text ("Connecting", "Receiving", "Received" through the text table).
    virtual void OnHttpStatus(const std::string& text) = 0;
    /// Percent 0..100 of a PUT body sent so far.
    virtual void OnHttpProgress(int percent) = 0;
    /// A PUT body has been sent (or given up).
    virtual void OnHttpDone() = 0;
};
