/*
 * Adds one summary line on links and quit requests, or none when there were neither; the link
 * shown as last is the latest accepted one.
 */
#include "engine/app/application_service.h"

#include <fmt/format.h>

namespace engine {

void ApplicationService::Summarize(std::vector<std::string>& lines) {
    if (openedURLs.empty() && refusedURLs.empty() && quitRequests == 0) return;
    std::string line = fmt::format("app         {} links opened, {} refused", openedURLs.size(), refusedURLs.size());
    if (!openedURLs.empty()) line += fmt::format(" (last {})", openedURLs.back());
    if (quitRequests > 0) line += ", quit asked";
    lines.push_back(std::move(line));
}

}  // namespace engine
