// Scene 1, the main menu: MainMenuManager with its panels (0 menu, 1 settings, 2 characters
// behind the loading panel, 3 daily reward, 4 loading), the ten-character carousel, the coin
// labels, the seven-day reward and the audio service with the settings panel.
#pragma once

namespace engine {
class Scene;
}

namespace content {

// Names for play scripts: panel buttons "OpenPanel_Characters", "OpenPanel_Settings",
// "OpenPanel_DailyReward" and "OpenPanel_Menu" (the way back), "_gotoGameplay"; on the
// character panel "_prevButtonClicked", "_nextButtonClicked", "watchinteradbtn", "nextbtn" (back
// to the menu) and the tiles "Tile0".."Tile9"; the day buttons "Day1".."Day7"; the settings'
// "soundButton" and "musicButton"; the labels "coins" and "CashText".
void BuildMenuScene(engine::Scene& scene);

}  // namespace content
