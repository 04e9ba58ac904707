// Demo segment: the gameplay city on foot and in cars: weapons, a walk, the pause panel, a traffic
// car taken over (paused and resumed at the wheel), a car spawned from the new-traffic vehicle, a
// walk across blocks with the city-block activation following, and the NPC drivers' cars still
// driving 40 s into the segment (about 65 s into the demo, before any restart).
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoCityOnFoot{"the city on foot and in cars", 41.5, false, R"(
0     expect scene 2
0.1   expect active MalePlayer
0.1   expect timescale 1
# draw the rifle, aim and shoot the NPC down, holster, punch a pedestrian, fire the second gun
0.5   tap riflegunbutton
0.7   expect active MalePlayer/Rifle
0.7   expect pref pickrifle 1
0.9   tap aimbutton
1.1   tap fireBtn
1.4   tap fireBtn
1.7   tap fireBtn
2     tap fireBtn
2.1   expect log ----- BULLET INFO -----
2.5   tap riflegunbutton
2.7   expect active punchBtn
2.9   tap punchBtn
3     expect log player hitting PED
5.1   tap riflegunbutton
5.3   tap nextGunBtn
5.5   expect active MalePlayer/GunMine
5.7   tap gunMineBtn
6     expect log Target hit: player cam
7.3   expect inactive WeaponTargetNPC
# walk north along the sidewalk, step to the parked first car
7.5   axis Vertical 1
9.5   axis Vertical 0
9.5   axis Horizontal -1
9.9   axis Horizontal 0
# pause and resume from the on-foot HUD
10    tap _pauseScreen
10.5  expect active pauseScreen
10.5  expect timescale 0
11    dump ui
11.5  tap _resume
11.7  expect timescale 1
11.7  expect active playercanvas
# take the traffic car over, drive it south into block 2, pause and resume at the wheel, leave it
12    expect active carEnterbutton
12.1  tap carEnterbutton
13.5  expect active exitcarbutton
13.5  expect inactive TrafficCar0
13.6  hold Canvas/carcanvas/throttleButton
17.1  release Canvas/carcanvas/throttleButton
17.1  hold Canvas/carcanvas/handbrakeButton
18.6  release Canvas/carcanvas/handbrakeButton
18.7  tap Canvas/carcanvas/_pauseScreen
19.0  expect timescale 0
19.0  expect inactive Canvas/carcanvas
19.3  tap Canvas/pauseScreen/_resume
19.5  expect timescale 1
19.5  expect active Canvas/carcanvas/exitcarbutton
19.5  expect inactive playercanvas
# the block trigger rides along: only block 2's buildings and residents run now
19.5  expect active City/Buildings/Block2
19.5  expect inactive City/Buildings/Block5
19.8  tap exitcarbutton
21.3  expect active playercanvas
# the new-traffic vehicle: a spawned car, driven and left
21.3  expect active carEnterbutton
21.4  tap carEnterbutton
21.9  expect active driveCarCam
22.0  hold Canvas/carcanvas/throttleButton
24.0  release Canvas/carcanvas/throttleButton
24.1  tap carEnterbutton
24.6  expect active playercanvas
26.6  expect inactive NewTrafficDriveCar(Clone)
# the player stands in the road by block 1 now; walking north it crosses into block 4
26.7  expect active City/Buildings/Block1
26.7  expect inactive City/Buildings/Block2
27.1  axis Vertical 1
33.0  axis Vertical 0
33.2  expect active City/Buildings/Block4
33.2  expect inactive City/Buildings/Block1
# the NPC drivers took the cars parked in block 2 and keep driving round it
40.5  expect moved ParkedCar_1 50 20
40.5  expect moved ParkedCar_2 50 20
40.5  expect log player enter wotj n;pcl
)"};

}  // namespace app
