// Demo segment: the two-wheelers on the outer ring road, ridden while the player stands at the
// spawn. The pedal two-wheeler is started from its start control, ridden from its touch pedals
// (gas, a weave left-right-left, a hard stop); the test-mode scooter is started and ridden from
// the keyboard axes and the space key (the player's own joystick axes, so the player strolls a
// few steps along the sidewalk meanwhile).
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoTwoWheelers{"the pedal two-wheeler and the test-mode scooter", 22.0, true, R"(
# the pedal two-wheeler parked itself 0.75 s after its first frame; start it and ride
0.2   tap TwoWheelerPedals/startEngine
0.4   hold TwoWheelerPedals/Gas
0.6   expect log pointer is down
0.6   expect log pointer is gas
3.5   expect log PedalTwoWheeler speed
4.0   hold TwoWheelerPedals/Left
4.5   release TwoWheelerPedals/Left
4.5   hold TwoWheelerPedals/Right
5.5   release TwoWheelerPedals/Right
5.5   hold TwoWheelerPedals/Left
6.0   release TwoWheelerPedals/Left
7.0   release TwoWheelerPedals/Gas
7.0   hold TwoWheelerPedals/Brake
10.0  release TwoWheelerPedals/Brake
10.0  expect log PedalTwoWheeler stopped
# the test-mode scooter: started, then ridden north from the keyboard axes, hand brake on space
10.2  tap TestScooterControls/StartEngine
10.5  axis Vertical 1
13.0  axis Horizontal 0.2
14.0  axis Horizontal -0.2
14.5  expect log TestModeScooter speed
15.2  axis Horizontal 0
15.7  axis Vertical 0
15.7  key space down
19.2  key space up
19.5  expect log TestModeScooter stopped
21.5  expect active playercanvas
)"};

}  // namespace app
