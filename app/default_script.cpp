// The built-in demo script: what `citygame` plays without --script.
#include "app/play_script.h"

namespace app {

const std::string& DefaultScript() {
    static const std::string script = R"(# citygame demo: start screen, main menu, gameplay
0.5   expect scene 0
1.5   expect scene 1
3.0   expect scene 2
3.5   dump scene
4.0   quit
)";
    return script;
}

}  // namespace app
