// The engine's log: info, warning and error lines to any number of sinks (console, file, capture).
// Level filtering happens before formatting, so a disabled level costs one comparison.
// A line often carries outside text (remote values, script lines, file names). The sinks that
// show lines to people (console, file) show its control characters as escapes ("\n", "\x1b"),
// so no text can start a line of its own, forge a level or reach the terminal as a command; only
// an entry written with WriteBlock (the app's own multi-line dumps) keeps its line breaks there.
// Sinks that keep entries (the capture of tests and "expect log") get the text as it was written.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

const char* LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& out);

// The text with control characters (C0, DEL, C1) shown as escapes ("\n", "\t", "\x1b",
// "\u009b") and bytes that are not UTF-8 as "\xNN"; other text, emoji included, stays as it is.
// With keepLineBreaks, '\n' stays a line break.
std::string EscapeLogText(std::string_view text, bool keepLineBreaks = false);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    // An entry of several lines (Log::WriteBlock); by default written as one entry.
    virtual void WriteLines(LogLevel level, std::string_view lines) { Write(level, lines); }
};

// Keeps every line in memory; tests and the play script's "expect log" read it.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    bool Contains(std::string_view text) const;
    // Number of lines that contain text.
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    std::vector<Line> Lines() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Info to standard output, warnings and errors to standard error with their level; escaped.
class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
    void WriteLines(LogLevel level, std::string_view lines) override;

private:
    void Print(LogLevel level, std::string_view text);
};

// Writes every line to a file, opened close-on-exec at the path given; `append` keeps what the
// file holds (a relaunched process continues its predecessor's log).
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path, bool append = false);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view line) override;
    void WriteLines(LogLevel level, std::string_view lines) override;

private:
    void Print(LogLevel level, std::string_view text);
    std::FILE* file_ = nullptr;
};

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool Enabled(LogLevel level) { return static_cast<int>(level) >= static_cast<int>(level_); }
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // One entry: a console or file shows it on one line (see above).
    static void Write(LogLevel level, std::string_view line);
    // Several lines as one entry (a dump): shown with its line breaks.
    static void WriteBlock(LogLevel level, std::string_view lines);

    static void Info(std::string_view line) { if (Enabled(LogLevel::Info)) Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) {
        if (Enabled(LogLevel::Warning)) Write(LogLevel::Warning, line);
    }
    static void Error(std::string_view line) { if (Enabled(LogLevel::Error)) Write(LogLevel::Error, line); }

private:
    static inline LogLevel level_ = LogLevel::Info;
};

// Formatting forms: engine::LogInfo("car {} at {:.1f}", name, speed).
template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    if (Log::Enabled(LogLevel::Info)) Log::Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    if (Log::Enabled(LogLevel::Warning))
        Log::Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    if (Log::Enabled(LogLevel::Error)) Log::Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine
