// Demo segment: the gameplay city on foot and in cars: weapons, a walk, the pause panel, a traffic
// car taken over and a car spawned from the new-traffic vehicle.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoCityOnFoot{"the city on foot and in cars", 26.0, false, R"(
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
# take the traffic car over, drive it, brake, leave it
12    expect active carEnterbutton
12.1  tap carEnterbutton
13.5  expect active exitcarbutton
13.5  expect inactive TrafficCar0
13.6  hold Canvas/carcanvas/throttleButton
17.1  release Canvas/carcanvas/throttleButton
17.1  hold Canvas/carcanvas/handbrakeButton
18.6  release Canvas/carcanvas/handbrakeButton
18.7  tap exitcarbutton
20.2  expect active playercanvas
# the new-traffic vehicle: a spawned car, driven and left
20.2  expect active carEnterbutton
20.3  tap carEnterbutton
20.8  expect active driveCarCam
20.9  hold Canvas/carcanvas/throttleButton
22.9  release Canvas/carcanvas/throttleButton
23    tap carEnterbutton
23.5  expect active playercanvas
25.5  expect inactive NewTrafficDriveCar(Clone)
)"};

}  // namespace app
