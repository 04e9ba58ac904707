/*
 * Keeps one process-wide list of sinks and passes each line to them in the order they were added.
 * Log::Write does no level check; the helpers in log.h do that before calling it, so a direct call
 * reaches the sinks at any level. One mutex guards the list and stays held while the sinks write,
 * so a sink must not log or change the list from its own Write.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging also works during the static initialization of other source
// files.
std::mutex& SinksMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

// Matches exact lowercase words only; on failure out keeps its previous value.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    if (text == "info") out = LogLevel::Info;
    else if (text == "warning" || text == "warn") out = LogLevel::Warning;
    else if (text == "error") out = LogLevel::Error;
    else if (text == "off") out = LogLevel::Off;
    else return false;
    return true;
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding text twice adds one. An empty text matches every
// line.
int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int CaptureSink::CountLevel(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Info) fmt::print(out, "{}\n", line);
    else fmt::print(out, "[{}] {}\n", LogLevelName(level), line);
}

// Mode "w" empties an existing file. If opening fails, file_ stays null, ok() is false and Write
// does nothing.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "w"); }
FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}
void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    fmt::print(file_, "[{}] {}\n", LogLevelName(level), line);
    // Flushing per line keeps the lines already logged if the process later crashes.
    std::fflush(file_);
}

void Log::SetLevel(LogLevel level) { level_ = level; }
LogLevel Log::Level() { return level_; }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(SinksMutex());
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(SinksMutex());
    auto& s = Sinks();
    // Drops every entry equal to sink, so one call undoes repeated adds.
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(SinksMutex());
    Sinks().clear();
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinksMutex());
    for (auto& s : Sinks()) s->Write(level, line);
}

}  // namespace engine
