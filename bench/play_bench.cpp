// Play benchmarks: the game itself (build/citygame, as fast as it steps) playing ten minutes of
// the gameplay city from a fresh preference file, with the pause panel opened every 37.5 s and
// either resumed (BM_Play/0, bench/play_steady.txt) or used to restart the city (BM_Play/1,
// bench/play_restarts.txt, 15 restarts). The time of one iteration is the CPU time of the whole
// run of the process (its wall time a counter); a run whose checks fail is reported as an error.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game on `script` and returns its exit code (-1 when it could not be started); `cpu`
// gets the CPU seconds the game used (user and system), which other work on the core does not
// inflate the way it does the wall time.
int RunGame(const std::string& script, const std::string& prefs, double& cpu) {
    std::vector<std::string> args = {CITYGAME_EXE, "--script", script,  "--prefs",   prefs,
                                     "--outbox",   "",         "--quiet", "--max-seconds", "700"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Play(benchmark::State& state) {
    const bool restarts = state.range(0) != 0;
    const std::string script = std::string(CITYGAME_BENCH_DIR) + (restarts ? "/play_restarts.txt" : "/play_steady.txt");
    const std::string prefs = "/tmp/citygame-play-bench-" + std::to_string(getpid()) + ".db";
    for (auto _ : state) {
        std::remove(prefs.c_str());
        const auto t0 = std::chrono::steady_clock::now();
        double cpu = 0;
        const int code = RunGame(script, prefs, cpu);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(cpu);
        state.counters["wall_s"] = std::chrono::duration<double>(t1 - t0).count();
        if (code != 0) {
            state.SkipWithError(("the game exited with " + std::to_string(code)).c_str());
            break;
        }
    }
    std::remove(prefs.c_str());
    state.SetLabel(restarts ? "15 restarts" : "no restarts");
}
BENCHMARK(BM_Play)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
