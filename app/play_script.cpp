/*
 * Holds the table of script commands and turns script text into checked, timed lines. Registrars
 * in other files fill the table during static initialization, which has to happen before
 * ParseScript runs, because it looks up each command to check its argument count and validator. A
 * bad line adds an error and is left out, while parsing goes on, so one pass reports the problems
 * of the whole script. Lines keep the order of the text and are not sorted by time.
 */
#include "app/play_script.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <cstdlib>
#include <sstream>

namespace app {

// Only counts and logs; the run is not stopped. failedChecks is a reference, so the count reaches
// whoever created the context.
void ScriptContext::Fail(const std::string& why) {
    ++failedChecks;
    engine::LogError("script line {}: check failed: {} ({})", line.number, why, line.text);
}

// A local static is built on first use. Registrars in other files may run before this file's
// globals exist, so a plain global map could be used too early.
std::map<std::string, CommandSpec>& Commands::table() {
    static std::map<std::string, CommandSpec> t;
    return t;
}

// Registering a name again replaces the earlier command.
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

// Quotes may open inside a word: a"b c"d gives the single word ab cd. The any flag marks that a
// word has begun, so "" yields an empty word instead of nothing. An unclosed quote runs to the end
// of the line.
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
        std::vector<bool> wordQuoted;
        auto words = SplitWords(line, &wordQuoted);
        if (words.empty()) continue;
        if (words.size() < 2) {
            r.errors.push_back(fmt::format("line {}: expected TIME COMMAND ARGS...: {}", number, raw));
            continue;
        }
        char* end = nullptr;
        double t = std::strtod(words[0].c_str(), &end);
        // Catches both no number at all and trailing characters, such as "1.5s".
        if (end == words[0].c_str() || *end != '\0' || t < 0) {
            r.errors.push_back(fmt::format("line {}: bad time '{}'", number, words[0]));
            continue;
        }
        ScriptLine sl;
        sl.number = number;
        sl.time = t;
        sl.command = words[1];
        sl.args.assign(words.begin() + 2, words.end());
        sl.quoted.assign(wordQuoted.begin() + 2, wordQuoted.end());
        sl.text = raw;
        const CommandSpec* spec = Commands::Find(sl.command);
        if (!spec) {
            r.errors.push_back(fmt::format("line {}: unknown command '{}'", number, sl.command));
            continue;
        }
        int n = static_cast<int>(sl.args.size());
        // A negative maxArgs means no upper limit.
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
