// Outbox: what an SDK stand-in would send, as JSON lines (one object a line, in the order sent).
// Every record is kept in memory for tests; when the engine has an outbox folder
// (settings().outboxDir) it is also appended to <outboxDir>/<fileName>, which the first record
// of a run truncates, and each line is flushed at once. The file is opened close-on-exec and
// never through a symbolic link (a link under its name leaves the records in memory only). Each record gets
// "seq" (1, 2, ...), "uptime" (unscaled seconds since start) and "timestamp" (UTC Unix seconds of the
// engine's clock) ahead of the SDK's own fields.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace sdkcommon {

class Outbox {
public:
    explicit Outbox(std::string fileName) : fileName_(std::move(fileName)) {}
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Adds the envelope fields and writes the record. Returns the record as written.
    const nlohmann::ordered_json& Write(const nlohmann::ordered_json& fields);

    const std::vector<nlohmann::ordered_json>& records() const { return records_; }
    // The file written to, empty while only in memory.
    const std::string& path() const { return path_; }
    bool fileFailed() const { return failed_; }

private:
    void Open();
    std::string fileName_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool opened_ = false, failed_ = false;
    std::vector<nlohmann::ordered_json> records_;
};

// UTC Unix seconds of the current engine's clock (the system clock without one).
double UtcNow();

}  // namespace sdkcommon
