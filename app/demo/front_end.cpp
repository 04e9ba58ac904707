// Demo segment: the start screen and the main menu, into the gameplay city.
#include "app/demo/demo_script.h"

namespace app {

// Drives the game from scene 0 to the tap that enters gameplay, with later checks resting on
// earlier taps: the 500 coins after Day1 are read back as 500$ in the menu, and six next taps
// precede the unlock checked as CharacterUnlocked_6. The last tap is at 22.0, so the length leaves
// 2.5 s before the following segment.
const DemoSegment kDemoFrontEnd{"start screen and main menu", 24.5, false, R"(
# the first app-open ad of the process loads (a failed first load is never retried, and no
# app-open ad would show in the whole run); then the consent on the first run, the splash, and
# the menu 10 s later
0     sdk max load @appopen ok
0.5   expect scene 0
2.0   tap Okbutton
2.2   expect pref ConsentAd 1
# the main menu: the coin balance, the daily reward, a character unlocked and picked, Play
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
)"};

}  // namespace app
