// citygame: runs the city game headless through a play script and prints a summary.
#include "app/options.h"
#include "app/runner.h"

#include <fmt/format.h>

#include <cstdio>

int main(int argc, char** argv) {
    app::CommandLine line = app::ParseCommandLine(argc, argv);
    if (line.exitCode == 0) {
        fmt::print("{}", line.message);
        return 0;
    }
    if (line.exitCode != -1) {
        fmt::print(stderr, "citygame: {} (see --help)\n", line.message);
        return line.exitCode;
    }
    return app::Run(line.options);
}
