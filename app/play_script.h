// Play scripts: one command a line, "TIME COMMAND ARGS...", TIME in seconds of unscaled time
// since the start, '#' starts a comment. Commands are registered by name; every module that
// adds something a script can drive registers its commands in its own app/commands_*.cpp.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine {
    int number = 0;  // line number in the file
    double time = 0;
    std::string command;
    std::vector<std::string> args;
    std::vector<bool> quoted;  // per argument: it was written in double quotes
    std::string text;  // the whole line, for reports
};

// What a running command can reach.
struct ScriptContext {
    engine::Engine& engine;
    const ScriptLine& line;
    int& failedChecks;
    bool& quit;
    // Reports a failed check with its line.
    void Fail(const std::string& why);
};

struct CommandSpec {
    int minArgs = 0;
    int maxArgs = -1;  // -1: any
    // Checks the arguments before the run starts; returns an error text or "".
    std::function<std::string(const std::vector<std::string>&)> validate;
    std::function<void(ScriptContext&)> run;
};

class Commands {
public:
    static void Register(const std::string& name, CommandSpec spec);
    static const CommandSpec* Find(const std::string& name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, CommandSpec>& table();
};

// Registers a module's commands at start-up: `static app::CommandRegistrar reg([] { ... });`
struct CommandRegistrar {
    explicit CommandRegistrar(const std::function<void()>& fn) { fn(); }
};

struct ParseResult {
    std::vector<ScriptLine> lines;
    std::vector<std::string> errors;  // "line N: ..."
};

// Parses and validates a script; unknown commands and bad lines are errors, and so are a time
// that is not a finite number of seconds, a time earlier than the line before and an
// unterminated quote.
ParseResult ParseScript(const std::string& text);

// The built-in demo script.
const std::string& DefaultScript();

// A finite number in decimal ("0.5", "-2", "1e3"; never "nan" or "inf"), all of the text.
bool ParseFiniteNumber(const std::string& text, double& out);
// A whole number in decimal digits (optional '-') within [min, max], all of the text.
bool ParseWholeNumber(const std::string& text, long long min, long long max, long long& out);

// Splits a line into words; "double quotes" keep spaces together. `quoted`, when given, tells
// for each word whether it had double quotes.
std::vector<std::string> SplitWords(const std::string& line, std::vector<bool>* quoted = nullptr);

}  // namespace app

namespace app {

// "expect KIND ARGS...": kinds are registered like commands. run returns "" when the check holds,
// otherwise what was found instead.
struct ExpectationSpec {
    int minArgs = 1;
    std::function<std::string(engine::Engine&, const std::vector<std::string>&)> run;
    // Checks the check's own arguments (after KIND) before the run starts; returns an error text or "".
    std::function<std::string(const std::vector<std::string>&)> validate = nullptr;
};
void RegisterExpectation(const std::string& kind, ExpectationSpec spec);

}  // namespace app

namespace app {

// Watchers follow a whole run: `start` sees the parsed script before the first frame (and resets
// what an earlier run left), `frame` runs at the end of every frame, before that frame's commands.
struct RunWatcher {
    std::function<void(const std::vector<ScriptLine>&)> start;
    std::function<void(engine::Engine&)> frame;
};
void RegisterRunWatcher(RunWatcher watcher);
void StartRunWatchers(const std::vector<ScriptLine>& lines);
void RunWatchersAfterFrame(engine::Engine& engine);

}  // namespace app
