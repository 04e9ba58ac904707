/*
 * Plays a whole session from a script and turns the outcome into an exit code. Run parses the
 * script before it touches the log or builds an engine, so a bad script ends early with 2. The
 * main loop then steps a frame, lets the watchers look at it and runs the commands that have come
 * due. Commands report back through the failure count and the quit flag, which each ScriptContext
 * holds by reference. The summary is gathered while the engine lives and printed once it is gone.
 */
#include "app/runner.h"

#include "app/play_script.h"
#include "content/scenes.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/time.h"
#include "packages/android/android_bridge.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string_view>
#include <thread>

namespace app {

namespace {
// Set by Run once the script has parsed and released at its end; outside that span
// RunnerLogContains answers false.
std::shared_ptr<engine::CaptureSink> g_capture;

// 16 MiB, that is 16 * 1,048,576 = 16,777,216 bytes.
constexpr size_t kMaxScriptBytes = 16 << 20;

// Counts the lines of each level as they pass, for the summary.
class CountingSink : public engine::LogSink {
public:
    int counts[3] = {0, 0, 0};
    void Write(engine::LogLevel level, std::string_view) override {
        int i = static_cast<int>(level);
        // A level outside 0 to 2 is dropped instead of writing past the array. The summary reads
        // the slots as info, warnings and errors.
        if (i >= 0 && i < 3) ++counts[i];
    }
};

// A console sink that lets through only lines at or above a level.
class FilteredConsole : public engine::ConsoleSink {
public:
    explicit FilteredConsole(engine::LogLevel min) : min_(min) {}
    void Write(engine::LogLevel level, std::string_view line) override {
        if (static_cast<int>(level) >= static_cast<int>(min_)) engine::ConsoleSink::Write(level, line);
    }
    void WriteLines(engine::LogLevel level, std::string_view lines) override {
        // The batch has one level, so it is passed on or dropped as a whole.
        if (static_cast<int>(level) >= static_cast<int>(min_)) engine::ConsoleSink::WriteLines(level, lines);
    }

private:
    engine::LogLevel min_;
};

// Whether this process is the app relaunched by its own freeze recovery; the mark is read once.
bool RelaunchedImage() {
    const char* mark = std::getenv(android::Bridge::kRelaunchedVariable);
    const bool relaunched = mark && std::string_view(mark) == "1";
    // Comes after the comparison, because mark may point into the environment that this changes. A
    // second call returns false, and processes started later don't inherit the mark.
    unsetenv(android::Bridge::kRelaunchedVariable);
    return relaunched;
}

// The machine's offset of local time from UTC now, in seconds.
int MachineLocalOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Falls back to UTC when the local time can't be had. tm_gmtoff counts seconds east of UTC, so
    // UTC+1 gives 3600.
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}
}  // namespace

bool RunnerLogContains(const std::string& text) { return g_capture && g_capture->Contains(text); }

int Run(const RunOptions& o) {
    std::string scriptText;
    std::string scriptName = "built-in demo script";
    if (!o.scriptPath.empty()) {
        // A regular file or a pipe; a directory or a device is refused, not read as an empty script.
        std::string why;
        if (engine::files::ReadFile(o.scriptPath, scriptText, kMaxScriptBytes, &why, true) !=
            engine::files::ReadStatus::Ok) {
            fmt::print(stderr, "cannot read the script {}: {}\n", engine::EscapeLogText(o.scriptPath), why);
            return 2;
        }
        scriptName = o.scriptPath;
    } else {
        scriptText = DefaultScript();
    }
    ParseResult parsed = ParseScript(scriptText);
    if (!parsed.errors.empty()) {
        // The log sinks aren't set up yet, so every parse error goes straight to stderr, all of
        // them in one go.
        for (auto& e : parsed.errors)
            fmt::print(stderr, "{}: {}\n", engine::EscapeLogText(scriptName), engine::EscapeLogText(e));
        return 2;
    }

    engine::Log::ClearSinks();
    engine::Log::SetLevel(o.level);
    g_capture = std::make_shared<engine::CaptureSink>();
    auto counter = std::make_shared<CountingSink>();
    engine::Log::AddSink(g_capture);
    engine::Log::AddSink(counter);
    engine::Log::AddSink(std::make_shared<FilteredConsole>(o.quiet ? engine::LogLevel::Warning : o.level));
    if (!o.logFile.empty()) {
        // A relaunched image (the freeze watchdog's restart) continues the log it started.
        const bool relaunched = RelaunchedImage();
        auto file = std::make_shared<engine::FileSink>(o.logFile, relaunched);
        if (!file->ok())
            fmt::print(stderr, "cannot open the log file {}\n", engine::EscapeLogText(o.logFile));
        else engine::Log::AddSink(file);
        if (relaunched) engine::LogInfo("the app was relaunched: the log continues");
    }

    engine::EngineSettings s;
    s.seed = o.seed;
    s.frameDt = o.dt;
    s.culture = o.culture;
    s.prefsPath = o.prefsPath.empty() ? "citygame-prefs.db" : o.prefsPath;
    s.internetReachability = o.reachability;
    // A positive option wins, then what the machine reports; if that is not positive either, the
    // next line takes the default of EngineSettings.
    s.systemMemoryMB = o.memoryMB > 0 ? o.memoryMB : engine::Application::ReadMachineMemoryMB();
    if (s.systemMemoryMB <= 0) s.systemMemoryMB = engine::EngineSettings{}.systemMemoryMB;
    s.screenWidth = o.screenWidth;
    s.screenHeight = o.screenHeight;
    s.localOffsetSeconds = o.localOffsetSet ? o.localOffsetMinutes * 60 : MachineLocalOffsetSeconds();
    if (o.utcStart >= 0 || !o.realtime) {
        // The UTC clock runs with the play's unscaled time from a fixed start (--utc: the same script
        // gives the same dates) or from the machine's clock at start-up, so that dates and ad gaps
        // follow the play also when frames are stepped faster than real time.
        const double start = o.utcStart >= 0 ? o.utcStart
                                              : std::chrono::duration<double>(
                                                    std::chrono::system_clock::now().time_since_epoch())
                                                    .count();
        // Copies start, since the lambda outlives this block. While no engine is current it gives
        // start itself; with a start of 1000 and 2.5 s of play it gives 1002.5.
        s.utcClock = [start] {
            engine::Engine* e = engine::Engine::currentOrNull();
            return start + (e ? e->clock().unscaledTime : 0.0);
        };
    }
    s.runningForReal = true;
    s.outboxDir = o.outboxDir;
    s.remoteConfigPath = o.remoteConfigPath;

    int failed = 0;
    bool quit = false;
    std::set<int> scenesSeen;
    std::vector<std::string> scenePath;
    uint64_t frames = 0;
    auto wallStart = std::chrono::steady_clock::now();
    std::vector<std::string> summary;
    {
        // Lives in a block of its own so that it is destroyed before the log counts are read
        // below; lines logged during shutdown are thus counted.
        engine::Engine eng(s);
        content::RegisterScenes(eng);
        StartRunWatchers(parsed.lines);
        size_t next = 0;
        auto runDue = [&](double now) {
            // The tolerance lets a command run in the frame that reaches its time even when the
            // summed frame steps fall a rounding error short, such as 0.0999999999 for 0.1. A quit
            // set by one command holds back the rest, even those due at the same time.
            while (next < parsed.lines.size() && parsed.lines[next].time <= now + 1e-9 && !quit) {
                // Advanced before the command runs, so a line that throws is not tried again.
                const ScriptLine& line = parsed.lines[next++];
                ScriptContext ctx{eng, line, failed, quit};
                const CommandSpec* spec = Commands::Find(line.command);
                try {
                    spec->run(ctx);
                } catch (const std::exception& e) {
                    ctx.Fail(std::string("the command threw: ") + e.what());
                }
            }
        };
        runDue(0.0);  // time-0 commands run before the first frame
        eng.LoadNow(0);
        // Leaves one second of play after the last command: a script ending at 12 s stops at 13 s.
        // An empty script plays for 1 s.
        double endAt = parsed.lines.empty() ? 1.0 : parsed.lines.back().time + 1.0;
        // Differs from 0 and up as well as from -1, so the first frame's scene is recorded too.
        int lastScene = -2;
        while (!quit && !eng.quitRequested()) {
            double now = engine::Time::unscaledTime();
            if (now >= endAt || now >= o.maxSeconds) break;
            auto frameStart = std::chrono::steady_clock::now();
            eng.StepFrame(o.dt);
            ++frames;
            RunWatchersAfterFrame(eng);
            int idx = eng.activeScene().buildIndex();
            if (idx != lastScene) {
                lastScene = idx;
                scenesSeen.insert(idx);
                scenePath.push_back(fmt::format("{} ({})", idx, eng.activeScene().name()));
            }
            runDue(engine::Time::unscaledTime());
            // Waits out the rest of the frame: at 1/60 s, one that took 5 ms sleeps about 11.7 ms.
            // A frame that overran doesn't wait, and the lost time is not made up, as the next one
            // measures from its own start.
            if (o.realtime) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(o.dt));
        }
        // A check the run never reached holds nothing: it fails with its line.
        for (size_t i = next; i < parsed.lines.size(); ++i) {
            if (parsed.lines[i].command != "expect") continue;
            ScriptContext ctx{eng, parsed.lines[i], failed, quit};
            ctx.Fail(fmt::format("it never ran: the run ended at {:.2f} s", engine::Time::unscaledTime()));
        }
        std::string path;
        for (auto& p : scenePath) path += (path.empty() ? "" : " -> ") + p;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        summary.push_back(fmt::format("script      {}", scriptName));
        summary.push_back(fmt::format("scenes      {}", path));
        summary.push_back(fmt::format("frames      {} ({:.1f} s of play, {:.1f} s of game time, {:.2f} s wall)", frames,
                                      engine::Time::unscaledTime(), engine::Time::timeAsDouble(), wall));
        eng.Summarize(summary);
        eng.Shutdown();
    }
    summary.push_back(fmt::format("log         {} info, {} warnings, {} errors", counter->counts[0], counter->counts[1],
                                  counter->counts[2]));
    summary.push_back(fmt::format("checks      {}", failed == 0 ? std::string("all held") : fmt::format("{} failed", failed)));

    fmt::print("\n==================== citygame summary ====================\n");
    for (auto& l : summary) fmt::print("{}\n", l);
    fmt::print("==========================================================\n");
    engine::Log::ClearSinks();
    g_capture.reset();
    // Only failed checks decide the code: errors in the log are shown in the summary but don't
    // change it.
    return failed == 0 ? 0 : 1;
}

}  // namespace app
