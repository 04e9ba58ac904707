// GameManager: the interaction button of the five kinds of seat (bench, chair, rotating ride,
// pendulum swing, seesaw), the setters of the touched-seat fields, and what the vehicle roads ask
// of the seats (no entry while seated; entering forgets the props left behind).
#include "engine/core/log.h"
#include "gameplay/bench_sit_interaction.h"
#include "gameplay/chair_sit_interaction.h"
#include "gameplay/enable_bench_dummy.h"
#include "gameplay/enable_chair_dummy.h"
#include "gameplay/game_manager.h"
#include "gameplay/jhulla.h"
#include "gameplay/jhulla_interaction.h"
#include "gameplay/jhulla_peeng.h"
#include "gameplay/jhulla_peeng_interaction.h"
#include "gameplay/scene_refs.h"
#include "gameplay/seesaw.h"
#include "gameplay/seesaw_interaction.h"
#include "player/player_gun_controller.h"

using engine::LogInfo;
using engine::LogWarning;
using gameplay::SetActiveIf;

namespace {

constexpr const char* kRideStartLog = "i am start rotation julla";

// One kind of seat as the button handles it: its field, the seated flag's trigger class, and the
// prop's stand and sit steps.
template <class Trigger, class Prop>
struct SeatKind {
    // Pointer to the manager's own field, so that the handler can empty it and not just a copy.
    GameManager::ObjectRef GameManager::*field;
    const char* triggerName;
    const char* propName;
    void (Prop::*stand)();
    void (Prop::*sit)();
    // True adds the ride start log line before the sit step; it changes nothing else.
    bool ride;
};

// One press for one kind of seat. An empty field means no such prop is at hand, and the kind is
// passed over silently. Otherwise the player's flag decides between the stand and the sit step; if
// the flag's component or the prop's is missing, a warning is logged and the field stays as it
// was.
template <class Trigger, class Prop>
void HandleKind(GameManager& gm, const SeatKind<Trigger, Prop>& kind) {
    GameManager::ObjectRef& field = gm.*kind.field;
    if (!field) return;
    auto* flag = gm.player ? gm.player->GetComponent<Trigger>() : nullptr;
    if (!flag) {
        LogWarning("_E_buttonClicked: the live player has no {}, '{}' is skipped", kind.triggerName,
                   field->name);
        return;
    }
    auto* prop = field->GetComponent<Prop>();
    if (!prop) {
        LogWarning("_E_buttonClicked: '{}' has no {}, it is skipped", field->name, kind.propName);
        return;
    }
    if (flag->isSitting) {
        (prop->*kind.stand)();
        // Sitting down keeps the field, because the next press needs it to find the prop to stand
        // up from. Standing up empties it, so a further press does nothing for this kind until a
        // setter fills it again.
        field.reset();
        return;
    }
    if (kind.ride) LogInfo("{}", kRideStartLog);
    (prop->*kind.sit)();
}

// A player without the component counts as not sitting on that kind.
template <class T>
bool Sitting(const engine::Transform& player) {
    const T* flag = player.GetComponent<T>();
    return flag && flag->isSitting;
}

}  // namespace

bool GameManager::IsSeated() const {
    const engine::Transform* p = player.get();
    if (!p) return false;
    return Sitting<BenchSitInteraction>(*p) || Sitting<ChairSitInteraction>(*p) ||
           Sitting<JhullaPeengInteraction>(*p) || Sitting<JhullaInteraction>(*p) ||
           Sitting<SeesawInteraction>(*p);
}

// A set field means a prop is within the button's reach, not that the player sits on it; IsSeated
// answers that.
bool GameManager::AnySeatFieldSet() const {
    return currentBench || currentchair || currentJulla || currentSwing || seesawjulla;
}

// Forgets the props the player is not sitting on and hides the button. An occupied seat keeps its
// field, since HandleKind could not reach the stand step without it. With no player, all five
// fields are emptied.
void GameManager::ClearSeatsForVehicle() {
    const engine::Transform* p = player.get();
    auto forget = [](ObjectRef& field, bool occupied) {
        if (!occupied) field.reset();
    };
    forget(currentBench, p && Sitting<BenchSitInteraction>(*p));
    forget(currentchair, p && Sitting<ChairSitInteraction>(*p));
    forget(currentJulla, p && Sitting<JhullaPeengInteraction>(*p));
    forget(currentSwing, p && Sitting<JhullaInteraction>(*p));
    forget(seesawjulla, p && Sitting<SeesawInteraction>(*p));
    SetActiveIf(ebutton, false);
}

void GameManager::_E_buttonClicked() {
    // Every press puts the rifle and the cursor away; what they were is given back on standing up.
    PlayerGunController* holder = player ? player->GetComponent<PlayerGunController>() : nullptr;
    ObjectRef rifle = holder && !holder->guns.empty() ? holder->guns[0] : ObjectRef{};
    if (!rifle) LogWarning("_E_buttonClicked: the live player has no first gun to put away");
    // Both states must be read before the two hides below, or they would always come out false.
    const bool rifleShown = rifle && rifle->activeSelf();
    const bool cursorShown = cursor && cursor->activeSelf();
    SetActiveIf(rifle, false);
    SetActiveIf(cursor, false);
    const bool seatedBefore = IsSeated();

    HandleKind(*this, SeatKind<BenchSitInteraction, enableBenchDummy>{
                          &GameManager::currentBench, "BenchSitInteraction", "enableBenchDummy",
                          &enableBenchDummy::onplayerStand, &enableBenchDummy::OnPlayerSit, false});
    HandleKind(*this, SeatKind<ChairSitInteraction, enableChairDummy>{
                          &GameManager::currentchair, "ChairSitInteraction", "enableChairDummy",
                          &enableChairDummy::onplayerStand, &enableChairDummy::OnPlayerSit, false});
    // The names cross over here: currentJulla goes with JhullaPeengInteraction and Jhulla,
    // currentSwing with JhullaInteraction and JhullaPeeng. ClearSeatsForVehicle uses the same
    // pairs, so change both together.
    HandleKind(*this, SeatKind<JhullaPeengInteraction, Jhulla>{
                          &GameManager::currentJulla, "JhullaPeengInteraction", "Jhulla",
                          &Jhulla::StopRotation, &Jhulla::StartRotation, true});
    HandleKind(*this, SeatKind<JhullaInteraction, JhullaPeeng>{
                          &GameManager::currentSwing, "JhullaInteraction", "JhullaPeeng",
                          &JhullaPeeng::StopSwing, &JhullaPeeng::StartSwing, true});
    HandleKind(*this,
               SeatKind<SeesawInteraction, Seesaw>{&GameManager::seesawjulla, "SeesawInteraction", "Seesaw",
                                                   &Seesaw::StopSwing, &Seesaw::StartSwing, true});

    // Comparing before and after works because the steps above change isSitting before they
    // return.
    const bool seatedAfter = IsSeated();
    // Saved on the change to seated, and not on each press. Example: with the rifle out, the first
    // press reads rifleShown true and stores it; the second finds the rifle already hidden and
    // reads false, but standing up uses the stored true and shows it again.
    if (!seatedBefore && seatedAfter) {
        seatRifleShown_ = rifleShown;
        seatCursorShown_ = cursorShown;
    } else if (seatedBefore && !seatedAfter) {
        SetActiveIf(rifle, seatRifleShown_);
        SetActiveIf(cursor, seatCursorShown_);
    }
}

void GameManager::setCurrentBench(const ObjectRef& bench) {
    currentBench = bench;
}
// The argument is not read: the field is emptied whichever bench is passed. The other four
// clearing setters work the same way.
void GameManager::setbenchtonull(const ObjectRef&) {
    currentBench.reset();
}
void GameManager::setCurrentChair(const ObjectRef& chair) {
    currentchair = chair;
}
void GameManager::setchaironull(const ObjectRef&) {
    currentchair.reset();
}
void GameManager::setcurrentjulla(const ObjectRef& julla) {
    currentJulla = julla;
}
void GameManager::setjullaonull(const ObjectRef&) {
    currentJulla.reset();
}
void GameManager::setcurrentjulla_swing(const ObjectRef& swing) {
    currentSwing = swing;
}
void GameManager::setjullaonull_swing(const ObjectRef&) {
    currentSwing.reset();
}
void GameManager::setcurrentjulla_seesaw(const ObjectRef& seesaw) {
    seesawjulla = seesaw;
}
void GameManager::setjullaonull_seesaw(const ObjectRef&) {
    seesawjulla.reset();
}
