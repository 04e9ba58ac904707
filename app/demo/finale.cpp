// Demo segment, always the last one: the player walks south into block 2, up to the armed post,
// falls under its fire, sees the fail screen and restarts.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoFinale{"the fail screen and a restart", 22.0, true, R"(
0     axis Vertical -1
10.0  axis Vertical 0
10.0  expect log Demo turret opens fire
14.0  expect log PLAYER DEAD
18.0  expect active failscreen
18.5  tap Canvas/failscreen/_restart
19.5  expect scene 2
19.5  expect active playercanvas
20.0  dump scene
21.0  quit
)"};

}  // namespace app
