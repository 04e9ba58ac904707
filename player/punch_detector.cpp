/*
 * Both collision callbacks feed one helper, which filters by tag and forwards the contact state
 * with the object touched.
 */
#include "player/punch_detector.h"

#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "gameplay/game_manager.h"

namespace {

constexpr const char* kPedTag = "ped";

void Report(const engine::Collision& collision, bool touching) {
    engine::Object* other = collision.gameObject.get();
    // A collision without an object, or with an untagged one, leaves GameManager's contact state
    // unchanged.
    if (!other || !other->CompareTag(kPedTag)) return;
    engine::Log::Info(touching ? "player enter ped" : "player exit ped");
    if (GameManager::instance) GameManager::instance->setisinped(touching, engine::Ref<engine::Object>(other));
}

}  // namespace

void punchDetector::OnCollisionEnter(const engine::Collision& collision) { Report(collision, true); }

void punchDetector::OnCollisionExit(const engine::Collision& collision) { Report(collision, false); }
