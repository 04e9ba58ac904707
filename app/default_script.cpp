// The built-in demo script: what `citygame` plays without --script. It holds on a first run (the
// consent panel shows) and on a later run with the same preference file (it does not).
#include "app/play_script.h"

namespace app {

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
# walk north along the sidewalk
32.0  axis Vertical 1
34.0  axis Vertical 0
# pause and resume from the on-foot HUD
34.5  tap _pauseScreen
35.0  expect active pauseScreen
35.0  expect timescale 0
35.5  dump ui
36.0  tap _resume
36.2  expect timescale 1
36.2  expect active playercanvas
# the demo post opens fire 16 s of game time into the scene; ten hits of 10 and the player falls
46.5  expect log PLAYER DEAD
50.0  expect active failscreen
50.5  tap Canvas/failscreen/_restart
51.5  expect scene 2
51.5  expect active playercanvas
52.0  dump scene
53.0  quit
)";
    return script;
}

}  // namespace app
