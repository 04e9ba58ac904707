// Fuzzes the play-script parser and its argument checks: any text is either refused with errors or
// gives lines whose times are finite and never go back.
#include "app/play_script.h"
#include "engine/core/log.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::ParseResult r = app::ParseScript(text);
    double last = 0;
    for (const app::ScriptLine& line : r.lines) {
        if (!std::isfinite(line.time) || line.time < last) __builtin_trap();
        if (line.quoted.size() != line.args.size()) __builtin_trap();
        last = line.time;
        engine::EscapeLogText(line.text);
    }
    for (const std::string& e : r.errors) engine::EscapeLogText(e);
    return 0;
}
