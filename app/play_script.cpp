/*
 * Turns the text of a play script into checked commands and keeps the table they are looked up in.
 * ParseScript cuts a line at its comment, splits it with SplitWords, reads the time, finds the
 * command's spec and lets the spec check the arguments. A line that fails a step adds an error and
 * stays out of the result, and parsing goes on with the next line. Commands must be registered
 * before a script is parsed, or their lines are reported as unknown.
 */
#include "app/play_script.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

void ScriptContext::Fail(const std::string& why) {
    ++failedChecks;
    engine::LogError("script line {}: check failed: {} ({})", line.number, why, line.text);
}

std::map<std::string, CommandSpec>& Commands::table() {
    // Built on first use, so registrars that run during static initialisation in other source
    // files find a constructed map whatever the order.
    static std::map<std::string, CommandSpec> t;
    return t;
}

// A second registration under the same name replaces the first.
void Commands::Register(const std::string& name, CommandSpec spec) { table()[name] = std::move(spec); }

const CommandSpec* Commands::Find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> Commands::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

bool ParseFiniteNumber(const std::string& text, double& out) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes "nan" and "inf" and stops at the first character it can't use: "1.5x"
    // leaves ptr short of the end and is refused. On failure out keeps its old value.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseWholeNumber(const std::string& text, long long min, long long max, long long& out) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses "" (0 == 0) and a lone "-" (1 == 1), which the digit loop would let through.
    if (digits == text.size()) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

std::vector<std::string> SplitWords(const std::string& line, std::vector<bool>* quotedWords) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false, hadQuote = false;
    auto push = [&] {
        out.push_back(cur);
        if (quotedWords) quotedWords->push_back(hadQuote);
        cur.clear();
        any = hadQuote = false;
    };
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            // A quote alone begins a word, so "" gives an empty argument instead of nothing.
            // Quotes inside a word join its parts: a"b c"d is the one word ab cd.
            any = hadQuote = true;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) push();
            continue;
        }
        cur += ch;
        any = true;
    }
    if (any) push();
    return out;
}

ParseResult ParseScript(const std::string& text) {
    ParseResult r;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    double lastTime = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = raw;
        // A '#' outside quotes starts a comment.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        if (quoted) {
            r.errors.push_back(fmt::format("line {}: unterminated quote: {}", number, raw));
            continue;
        }
        std::vector<bool> wordQuoted;
        auto words = SplitWords(line, &wordQuoted);
        if (words.empty()) continue;
        if (words.size() < 2) {
            r.errors.push_back(fmt::format("line {}: expected TIME COMMAND ARGS...: {}", number, raw));
            continue;
        }
        double t = 0;
        if (!ParseFiniteNumber(words[0], t) || t < 0) {
            r.errors.push_back(fmt::format("line {}: bad time '{}'", number, words[0]));
            continue;
        }
        // Lines run in the order of their times: one that goes back would never run where it stands.
        if (t < lastTime) {
            r.errors.push_back(fmt::format("line {}: time {} is earlier than the line before ({})", number,
                                           words[0], lastTime));
            continue;
        }
        // Moved on before the command is looked up, so a line refused later still counts for the
        // order: after "5 nosuch", a line at 4 is an error too.
        lastTime = t;
        ScriptLine sl;
        sl.number = number;
        sl.time = t;
        sl.command = words[1];
        sl.args.assign(words.begin() + 2, words.end());
        // Skips the same two words as args, TIME and COMMAND, so that quoted[i] belongs to
        // args[i].
        sl.quoted.assign(wordQuoted.begin() + 2, wordQuoted.end());
        sl.text = raw;
        const CommandSpec* spec = Commands::Find(sl.command);
        if (!spec) {
            r.errors.push_back(fmt::format("line {}: unknown command '{}'", number, sl.command));
            continue;
        }
        int n = static_cast<int>(sl.args.size());
        if (n < spec->minArgs || (spec->maxArgs >= 0 && n > spec->maxArgs)) {
            r.errors.push_back(fmt::format("line {}: wrong number of arguments for '{}'", number, sl.command));
            continue;
        }
        if (spec->validate) {
            std::string err = spec->validate(sl.args);
            if (!err.empty()) {
                r.errors.push_back(fmt::format("line {}: {}", number, err));
                continue;
            }
        }
        r.lines.push_back(std::move(sl));
    }
    return r;
}

}  // namespace app
