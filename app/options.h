// The command line of the citygame executable: every option is read as text and checked here
// (whole numbers in range, finite numbers in range, known names), so a bad value is refused with
// one line instead of being clamped, wrapped or replaced by a default.
#pragma once

#include "app/runner.h"

#include <string>

namespace app {

struct CommandLine {
    // -1: run with `options`; otherwise end at once with this exit code: 0 after --help (the help
    // text is in `message`), 2 for a bad option or value (`message` is the one line to print).
    int exitCode = -1;
    std::string message;
    RunOptions options;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
