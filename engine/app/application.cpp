/*
 * Answers device queries from the current engine's settings and logs requests in its
 * ApplicationService. Settings and Record are the helpers that cope with a missing engine: the
 * first falls back to default settings, the second returns null, and callers then give empty
 * results. OpenURL relies on IsOpenableURL for its verdict and only adds the logging and
 * recording.
 */
#include "engine/app/application.h"

#include "engine/app/application_service.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

#include <cctype>
#include <sstream>

namespace engine {

namespace {
const EngineSettings& Settings() {
    // Static, so the returned reference stays valid after the call.
    static const EngineSettings defaults;
    Engine* e = Engine::currentOrNull();
    return e ? e->settings() : defaults;
}

ApplicationService* Record() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<ApplicationService>() : nullptr;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

NetworkReachability Application::internetReachability() {
    switch (Settings().internetReachability) {
        case 1: return NetworkReachability::ReachableViaCarrierDataNetwork;
        case 2: return NetworkReachability::ReachableViaLocalAreaNetwork;
        default: return NetworkReachability::NotReachable;
    }
}

int Application::systemMemorySize() { return Settings().systemMemoryMB; }

bool Application::isFocused() {
    Engine* e = Engine::currentOrNull();
    // Without an engine the app counts as focused and, below, as not paused.
    return e ? e->hasFocus() : true;
}

bool Application::isPaused() {
    Engine* e = Engine::currentOrNull();
    return e && e->isPaused();
}

bool Application::IsOpenableURL(std::string_view url) {
    size_t rest = 0;
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (StartsWithNoCase(url, scheme)) {
            rest = scheme.size();
            break;
        }
    }
    if (rest == 0 || rest == url.size()) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        // Rejects space, control characters and DEL; bytes from 0x80 up, as in UTF-8 text, pass.
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    ApplicationService* s = Record();
    if (!IsOpenableURL(url)) {
        LogWarning("OpenURL refused: \"{}\" (only http, https and market links are opened)", url);
        // Without an engine only the record is skipped; the verdict stays the same.
        if (s) s->refusedURLs.emplace_back(url);
        return false;
    }
    LogInfo("OpenURL {}", url);
    if (s) s->openedURLs.emplace_back(url);
    return true;
}

void Application::Quit() {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    LogInfo("Application.Quit");
    ++e->Get<ApplicationService>().quitRequests;
    e->RequestQuit();
}

std::vector<std::string> Application::openedURLs() {
    ApplicationService* s = Record();
    // Returns a copy, so a list fetched earlier does not grow with later requests.
    return s ? s->openedURLs : std::vector<std::string>{};
}

std::vector<std::string> Application::refusedURLs() {
    ApplicationService* s = Record();
    return s ? s->refusedURLs : std::vector<std::string>{};
}

int Application::quitRequests() {
    ApplicationService* s = Record();
    return s ? s->quitRequests : 0;
}

int Application::ReadMachineMemoryMB(const std::string& meminfoPath) {
    std::string text;
    files::ReadFile(meminfoPath, text, 1 << 20);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, unit;
        long long kb = 0;
        // Lines whose second word is not a number are passed over, as are other keys.
        if (!(words >> key >> kb) || key != "MemTotal:") continue;
        words >> unit;
        if (kb <= 0 || unit != "kB") return 0;
        long long mb = kb / 1024;
        // Division rounds down: 8388608 kB gives 8192, while 1023 kB gives 0. The upper bound
        // keeps the cast within int.
        return mb > 0 && mb < (1LL << 31) ? static_cast<int>(mb) : 0;
    }
    return 0;
}

}  // namespace engine
