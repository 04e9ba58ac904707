// citygame: runs the city game headless through a play script and prints a summary.
#include "app/runner.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"citygame: the open-world city game, headless. By default it plays the built-in demo script\n"
                 "through the start screen, the main menu and the gameplay scene, then prints a summary."};
    app::RunOptions o;
    std::string level = "info";
    cli.add_option("--script", o.scriptPath, "Play script to run (default: the built-in demo)");
    cli.add_option("--prefs", o.prefsPath, "Preference store file (default: citygame-prefs.db)");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--culture", o.culture, "Device culture (en-US, en-GB, de-DE, fr-FR, hi-IN, ja-JP, invariant)");
    cli.add_option("--reachability", o.reachability, "Internet reachability: 0 none, 1 carrier, 2 local network")
        ->check(CLI::Range(0, 2));
    cli.add_option("--memory", o.memoryMB, "System memory in MB (default: the machine's, from /proc/meminfo)")
        ->check(CLI::PositiveNumber);
    std::string screen;
    cli.add_option("--screen", screen, "Screen size WIDTHxHEIGHT in pixels (default: 1920x1080)");
    cli.add_option("--utc", o.utcStart,
                   "Start the UTC clock at these Unix seconds and run it with play time (default: the system clock at start-up)")
        ->check(CLI::NonNegativeNumber);
    auto* offset = cli.add_option("--utc-offset", o.localOffsetMinutes,
                                  "Local time offset from UTC in minutes (default: the machine's)")
                       ->check(CLI::Range(-14 * 60, 14 * 60));
    cli.add_option("--dt", o.dt, "Frame length in seconds")->check(CLI::Range(0.001f, 0.25f));
    cli.add_flag("--realtime", o.realtime, "Step frames in real time instead of as fast as possible");
    cli.add_option("--log-level", level, "info, warning, error or off");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_option("--outbox", o.outboxDir,
                   "Folder for what the analytics and attribution stand-ins would send (default: citygame-outbox; \"\" for none)");
    cli.add_option("--remote-config", o.remoteConfigPath, "JSON file of remote configuration values");
    cli.add_flag("--quiet", o.quiet, "Only warnings and errors on the console");
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after this many seconds of play");
    CLI11_PARSE(cli, argc, argv);
    o.localOffsetSet = offset->count() > 0;
    if (!screen.empty() && (std::sscanf(screen.c_str(), "%dx%d", &o.screenWidth, &o.screenHeight) != 2 ||
                            o.screenWidth <= 0 || o.screenHeight <= 0)) {
        fprintf(stderr, "--screen expects WIDTHxHEIGHT, e.g. 2400x1080\n");
        return 2;
    }
    if (!engine::ParseLogLevel(level, o.level)) {
        fprintf(stderr, "unknown log level %s\n", level.c_str());
        return 2;
    }
    return app::Run(o);
}
