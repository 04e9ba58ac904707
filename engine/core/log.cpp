/*
 * Passes each log entry to the registered sinks, and makes control characters and malformed bytes
 * visible before a person sees them. The static `Log` methods share one list of sinks behind one
 * mutex, held while the sinks write, so entries from several threads do not interleave. The
 * console and file sinks wrap the text in `Shown`, which escapes it only when needed, and then
 * print it. The capture sink stores the raw text under a mutex of its own, because its readers do
 * not come through `Log`.
 */
#include "engine/core/log.h"

#include "engine/core/files.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// Function-local statics are built on first use, so logging from another file's static initializer
// finds the mutex and the list ready.
std::mutex& SinksMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
// Length of the well-formed UTF-8 sequence at text[i] (2 to 4), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    size_t n = 0;
    // Bounds for the second byte only; some lead bytes narrow them below. Later bytes take the
    // full range 0x80 to 0xBF. Example: E2 82 AC gives n = 3 and passes, while E0 82 AC fails
    // because 82 is below lo = A0.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong form
        if (b == 0xED) hi = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; the check also keeps the
    // reads below inside the view.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// A quick test that may say yes too often: any byte from 0x7F up counts, so valid accented text is
// also sent through EscapeLogText, which then leaves it unchanged.
bool NeedsEscape(std::string_view text, bool keepLineBreaks) {
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n' && keepLineBreaks) continue;
        if (b < 0x20 || b >= 0x7F) return true;  // a control, or UTF-8 to check
    }
    return false;
}

}  // namespace

std::string EscapeLogText(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += text[i++];
            continue;
        }
        if (b < 0x80) {
            switch (b) {
                case '\n':
                    out += keepLineBreaks ? "\n" : "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    // Also reached by DEL, which the printable test above excludes: 0x7F becomes
                    // "\x7f".
                    out += fmt::format("\\x{:02x}", b);
                    break;
            }
            ++i;
            continue;
        }
        const size_t n = Utf8Length(text, i);
        // Only the one bad byte is consumed, so decoding picks up again at the next one: E2
        // followed by 'A' gives "\xe2A" and the 'A' is not lost.
        if (n == 0) {
            out += fmt::format("\\x{:02x}", b);
            ++i;
            continue;
        }
        // The C1 controls U+0080..U+009F (CSI among them) are commands to a terminal too.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (b == 0xC2 && second < 0xA0)
            out += fmt::format("\\u{:04x}", second);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

// Matches exact lowercase names and leaves `out` untouched on failure, so a caller can preset a
// default. "warn" is accepted as well, though LogLevelName gives "warning".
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

// Takes no lock itself: Count locks mutex_, which is not recursive.
bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one. An empty text matches
// every line.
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

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

namespace {
// The text as a console or a file shows it: escaped where it needs it.
class Shown {
public:
    // text_ views either the caller's text or escaped_, so the caller's text must outlive this
    // object. Do not copy a Shown: the copy's view would still point into the first one's
    // escaped_. The sinks use it as a temporary, which lives until Print returns.
    Shown(std::string_view text, bool keepLineBreaks) : text_(text) {
        if (NeedsEscape(text, keepLineBreaks)) {
            escaped_ = EscapeLogText(text, keepLineBreaks);
            text_ = escaped_;
        }
    }
    std::string_view text() const { return text_; }

private:
    std::string escaped_;
    std::string_view text_;
};
}  // namespace

void ConsoleSink::Write(LogLevel level, std::string_view line) { Print(level, Shown(line, false).text()); }
void ConsoleSink::WriteLines(LogLevel level, std::string_view lines) { Print(level, Shown(lines, true).text()); }

void ConsoleSink::Print(LogLevel level, std::string_view text) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Info) fmt::print(out, "{}\n", text);
    else fmt::print(out, "[{}] {}\n", LogLevelName(level), text);
}

// A failed open is not reported here: file_ stays null, ok() returns false and Print drops every
// entry.
FileSink::FileSink(const std::string& path, bool append) {
    file_ = files::OpenForWriting(path, append ? files::WriteMode::Append : files::WriteMode::Truncate);
}
FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}
void FileSink::Write(LogLevel level, std::string_view line) { Print(level, Shown(line, false).text()); }
void FileSink::WriteLines(LogLevel level, std::string_view lines) { Print(level, Shown(lines, true).text()); }

void FileSink::Print(LogLevel level, std::string_view text) {
    if (!file_) return;
    fmt::print(file_, "[{}] {}\n", LogLevelName(level), text);
    // Flushed after each entry, so lines already written reach the system even if the process then
    // crashes.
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
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(SinksMutex());
    Sinks().clear();
}

// Does not check the level; the callers in the header do that before they format. The mutex is
// held during the sinks' calls and is not recursive, so a sink must not log or change the list of
// sinks from inside Write.
void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinksMutex());
    for (auto& s : Sinks()) s->Write(level, line);
}

void Log::WriteBlock(LogLevel level, std::string_view lines) {
    // Unlike Write, this filters by level itself. With the level at Off (3), an Error block (2)
    // stops here.
    if (!Enabled(level)) return;
    std::lock_guard lock(SinksMutex());
    for (auto& s : Sinks()) s->WriteLines(level, lines);
}

}  // namespace engine
