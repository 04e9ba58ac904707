/*
 * Switches between the on-foot HUD and the view of the house by toggling scene objects, skipping
 * empty references. ViewHouse sets three objects one way and ShowHud sets the same three the other
 * way, so a canvas added to one must be added to both. Both ways back, GoBack and GoThere, run
 * ShowHud first.
 */
#include "gameplay/home_manager.h"

#include "engine/core/log.h"
#include "frontend/sfx_manager.h"
#include "gameplay/dynamic_arrow_path.h"
#include "gameplay/scene_refs.h"

using gameplay::SetActiveIf;

namespace {
void Click() {
    if (SFX_Manager* sfx = SFX_Manager::Instance.get()) sfx->PlayClickSound();
}
}  // namespace

void HomeManager::Methods(engine::MethodTable& m) {
    m.add("OpenPanel", &HomeManager::OpenPanel);
    m.add("ClosePanel", &HomeManager::ClosePanel);
    m.add("ViewHouse", &HomeManager::ViewHouse);
    m.add("GoThere", &HomeManager::GoThere);
    m.add("GoBack", &HomeManager::GoBack);
}

void HomeManager::OpenPanel() {
    Click();
    SetActiveIf(homePanel, true);
}

void HomeManager::ClosePanel() {
    Click();
    SetActiveIf(homePanel, false);
}

void HomeManager::ViewHouse() {
    SetActiveIf(homeCanvas, true);
    SetActiveIf(playerCanvas, false);
    SetActiveIf(cam, true);
    Click();
}

void HomeManager::ShowHud() {
    SetActiveIf(homeCanvas, false);
    SetActiveIf(playerCanvas, true);
    SetActiveIf(cam, false);
}

void HomeManager::GoThere() {
    ShowHud();
    ClosePanel();
    // The HUD is already back and the panel closed here, so a missing arrow costs only the
    // guidance.
    if (DynamicArrowPath* arrow = DynamicArrowPath::Instance.get())
        arrow->UpdateTarget(hosueLocation.get(), true);
    else
        engine::LogWarning("HomeManager: no guide arrow to lead to the house");
    Click();
}

void HomeManager::GoBack() {
    ShowHud();
    Click();
}
