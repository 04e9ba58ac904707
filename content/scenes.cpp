#include "content/scenes.h"

#include "content/ads_root.h"
#include "content/gameplay_scene.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace content {

namespace {
// Stands in for a scene's own flow until its components exist: loads the next scene after a delay.
class SceneAdvance : public engine::Behaviour {
public:
    int next = -1;
    float delay = 1.0f;
    static void Methods(engine::MethodTable& m) { m.add("LoadNext", &SceneAdvance::LoadNext); }
    void Start() override {
        engine::LogInfo("Scene '{}' started", engine::SceneManager::GetActiveScene().name());
        if (next >= 0) Invoke("LoadNext", delay);
    }
    void LoadNext() { engine::SceneManager::LoadScene(next); }
};

void Placeholder(engine::Scene& scene, int next) {
    auto& root = scene.CreateObject("SceneFlow");
    auto& adv = root.AddComponent<SceneAdvance>();
    adv.next = next;
}
}  // namespace

void RegisterScenes(engine::Engine& engine) {
    engine.AddScene(0, "Splash", [](engine::Scene& s) {
        BuildAdsRoot(s);
        Placeholder(s, 1);
    });
    engine.AddScene(1, "MainMenu", [](engine::Scene& s) { Placeholder(s, 2); });
    engine.AddScene(2, "Gameplay", [](engine::Scene& s) { BuildGameplayScene(s); });
}

}  // namespace content
