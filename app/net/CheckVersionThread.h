// The version-check worker: one usage ping, and the new-version question when it announces one.
#pragma once

#include <memory>

#include "IPrompt.h"
#include "IShellOpener.h"
#include "PromoClient.h"

/// The new-version question, fixed English.
inline constexpr char kNewVersionQuestion[] =
    "New version of the Albavista is available. Do you want to download it?";
/// The maker's download page, opened when the question is answered Yes.
inline constexpr char kDownloadPageUrl[] = "http://www.tessaray.example/albavista/download.html";

/// Runs one CPromoClient::PingAndCheckVersion. When it announces a new version (and no earlier
/// worker of this run has asked), asks kNewVersionQuestion with Yes and No through `prompt` and
/// on Yes opens kDownloadPageUrl through `opener`. Returns 0.
///
/// The prompt and the opener are called on the calling thread: the main window hands in forms
/// that run them on the UI thread (and answer No, or open nothing, once the window is gone).
/// A null prompt asks nothing.
int CheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                       std::shared_ptr<IShellOpener> opener);

/// Starts CheckVersionThread on a detached thread that shares ownership of all three objects;
/// nothing ever waits for it, also not at exit. At most one runs at a time for a client: while
/// an earlier one has not ended, none is started and the result is false.
bool StartCheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                             std::shared_ptr<IShellOpener> opener);
