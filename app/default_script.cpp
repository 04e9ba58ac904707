// The built-in demo script: what `citygame` plays without --script. It holds on a first run (the
// consent panel shows) and on a later run with the same preference file (it does not).
#include "app/play_script.h"

namespace app {

// Hands out the demo as ordinary script text, which must pass the same parser as a script from a
// file. Times are unscaled seconds, so the pause from 34.5 to 36.0 costs 1.5 s of game time. The
// gameplay scene is up by 24.5, and 30 s of game time plus that pause end by 56.0, which leaves
// room before the check for the player's death at 62.0. Moving the pause or the scene change means
// moving the later lines as well.
const std::string& DefaultScript() {
    static const std::string script = R"(# citygame demo
# --- start screen: consent on the first run, then the splash; the menu loads 10 s later
0.5   expect scene 0
2.0   tap Okbutton
2.2   expect pref ConsentAd 1
# --- main menu: the coin balance, the daily reward, the characters, Play
12.5  expect scene 1
12.6  tap OpenPanel_DailyReward
12.8  tap Day1
13.2  expect pref Coins 500
14.2  tap OpenPanel_Menu
15.2  expect text Canvas/MenuPanel/CashText 500$
15.3  tap OpenPanel_Characters
17.6  tap _nextButtonClicked
17.7  tap _nextButtonClicked
17.8  tap _nextButtonClicked
17.9  tap _nextButtonClicked
18.0  tap _nextButtonClicked
18.1  tap _nextButtonClicked
18.4  tap watchinteradbtn
18.6  expect pref CharacterUnlocked_6 1
18.6  expect pref SelectedGender Male
21.5  tap nextbtn
22.0  tap _gotoGameplay
# --- gameplay: the city, the player of the saved choice
24.5  expect scene 2
24.6  expect active MalePlayer
24.6  expect timescale 1
# draw the rifle, aim and shoot the NPC down, holster, punch a pedestrian, fire the second gun
25.0  tap riflegunbutton
25.2  expect active MalePlayer/Rifle
25.2  expect pref pickrifle 1
25.4  tap aimbutton
25.6  tap fireBtn
25.9  tap fireBtn
26.2  tap fireBtn
26.5  tap fireBtn
26.6  expect log ----- BULLET INFO -----
27.0  tap riflegunbutton
27.2  expect active punchBtn
27.4  tap punchBtn
27.5  expect log player hitting PED
29.6  tap riflegunbutton
29.8  tap nextGunBtn
30.0  expect active MalePlayer/GunMine
30.2  tap gunMineBtn
30.5  expect log Target hit: player cam
31.8  expect inactive WeaponTargetNPC
# walk north along the sidewalk, step to the parked first car
32.0  axis Vertical 1
34.0  axis Vertical 0
34.0  axis Horizontal -1
34.4  axis Horizontal 0
# pause and resume from the on-foot HUD
34.5  tap _pauseScreen
35.0  expect active pauseScreen
35.0  expect timescale 0
35.5  dump ui
36.0  tap _resume
36.2  expect timescale 1
36.2  expect active playercanvas
# take the traffic car over, drive it, brake, leave it
36.5  expect active carEnterbutton
36.6  tap carEnterbutton
38.0  expect active exitcarbutton
38.0  expect inactive TrafficCar0
38.1  hold Canvas/carcanvas/throttleButton
41.6  release Canvas/carcanvas/throttleButton
41.6  hold Canvas/carcanvas/handbrakeButton
43.1  release Canvas/carcanvas/handbrakeButton
43.2  tap exitcarbutton
44.7  expect active playercanvas
# the new-traffic vehicle: a spawned car, driven and left
44.7  expect active carEnterbutton
44.8  tap carEnterbutton
45.3  expect active driveCarCam
45.4  hold Canvas/carcanvas/throttleButton
47.4  release Canvas/carcanvas/throttleButton
47.5  tap carEnterbutton
48.0  expect active playercanvas
50.0  expect inactive NewTrafficDriveCar(Clone)
# the demo post opens fire 30 s of game time into the scene; five hits of 20 and the player falls
62.0  expect log PLAYER DEAD
66.0  expect active failscreen
66.5  tap Canvas/failscreen/_restart
67.5  expect scene 2
67.5  expect active playercanvas
68.0  dump scene
69.0  quit
)";
    // The string is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return script;
}

}  // namespace app
