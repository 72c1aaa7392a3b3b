// The version-check worker and its detached start.
#include "CheckVersionThread.h"

#include <thread>

int CheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                       std::shared_ptr<IShellOpener> opener) {
    if (!client->PingAndCheckVersion()) return 0;
    if (!prompt || !client->ClaimNewVersionQuestion()) return 0;
    if (prompt->Show(kNewVersionQuestion, PromptStyle::kYesNoQuestion) == PromptAnswer::kYes &&
        opener) {
        (void)opener->OpenUrl(kDownloadPageUrl);
    }
    return 0;
}

void StartCheckVersionThread(std::shared_ptr<CPromoClient> client, std::shared_ptr<IPrompt> prompt,
                             std::shared_ptr<IShellOpener> opener) {
    std::thread(CheckVersionThread, std::move(client), std::move(prompt), std::move(opener))
        .detach();
}
