/*
 * Keeps each record in memory first and then mirrors it to the file as one JSON line, so the list
 * stays complete when no file can be written. The first Write opens the file through Open, and
 * later ones reuse the handle until the destructor closes it.
 */
#include "packages/sdk_common/outbox.h"

#include "packages/sdk_common/dispatcher.h"

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace sdkcommon {

double UtcNow() {
    auto* e = engine::Engine::currentOrNull();
    if (e && e->settings().utcClock) return e->settings().utcClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Outbox::~Outbox() {
    if (file_) std::fclose(file_);
}

void Outbox::Open() {
    // Set before the early returns, so a missing engine, an empty folder setting or a failed open
    // is final and not retried at each Write.
    opened_ = true;
    auto* e = engine::Engine::currentOrNull();
    if (!e || e->settings().outboxDir.empty()) return;
    std::filesystem::path dir(e->settings().outboxDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / fileName_).string();
    // The file name is ours: a link planted under it is refused, never followed.
    std::string error;
    file_ = engine::files::OpenForWriting(path, engine::files::WriteMode::TruncateOwnName, &error);
    if (!file_) {
        failed_ = true;
        engine::LogWarning("SDK outbox {} cannot be written ({}); records stay in memory only", path, error);
        return;
    }
    path_ = path;
}

// The returned reference points into records_, so a later Write that grows the vector can
// invalidate it.
const nlohmann::ordered_json& Outbox::Write(const nlohmann::ordered_json& fields) {
    if (!opened_) Open();
    nlohmann::ordered_json rec;
    rec["seq"] = records_.size() + 1;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    rec["uptime"] = std::round(Now() * 1000.0) / 1000.0;
    rec["timestamp"] = std::round(UtcNow() * 1000.0) / 1000.0;
    for (auto it = fields.begin(); it != fields.end(); ++it) rec[it.key()] = it.value();
    records_.push_back(std::move(rec));
    if (file_) {
        // Invalid UTF-8 is replaced here, where the default handler would throw.
        std::string line = records_.back().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
    return records_.back();
}

}  // namespace sdkcommon
