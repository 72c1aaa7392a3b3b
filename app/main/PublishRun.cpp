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

void CPublishRun::BuildEnded(bool built) {
    m_galleryBuilt = true;
    if (built) {
        // A stop that came after the last item is too late: the gallery is there to be shown.
        m_flags->idle = false;
        m_phase = RunPhase::kBuiltQuestion;
        return;
    }
    m_flags->idle = true;
    m_phase = RunPhase::kIdle;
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
