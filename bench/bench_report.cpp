// bench_report DIR: reads the Google Benchmark JSON files `./run bench` wrote into DIR (one per
// benchmark executable and round: <exe>.<round>.json), prints every benchmark's median time over
// the rounds, then one closing table of the issue's goals: each ratio (the median over the rounds
// of the ratio measured within one round), its limit, and whether it holds.
// Exit code 0 whatever the goals say (the table is the verdict); 2 when DIR holds no results.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One benchmark run in one round: real time per iteration in ms and its counters.
struct Run {
    double ms = 0;
    std::map<std::string, double> counters;
};

// name -> round -> run
using Results = std::map<std::string, std::map<int, Run>>;

// Brings a time to milliseconds: 2500 "us" becomes 2.5. Any unit not named here, "ms" among them,
// passes through unchanged.
double ToMs(double value, const std::string& unit) {
    if (unit == "ns") return value * 1e-6;
    if (unit == "us") return value * 1e-3;
    if (unit == "s") return value * 1e3;
    return value;
}

// "BM_PhysicsStep/100/10/manual_time" and "BM_X/iterations:1" are read as "BM_PhysicsStep/100/10", "BM_X".
std::string BaseName(std::string name) {
    for (const char* suffix : {"/manual_time", "/real_time"}) {
        const size_t at = name.find(suffix);
        // Cuts the suffix and whatever follows it. For "BM_X/iterations:1/manual_time" this leaves
        // "BM_X/iterations:1", and the cut below leaves "BM_X".
        if (at != std::string::npos) name.erase(at);
    }
    const size_t it = name.find("/iterations:");
    if (it != std::string::npos) name.erase(it);
    return name;
}

// Adds the runs of every readable result file to out and returns whether there was at least one.
// Files with another name pattern, broken JSON or no "benchmarks" are skipped without a message.
bool Load(const fs::path& dir, Results& out) {
    bool any = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path p = entry.path();
        if (p.extension() != ".json") continue;
        // <exe>.<round>.json
        const std::string stem = p.stem().string();
        // Searches from the end, so the executable's name may hold dots itself: "a.b.3" is round 3
        // of "a.b".
        const size_t dot = stem.rfind('.');
        if (dot == std::string::npos) continue;
        // Text that doesn't start with a number gives 0, so such files all land in round 0.
        const int round = std::atoi(stem.c_str() + dot + 1);
        std::ifstream in(p);
        // With false as the last argument a syntax error gives a discarded value instead of an
        // exception, and the next line skips the file.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("benchmarks")) continue;
        for (const Json& b : j["benchmarks"]) {
            // Leaves out aggregate entries such as mean and stddev, which Google Benchmark writes
            // when it repeats a benchmark; they are not runs.
            if (b.value("run_type", "iteration") != "iteration") continue;
            Run r;
            // Manual times are what the benchmark measured itself; else the CPU time of the thread
            // (a shared core's other work does not count).
            const bool manual = b.value("name", "").find("/manual_time") != std::string::npos;
            r.ms = ToMs(b.value(manual ? "real_time" : "cpu_time", 0.0), b.value("time_unit", "ns"));
            // Google Benchmark writes user counters as plain keys beside its own fields. Numeric
            // keys not in this list are taken as counters, so a standard field missing here would
            // show up as one.
            static const std::vector<std::string> kFixed = {
                "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "label"};
            for (auto it = b.begin(); it != b.end(); ++it) {
                if (!it.value().is_number() || std::find(kFixed.begin(), kFixed.end(), it.key()) != kFixed.end()) continue;
                r.counters[it.key()] = it.value().get<double>();
            }
            // One run is kept per name and round: when a benchmark is repeated within a round, the
            // last entry replaces the earlier ones.
            out[BaseName(b.value("name", ""))][round] = r;
            any = true;
        }
    }
    return any;
}

// Takes a copy because it sorts; callers keep their order. {3, 1, 2} gives 2 and {1, 2, 3, 4}
// gives 2.5, the mean of the middle two. Empty input gives NaN.
double Median(std::vector<double> v) {
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A value read from one round: a benchmark's time (divided by `per`) or one of its counters.
struct Term {
    std::string bench;
    std::string counter;  // empty: the time per iteration
    double per = 1;

    // Gives nullopt when the benchmark, the round or the counter is absent, so that a missing
    // measurement is not taken for a zero.
    std::optional<double> In(const Results& res, int round) const {
        auto b = res.find(bench);
        if (b == res.end()) return std::nullopt;
        auto r = b->second.find(round);
        if (r == b->second.end()) return std::nullopt;
        if (counter.empty()) return r->second.ms / per;
        auto c = r->second.counters.find(counter);
        if (c == r->second.counters.end()) return std::nullopt;
        return c->second / per;
    }
};

struct Goal {
    std::string id;
    std::string what;
    Term num;
    // Left empty where num is a counter that already holds a ratio or a plain count.
    std::optional<Term> den;  // none: the value itself
    double limit = 0;
    int decimals = 2;
    bool reference = false;  // shown beside the goals for comparison; no limit, not counted
};

std::vector<Goal> Goals() {
    // Dividing by per makes frames of different size comparable. If the 1000 NPC frame takes 20 ms
    // (0.02 each) and the 50 NPC frame 0.8 ms (0.016 each), the ratio is 1.25, within the limit of
    // 1.3.
    const auto frame = [](const std::string& args, double per = 1) { return Term{"BM_NpcFrame/" + args, "", per}; };
    const auto counter = [](const std::string& bench, const std::string& c) { return Term{bench, c, 1}; };
    return {
        {"1", "200 NPC / 100 car frame / raw Bullet + DetourCrowd floor", counter("BM_FrameOverFloor/200/100", "engine_over_floor"), {}, 0.85},
        {"2", "physics / raw Bullet, 100 bodies + 10 cars", counter("BM_PhysicsStep/100/10", "overhead"), {}, 1.2},
        {"2", "physics / raw Bullet, 1000 bodies + 10 cars", counter("BM_PhysicsStep/1000/10", "overhead"), {}, 1.2},
        {"2", "physics / raw Bullet, 5000 bodies + 10 cars", counter("BM_PhysicsStep/5000/10", "overhead"), {}, 1.2},
        {"2", "physics / raw Bullet, 1000 bodies", counter("BM_PhysicsStep/1000/0", "overhead"), {}, 1.2},
        {"2", "physics / raw Bullet, 100 cars", counter("BM_PhysicsStep/0/100", "overhead"), {}, 1.2},
        {"3", "navigation / raw DetourCrowd, 50 agents", counter("BM_Navigation/50", "overhead"), {}, 1.1},
        {"3", "navigation / raw DetourCrowd, 200 agents", counter("BM_Navigation/200", "overhead"), {}, 1.1},
        {"3", "navigation / raw DetourCrowd, 1000 agents", counter("BM_Navigation/1000", "overhead"), {}, 1.1},
        {"4", "frame per NPC, 1000 NPCs / 50 NPCs (cars, city grown alike)", frame("1000/500/0", 1000), frame("50/25/0", 50), 1.3},
        {"4", "frame per car, no NPCs, 500 cars / 20 cars", frame("0/500/0", 500), frame("0/20/0", 20), 1.2},
        {"4", "  raw floor alone: per NPC, 1000 NPCs / 50 NPCs", Term{"BM_RawFloor/1000/500", "", 1000},
         Term{"BM_RawFloor/50/25", "", 50}, 0, 2, true},
        {"4", "  raw floor alone: per car, no NPCs, 500 cars / 20 cars", Term{"BM_RawFloor/0/500", "", 500},
         Term{"BM_RawFloor/0/20", "", 20}, 0, 2, true},
        {"5", "heap allocations in 600 steady frames (200 NPCs, 100 cars)",
         counter("BM_SteadyFrameAllocations", "allocations_per_600_frames"), {}, 0, 0},
        {"6", "10 min play with 15 restarts / without restarts", Term{"BM_Play/1", "", 1}, Term{"BM_Play/0", "", 1}, 1.05},
        {"7", "world pose read 10 levels deep / at a root", counter("BM_WorldPoseRead", "deep_over_root"), {}, 1.2},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fmt::print(stderr, "usage: bench_report DIR\n");
        return 2;
    }
    Results res;
    // The directory test must come first: directory_iterator throws on a path it can't open as a
    // directory.
    if (!fs::is_directory(argv[1]) || !Load(argv[1], res)) {
        fmt::print(stderr, "bench_report: no benchmark results in {}\n", argv[1]);
        return 2;
    }
    // The union over all benchmarks, since one of them may lack a round that others have.
    std::vector<int> rounds;
    for (const auto& [name, byRound] : res)
        for (const auto& [round, run] : byRound)
            if (std::find(rounds.begin(), rounds.end(), round) == rounds.end()) rounds.push_back(round);
    std::sort(rounds.begin(), rounds.end());

    fmt::print("\n{:-^100}\n", fmt::format(" medians of {} rounds ", rounds.size()));
    fmt::print("{:<52} {:>12} {:>12} {:>12}\n", "benchmark (CPU or manual time)", "median ms", "min ms", "max ms");
    for (const auto& [name, byRound] : res) {
        std::vector<double> t;
        for (const auto& [round, run] : byRound) t.push_back(run.ms);
        // Load creates an entry only together with a run, so t has at least one value and the
        // iterators can be dereferenced.
        fmt::print("{:<52} {:>12.4f} {:>12.4f} {:>12.4f}\n", name, Median(t), *std::min_element(t.begin(), t.end()),
                   *std::max_element(t.begin(), t.end()));
    }

    fmt::print("\n{:=^100}\n", " goals (median over rounds of the ratio in each round) ");
    fmt::print("{:<3} {:<62} {:>9} {:>15} {:>6}  {}\n", "#", "measure", "median", "rounds min-max", "limit", "");
    int held = 0, total = 0;
    for (const Goal& g : Goals()) {
        // Both sides of a ratio come from the same round, so a machine that is slower throughout
        // one round cancels out: 10 / 8 and 20 / 16 both give 1.25.
        std::vector<double> values;
        for (int r : rounds) {
            std::optional<double> a = g.num.In(res, r);
            if (!a) continue;
            if (!g.den) {
                values.push_back(*a);
                continue;
            }
            std::optional<double> b = g.den->In(res, r);
            // A round without a denominator, or with one of zero, is dropped for this goal instead
            // of giving an infinite ratio.
            if (b && *b > 0) values.push_back(*a / *b);
        }
        // Handled before total is raised, so reference rows never enter the closing count; without
        // values they are not printed at all.
        if (g.reference) {
            if (values.empty()) continue;
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            // Each inner {} takes the argument right after the value as its precision, which is
            // why g.decimals follows every number.
            fmt::print("{:<3} {:<62} {:>9.{}f} {:>7.{}f}-{:<7.{}f} {:>6}  for reference\n", g.id, g.what, Median(values),
                       g.decimals, *lo, g.decimals, *hi, g.decimals, "-");
            continue;
        }
        // Raised before the check for values, so a goal nobody measured counts as missed and can't
        // slip out of the total.
        ++total;
        if (values.empty()) {
            fmt::print("{:<3} {:<62} {:>9} {:>15} {:>6.{}f}  missed (not measured)\n", g.id, g.what, "-", "-", g.limit,
                       g.decimals);
            continue;
        }
        const double m = Median(values);
        // Reaching the limit exactly still holds. The allocation goal needs this: its limit is 0,
        // and 0 <= 0 passes.
        const bool ok = m <= g.limit;
        held += ok ? 1 : 0;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        fmt::print("{:<3} {:<62} {:>9.{}f} {:>7.{}f}-{:<7.{}f} {:>6.{}f}  {}\n", g.id, g.what, m, g.decimals, *lo,
                   g.decimals, *hi, g.decimals, g.limit, g.decimals, ok ? "held" : "MISSED");
    }
    fmt::print("{:=^100}\n", fmt::format(" {} of {} held ", held, total));
    return 0;
}
