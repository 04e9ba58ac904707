// The seats and rides of the gameplay scene, in a row northward along the east side of the park
// (block 7): two benches, two chairs, the rotating ride, the pendulum swing and the seesaw (from
// south: Bench_1, Chair_1, Jhulla, JhullaPeeng, Seesaw, Chair_2, Bench_2), each with its seat
// trigger, its seated dummies of both genders and (rides) its ride camera; the five seat triggers
// on both player models; the interaction button bound to GameManager::_E_buttonClicked; and the
// on-foot HUD that sitting hides (GameManager::objectsToToggle).
//
// Objects (paths from the scene root):
//   ParkSeats/Bench_1, Bench_2      enableBenchDummy, Bench, InteractableProp, trigger box;
//                                   children Model, sitPoint (BenchSeat), maleBenchDummy, femaleBenchDummy
//   ParkSeats/Chair_1, Chair_2      enableChairDummy, Chair, InteractableProp, trigger box; children as above
//   ParkSeats/JhullaRide/Jhulla     the rotating ride (spins about world up), trigger sphere; dummies and
//                                   sitPoint on its rim; ParkSeats/JhullaRide/swingcamera
//   ParkSeats/JhullaPeeng           the swing frame with its trigger box; PivotMount/pivot/Seat (SwingSeat)
//                                   holds sitPoint and the dummies; ParkSeats/JhullaPeeng/swingcamera
//   ParkSeats/SeesawRide/Seesaw     the board (rocks about its local X axis), trigger sphere; dummies and
//                                   sitPoint at its end; ParkSeats/SeesawRide/swingcamera
#pragma once

#include "content/city.h"
#include "content/gameplay_rig.h"
#include "engine/core/scene.h"

class enableBenchDummy;
class enableChairDummy;
class Jhulla;
class JhullaPeeng;
class Seesaw;

namespace content {

struct ParkSeats {
    std::vector<engine::Ref<enableBenchDummy>> benches;
    std::vector<engine::Ref<enableChairDummy>> chairs;
    engine::Ref<Jhulla> jhulla;
    engine::Ref<JhullaPeeng> swing;
    engine::Ref<Seesaw> seesaw;
};

// The seats stand in a row from `start` (Bench_1) 39 m northward.
ParkSeats AddParkSeats(engine::Scene& scene, const engine::Vector3& start);

// Where the row starts: 7 m in from the park's east edge (clear of the exercisers' routes, 6 and
// 26 m in) and 6 m in from its south edge.
engine::Vector3 ParkSeatsStart(const CityOptions& city);

// The five seat triggers on both player models of `rig`, and ebutton bound to _E_buttonClicked.
void AddSeatTriggers(GameplayRig& rig);

// Fills GameManager::objectsToToggle with the on-foot HUD, in this order (empty entries kept so
// the places stay): 0 _pauseScreen, 1 healthFillImage, 2 riflegunbutton, 3 punchBtn, 4 fireBtn,
// 5 carEnterbutton, 6 enterScootyButton, 7 aimbutton (5 to 7 stay hidden after standing: the
// proximity and the rifle show them again), 8 phoneBtn, 9 nextGunBtn, 10 gunMineBtn, 11 OpenJobs,
// 12 OpenPanel. Never ebutton (the seated player stands up with it) nor the cursor (the seats give
// it back themselves). Call once the HUD is complete.
void FillSeatHud(GameManager& gm);

}  // namespace content
