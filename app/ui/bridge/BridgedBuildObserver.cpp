// Every report is a blocking call on the UI thread; a detached bridge drops it.
#include "BridgedBuildObserver.h"

void CBridgedBuildObserver::OnProgress(int percent) {
    (void)m_bridge->Call([&] { m_target.OnProgress(percent); });
}

void CBridgedBuildObserver::OnStatusText(const std::string& text) {
    (void)m_bridge->Call([&] { m_target.OnStatusText(text); });
}

void CBridgedBuildObserver::OnMessage(const std::string& text) {
    (void)m_bridge->Call([&] { m_target.OnMessage(text); });
}

void CBridgedBuildObserver::OnItemFailed(const std::string& message) {
    (void)m_bridge->Call([&] { m_target.OnItemFailed(message); });
}

void CBridgedBuildObserver::OnGalleryBuilt(const std::string* indexPath) {
    (void)m_bridge->Call([&] { m_target.OnGalleryBuilt(indexPath); });
}
