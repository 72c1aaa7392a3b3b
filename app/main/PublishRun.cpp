// The publish run's states and flags.
#include "PublishRun.h"

CPublishRun::CPublishRun() : m_flags(std::make_shared<PublishRunFlags>()) {}

bool CPublishRun::EditingLocked() const {
    return m_phase == RunPhase::kBuilding || m_phase == RunPhase::kStopping ||
           m_phase == RunPhase::kUploading;
}

void CPublishRun::Begin(const std::string& galleryDir, RunPhase phase) {
    // Fresh flags per run: a worker of an earlier run that still winds down keeps its own.
    m_flags = std::make_shared<PublishRunFlags>();
    m_flags->idle = false;
    m_flags->stopRequested = false;
    m_galleryDir = galleryDir;
    m_phase = phase;
}

void CPublishRun::BeginBuild(const std::string& galleryDir) {
    Begin(galleryDir, RunPhase::kBuilding);
    m_failedItems.clear();
}

void CPublishRun::BeginUpload(const std::string& galleryDir) {
    if (m_phase == RunPhase::kBuiltQuestion) {
        // The same run goes on: the builder has ended, the flags stay with the run.
        m_flags->stopRequested = false;
        m_phase = RunPhase::kUploading;
        return;
    }
    Begin(galleryDir, RunPhase::kUploading);
}

bool CPublishRun::Stop() {
    if (m_phase != RunPhase::kBuilding && m_phase != RunPhase::kUploading) return false;
    m_flags->idle = true;
    m_flags->stopRequested = true;
    m_phase = RunPhase::kStopping;
    return true;
}

bool CPublishRun::BuildEnded(bool built) {
    m_galleryBuilt = true;
    // A Stop that the builder no longer saw (it came after the last item) ends the run all the
    // same: the user asked for no more, so nothing is shown and nothing is uploaded.
    if (built && m_phase == RunPhase::kBuilding) {
        m_flags->idle = false;
        m_phase = RunPhase::kBuiltQuestion;
        return true;
    }
    m_flags->idle = true;
    m_phase = RunPhase::kIdle;
    return false;
}

void CPublishRun::EndWithoutUpload() {
    m_flags->idle = true;
    m_phase = RunPhase::kIdle;
}

void CPublishRun::UploadEnded() {
    m_flags->idle = true;
    m_flags->stopRequested = true;
    m_phase = RunPhase::kIdle;
}
