// The built-in demo script: what `citygame` plays without --script.
#include "app/play_script.h"

namespace app {

const std::string& DefaultScript() {
    static const std::string script = R"(# citygame demo: start screen, main menu, gameplay
0.5   expect scene 0
1.5   expect scene 1
2.5   expect scene 2
2.6   expect active MalePlayer
2.6   expect timescale 1
# walk north along the sidewalk
3.0   axis Vertical 1
5.0   axis Vertical 0
# pause and resume from the on-foot HUD
5.5   tap _pauseScreen
6.0   expect active pauseScreen
6.0   expect timescale 0
6.5   dump ui
7.0   tap _resume
7.2   expect timescale 1
7.2   expect active playercanvas
# the demo post opens fire 8 s of game time into the scene; ten hits of 10 and the player falls
17.0  expect log PLAYER DEAD
20.5  expect active failscreen
21.0  tap Canvas/failscreen/_restart
22.0  expect scene 2
22.0  expect active playercanvas
22.5  dump scene
23.0  quit
)";
    return script;
}

}  // namespace app
