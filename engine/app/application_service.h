// The per-engine state behind Application and Screen: what the game asked of the device (links
// opened or refused, quit requests) and the screen's sleep timeout. Tests read it; the app's
// summary reports it. Created on first use through Engine::Get<ApplicationService>().
#pragma once

#include "engine/core/engine.h"

#include <string>
#include <vector>

namespace engine {

class ApplicationService : public Service {
public:
    std::vector<std::string> openedURLs;   // accepted, in call order
    std::vector<std::string> refusedURLs;  // refused, in call order
    int quitRequests = 0;
    int sleepTimeout = -2;  // Screen::SystemSetting

    void Summarize(std::vector<std::string>& lines) override;
};

}  // namespace engine
