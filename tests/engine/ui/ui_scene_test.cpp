// A scene built like game content: a level menu whose buttons are bound in scene data to a
// public method with an int argument; a scripted tap reaches that method.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;

namespace {

class LevelMenu : public Behaviour {
public:
    Ref<Text> label;
    int selected = -1;
    int selections = 0;
    void SelectLevel(int index) {
        selected = index;
        ++selections;
        if (label) label->SetText("Level " + std::to_string(index));
    }
    static void Methods(MethodTable& m) { m.add("SelectLevel", &LevelMenu::SelectLevel); }
};

void BuildMenuScene(Scene& s) {
    Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& logic = s.CreateObject("MenuLogic");
    auto& menu = logic.AddComponent<LevelMenu>();
    Object& title = s.CreateObject("Title", &canvas.transform());
    menu.label = title.AddComponent<Text>();
    Object& list = s.CreateObject("Levels", &canvas.transform());
    for (int i = 0; i < 4; ++i) {
        Object& b = s.CreateObject("Level" + std::to_string(i), &list.transform());
        b.AddComponent<Button>().onClick.AddPersistentListener(menu, "SelectLevel", MethodArg(i));
    }
}

}  // namespace

TEST(UIScene, ScriptedTapReachesABoundMethodWithItsArgument) {
    World w;
    w.engine().AddScene(1, "Menu", BuildMenuScene);
    w.engine().LoadNow(1);
    w.StepFrames(1);
    auto* menu = FindObjectOfType<LevelMenu>();
    ASSERT_NE(menu, nullptr);

    UI::Tap("Canvas/Levels/Level3");
    w.StepFrames(1);
    EXPECT_EQ(menu->selected, 3);
    EXPECT_EQ(menu->label->text(), "Level 3");

    // By name, and after the scene is loaded again the fresh scene's bindings answer.
    UI::Tap("Level1");
    w.StepFrames(1);
    EXPECT_EQ(menu->selected, 1);
    EXPECT_EQ(menu->selections, 2);
    SceneManager::LoadScene(1);
    w.StepFrames(1);
    auto* fresh = FindObjectOfType<LevelMenu>();
    ASSERT_NE(fresh, nullptr);
    UI::Tap("Canvas/Levels/Level2");
    w.StepFrames(1);
    EXPECT_EQ(fresh->selected, 2);
    EXPECT_EQ(fresh->selections, 1);
    EXPECT_NE(UI::Dump().find("Title  text \"Level 2\""), std::string::npos) << UI::Dump();
}
