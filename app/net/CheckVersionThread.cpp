// The version-check worker and its detached start.
#include "CheckVersionThread.h"

#include <system_error>
#include <thread>

// The ping comes first; when it makes no ping, gets no usable reply or hears of no new version,
// the worker ends without touching the prompt or the opener.
int CheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                       std::shared_ptr<IShellOpener> opener) {
    if (!client->PingAndCheckVersion()) return 0;
    // A null prompt is tested before the claim, so it never uses up the once-a-week question.
    if (!prompt || !client->ClaimNewVersionQuestion()) return 0;
    if (prompt->Show(kNewVersionQuestion, PromptStyle::kYesNoQuestion) == PromptAnswer::kYes &&
        opener) {
        (void)opener->OpenUrl(kDownloadPageUrl);
    }
    return 0;
}

bool StartCheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                             std::shared_ptr<IShellOpener> opener) {
    if (!client->TryBeginVersionCheck()) return false;
    try {
        // The client is copied, not moved, into the thread because the catch below still needs it
        // to give the claim back.
        std::thread(
            [](std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
               std::shared_ptr<IShellOpener> opener) {
                CheckVersionThread(client, std::move(prompt), std::move(opener));
                // The claim is released only after the whole worker, question and opening
                // included, has returned.
                client->EndVersionCheck();
            },
            client, std::move(prompt), std::move(opener))
            .detach();
    } catch (const std::system_error&) {
        // No thread to be had now: the claim is given back and a later tick tries again.
        client->EndVersionCheck();
        return false;
    }
    return true;
}
