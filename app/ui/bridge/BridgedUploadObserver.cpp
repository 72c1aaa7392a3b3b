// Values come back through the bridge; the last good one stands in when the window is gone.
#include "BridgedUploadObserver.h"

std::string CBridgedUploadObserver::GetAlbumName() {
    // An empty optional means the bridge is detached; the cached name then answers instead, either
    // the one given to the constructor or the last one read.
    std::optional<std::string> name = m_bridge->Call([&] { return m_target.GetAlbumName(); });
    // The lock is taken only after Call returns, so no thread holds m_mutex while it waits for the
    // UI thread.
    std::lock_guard lock(m_mutex);
    if (name) m_albumName = std::move(*name);
    return m_albumName;
}

std::string CBridgedUploadObserver::GetAlias() {
    // This works as GetAlbumName does: a fresh alias replaces the cache, and an empty result keeps
    // it.
    std::optional<std::string> alias = m_bridge->Call([&] { return m_target.GetAlias(); });
    std::lock_guard lock(m_mutex);
    if (alias) m_alias = std::move(*alias);
    return m_alias;
}

void CBridgedUploadObserver::SetStatusText(const std::string& text) {
    (void)m_bridge->Call([&] { m_target.SetStatusText(text); });
}

bool CBridgedUploadObserver::OnUploadDone() {
    // With the window gone there is no answer, so the done report yields false.
    return m_bridge->Call([&] { return m_target.OnUploadDone(); }).value_or(false);
}

void CBridgedUploadObserver::OnUploadFailed(int code) {
    (void)m_bridge->Call([&] { m_target.OnUploadFailed(code); });
}

void CBridgedUploadObserver::OnUploadFailed(int code, const std::string& reason) {
    (void)m_bridge->Call([&] { m_target.OnUploadFailed(code, reason); });
}

void CBridgedUploadObserver::OnHttpStatus(const std::string& text) {
    (void)m_bridge->Call([&] { m_target.OnHttpStatus(text); });
}

void CBridgedUploadObserver::OnHttpProgress(int percent) {
    (void)m_bridge->Call([&] { m_target.OnHttpProgress(percent); });
}

void CBridgedUploadObserver::OnHttpDone() {
    (void)m_bridge->Call([&] { m_target.OnHttpDone(); });
}
