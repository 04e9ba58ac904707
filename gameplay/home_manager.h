// HomeManager: the house panel. ViewHouse shows the house through its camera (the home canvas in
// place of the on-foot HUD); GoBack returns to the HUD; GoThere returns too, closes the panel and
// lets the guide arrow lead to the house. Every button plays the click sound. No events,
// routines or named calls beyond the bound buttons.
#pragma once

#include "engine/core/behaviour.h"

class HomeManager final : public engine::Behaviour {
public:
    engine::Ref<engine::Object> homePanel;
    engine::Ref<engine::Object> playerCanvas;
    engine::Ref<engine::Object> homeCanvas;
    engine::Ref<engine::Object> cam;  // the house camera
    engine::Ref<engine::Transform> hosueLocation;

    void OpenPanel();
    void ClosePanel();
    void ViewHouse();
    void GoThere();
    void GoBack();

    static void Methods(engine::MethodTable& m);

private:
    void ShowHud();
};
