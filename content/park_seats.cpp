/*
 * Builds a row of usable seats and rides in the park and connects them to the player models and
 * the HUD. Each builder makes a prop with a trigger volume, a seat script, a sit point, an
 * InteractableProp record and two hidden seated figures; the three rides also get their own
 * camera. Parts that must move with the seat are children of the moving piece, while cameras hang
 * from a part that stays still. AddSeatTriggers and FillSeatHud work on the existing rig, so they
 * run after it is built.
 */
#include "content/park_seats.h"

#include "content/ui_helpers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gameplay/bench.h"
#include "gameplay/bench_seat.h"
#include "gameplay/bench_sit_interaction.h"
#include "gameplay/chair.h"
#include "gameplay/chair_sit_interaction.h"
#include "gameplay/enable_bench_dummy.h"
#include "gameplay/enable_chair_dummy.h"
#include "gameplay/game_manager.h"
#include "gameplay/interactable_prop.h"
#include "gameplay/jhulla.h"
#include "gameplay/jhulla_interaction.h"
#include "gameplay/jhulla_peeng.h"
#include "gameplay/jhulla_peeng_interaction.h"
#include "gameplay/seesaw.h"
#include "gameplay/seesaw_interaction.h"
#include "gameplay/swing_camera_follow.h"
#include "gameplay/swing_seat.h"

#include <string>

namespace content {

namespace {

using engine::Vector3;

// The position is in world space even though the object is a child. Builders that rotate a parent
// therefore do so before adding children, and the children still land where `at` says.
engine::Object& Child(engine::Transform& parent, const std::string& name, const Vector3& worldPosition) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.transform().SetPosition(worldPosition);
    return o;
}

// The mesh goes on a child, so the prop's own object carries only colliders and scripts.
void AddModel(engine::Object& prop, const std::string& mesh) {
    engine::CreateObject("Model", &prop.transform()).AddComponent<engine::MeshRenderer>().mesh = mesh;
}

engine::BoxCollider& TriggerBox(engine::Object& o, const Vector3& size) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    // Raising the centre by half the height stands the box on the object's origin: a height of 2 m
    // gives a centre at 1 m and a span from 0 to 2 m.
    box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box.SetSize(size);
    box.SetIsTrigger(true);
    return box;
}

engine::SphereCollider& TriggerSphere(engine::Object& o, float radius) {
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    // No centre is set, so the sphere stays on the object's origin; the turning rides rely on
    // that.
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    return sphere;
}

// The seated figures at `seat` (world), children of `holder` so they move with it; hidden.
void AddDummies(SeatBase& seat, engine::Transform& holder, const Vector3& at) {
    engine::Object& male = Child(holder, "maleBenchDummy", at);
    male.AddComponent<engine::SkinnedMeshRenderer>().mesh = "MaleSeated";
    // Both figures start hidden and are handed to the seat script through the two fields below, at
    // the same spot, so only one should be shown at a time.
    male.SetActive(false);
    engine::Object& female = Child(holder, "femaleBenchDummy", at);
    female.AddComponent<engine::SkinnedMeshRenderer>().mesh = "FemaleSeated";
    female.SetActive(false);
    seat.maleBenchDummy = male;
    seat.femaleBenchDummy = female;
}

engine::Transform& SitPoint(engine::Transform& holder, const Vector3& at) {
    return Child(holder, "sitPoint", at).transform();
}

// Records on the prop where the player is to interact, which is the same transform the seat uses
// as its sit point.
void MarkInteractable(engine::Object& prop, engine::Transform& sitPoint) {
    auto& record = prop.AddComponent<InteractableProp>();
    record.interactPoint = sitPoint;
}

// The ride camera, hidden until the ride starts, following `target` from behind and above.
engine::Object& RideCamera(engine::Transform& parent, engine::Transform& target, const Vector3& at) {
    // `parent` and `target` are separate on purpose: the target rides along with the seat, but a
    // camera parented to the moving part would be turned with it.
    engine::Object& cam = Child(parent, "swingcamera", at);
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    auto& follow = cam.AddComponent<SwingCameraFollow>();
    follow.target = target;
    follow.distance = 6.0f;
    follow.height = 3.0f;
    // Inactive from the start, so this camera, which also carries the MainCamera tag, does not
    // compete with the player's follow camera.
    cam.SetActive(false);
    return cam;
}

// Builds a bench whose trigger is 3 m wide, 2 m high and 2.5 m deep. The name doubles as benchId,
// so each bench needs its own.
enableBenchDummy& AddBench(engine::Transform& root, const std::string& name, const Vector3& at) {
    engine::Object& prop = Child(root, name, at);
    AddModel(prop, "Bench");
    TriggerBox(prop, {3.0f, 2.0f, 2.5f});
    auto& seat = prop.AddComponent<enableBenchDummy>();
    engine::Transform& sit = SitPoint(prop.transform(), at + Vector3(0.0f, 0.45f, 0.0f));
    // BenchSeat sits on the sit point's object and refers to that same transform, whereas the
    // Bench record is on the prop itself.
    sit.object().AddComponent<BenchSeat>().sitPoint = sit;
    auto& record = prop.AddComponent<Bench>();
    record.benchId = name;
    record.sitPoint = sit;
    MarkInteractable(prop, sit);
    AddDummies(seat, prop.transform(), sit.position());
    return seat;
}

// Follows the same steps as AddBench with a smaller trigger and a sit point 0.5 m up, but has no
// separate seat component on the sit point. The name serves as chairId.
enableChairDummy& AddChair(engine::Transform& root, const std::string& name, const Vector3& at) {
    engine::Object& prop = Child(root, name, at);
    AddModel(prop, "Chair");
    TriggerBox(prop, {2.0f, 2.0f, 2.0f});
    auto& seat = prop.AddComponent<enableChairDummy>();
    engine::Transform& sit = SitPoint(prop.transform(), at + Vector3(0.0f, 0.5f, 0.0f));
    auto& record = prop.AddComponent<Chair>();
    record.chairId = name;
    record.sitPoint = sit;
    MarkInteractable(prop, sit);
    AddDummies(seat, prop.transform(), sit.position());
    return seat;
}

// A merry-go-round: its local forward axis points up, so the spin about it turns it flat.
Jhulla& AddRotatingRide(engine::Transform& root, const Vector3& at) {
    // The holder never turns; only the ride inside it does. The camera is attached to the holder
    // for that reason.
    engine::Object& holder = Child(root, "JhullaRide", at);
    engine::Object& ride = Child(holder.transform(), "Jhulla", at + Vector3(0.0f, 0.5f, 0.0f));
    // The tilt must come before the children. The sit point lies 2 m east of and 0.5 m above the
    // spin centre, which in the tilted frame is local (2, 0, 0.5), so a spin about local forward
    // carries it round a level circle of 2 m radius.
    ride.transform().SetLocalRotation(engine::math::Euler(-90.0f, 0.0f, 0.0f));
    AddModel(ride, "Jhulla");
    TriggerSphere(ride, 3.0f);  // about the spin centre, so the spin never moves it
    auto& seat = ride.AddComponent<Jhulla>();
    engine::Transform& sit = SitPoint(ride.transform(), at + Vector3(2.0f, 1.0f, 0.0f));
    seat.sitPoint = sit;
    MarkInteractable(ride, sit);
    // The figures hang from the ride, so they go round with the sit point.
    AddDummies(seat, ride.transform(), sit.position());
    seat.swingcamera = RideCamera(holder.transform(), sit, at + Vector3(0.0f, 3.0f, -7.0f));
    return seat;
}

// A swing frame whose pivot's local Y axis lies east-west, so the seat swings north-south.
JhullaPeeng& AddPendulumSwing(engine::Transform& root, const Vector3& at) {
    engine::Object& frame = Child(root, "JhullaPeeng", at);
    AddModel(frame, "SwingFrame");
    // Trigger and script belong to the still frame, so the area where the player can interact does
    // not swing with the seat.
    TriggerBox(frame, {2.5f, 2.0f, 3.0f});
    auto& seat = frame.AddComponent<JhullaPeeng>();
    engine::Object& mount = Child(frame.transform(), "PivotMount", at + Vector3(0.0f, 2.6f, 0.0f));
    // The fixed tilt lives on the mount, and the pivot below starts with no rotation of its own.
    // The script can then turn the pivot without having to preserve the tilt.
    mount.transform().SetLocalRotation(engine::math::Euler(0.0f, 0.0f, 90.0f));
    engine::Object& pivot = Child(mount.transform(), "pivot", mount.transform().position());
    // The seat hangs 2.1 m under the pivot (2.6 minus 0.5), which is the radius of its arc. Sit
    // point and figures are its children and swing with it.
    engine::Object& hanging = Child(pivot.transform(), "Seat", at + Vector3(0.0f, 0.5f, 0.0f));
    AddModel(hanging, "SwingSeat");
    engine::Transform& sit = SitPoint(hanging.transform(), at + Vector3(0.0f, 0.6f, 0.0f));
    hanging.AddComponent<SwingSeat>().sitPoint = sit;
    seat.pivot = pivot.transform();
    seat.sitPoint = sit;
    MarkInteractable(frame, sit);
    AddDummies(seat, hanging.transform(), sit.position());
    // Placed 6 m to the east, looking across the north-south swing from the side.
    seat.swingcamera = RideCamera(frame.transform(), sit, at + Vector3(6.0f, 3.0f, 0.0f));
    return seat;
}

// A seesaw board lying along north-south at rest (-91.04 degrees about its local X axis).
Seesaw& AddSeesaw(engine::Transform& root, const Vector3& at) {
    engine::Object& holder = Child(root, "SeesawRide", at);
    AddModel(holder, "SeesawStand");
    engine::Object& board = Child(holder.transform(), "Seesaw", at + Vector3(0.0f, 0.6f, 0.0f));
    auto& seat = board.AddComponent<Seesaw>();
    // The rest angle is read from the component, so the component is added first and the board
    // starts at the end of its range. The sit point is placed after this turn, otherwise the turn
    // would carry it away.
    board.transform().SetLocalRotation(engine::math::Euler(seat.maxAngle, 0.0f, 0.0f));
    AddModel(board, "SeesawBoard");
    TriggerSphere(board, 2.5f);  // about the board's pivot, so the rocking never moves it
    // The rider sits 1.6 m south of the pivot and 0.3 m above it, well within the 2.5 m trigger.
    engine::Transform& sit = SitPoint(board.transform(), at + Vector3(0.0f, 0.9f, -1.6f));
    seat.sitPoint = sit;
    MarkInteractable(board, sit);
    AddDummies(seat, board.transform(), sit.position());
    seat.swingcamera = RideCamera(holder.transform(), sit, at + Vector3(6.0f, 3.0f, -1.6f));
    return seat;
}

// Looks up an on-foot HUD object by name. A missing canvas or an unknown name gives an empty
// reference instead of an error, so a renamed button silently drops out of the list in
// FillSeatHud.
engine::Ref<engine::Object> HudChild(const GameManager& gm, const char* name) {
    if (!gm.playercanvas) return {};
    engine::Transform* t = gm.playercanvas->transform().Find(name);
    return t ? engine::Ref<engine::Object>(t->object()) : engine::Ref<engine::Object>{};
}

template <class T>
void AddOnce(engine::Object& o) {
    // Makes a repeated call harmless: a model that already has the component does not get a second
    // one.
    if (!o.GetComponent<T>()) o.AddComponent<T>();
}

}  // namespace

// The south-east part of the park block, 7 m in from the east edge and 6 m in from the south edge.
// In a 50 m block the offset from the centre is (18, 0, -19). The row then runs 39 m north to z =
// +20, so the block must be more than 45 m long to hold it. A park block of zero or less falls
// back to block 7.
engine::Vector3 ParkSeatsStart(const CityOptions& city) {
    const int park = city.parkBlock > 0 ? city.parkBlock : 7;
    const Vector3 c = BlockCenter(city, park);
    const float half = city.blockSize * 0.5f;
    return c + Vector3(half - 7.0f, 0.0f, -(half - 6.0f));
}

ParkSeats AddParkSeats(engine::Scene& scene, const Vector3& start) {
    ParkSeats out;
    engine::Transform& root = scene.CreateObject("ParkSeats").transform();
    // One row northward, 6 to 7 m apart, so a walk north passes every seat in turn.
    out.benches.emplace_back(AddBench(root, "Bench_1", start));
    out.chairs.emplace_back(AddChair(root, "Chair_1", start + Vector3(0.0f, 0.0f, 6.0f)));
    // Spacing keeps the triggers apart. Along the row this one covers 10 to 16 m, after Chair_1 at
    // 5 to 7 m and before the swing at 18.5 to 21.5 m. The narrowest gap in the row is 2.5 m, so a
    // larger trigger needs more room here.
    out.jhulla = AddRotatingRide(root, start + Vector3(0.0f, 0.0f, 13.0f));
    out.swing = AddPendulumSwing(root, start + Vector3(0.0f, 0.0f, 20.0f));
    out.seesaw = AddSeesaw(root, start + Vector3(0.0f, 0.0f, 27.0f));
    out.chairs.emplace_back(AddChair(root, "Chair_2", start + Vector3(0.0f, 0.0f, 33.0f)));
    out.benches.emplace_back(AddBench(root, "Bench_2", start + Vector3(0.0f, 0.0f, 39.0f)));
    return out;
}

// Gives both models, whichever is live, the five interaction scripts. Models missing from the rig
// are skipped.
void AddSeatTriggers(GameplayRig& rig) {
    for (const engine::Ref<engine::Object>& model : {rig.male, rig.female}) {
        if (!model) continue;
        AddOnce<BenchSitInteraction>(*model);
        AddOnce<ChairSitInteraction>(*model);
        AddOnce<JhullaPeengInteraction>(*model);
        AddOnce<JhullaInteraction>(*model);
        AddOnce<SeesawInteraction>(*model);
    }
    GameManager* gm = rig.gm.get();
    engine::Button* button = gm && gm->ebutton ? gm->ebutton->GetComponent<engine::Button>() : nullptr;
    // The handler is bound only if the button has no persistent listener yet, so calling this
    // twice does not make one press count double.
    if (button && button->onClick.persistentCount() == 0)
        button->onClick.AddPersistentListener(*gm, "_E_buttonClicked");
}

// Collects the HUD objects to hide while the player sits. It replaces the list with what exists at
// the time of the call, so it must run after the buttons have been made. Entries may be empty
// references, and whoever walks the list has to check for them.
void FillSeatHud(GameManager& gm) {
    gm.objectsToToggle = {HudChild(gm, "_pauseScreen"),
                          gm.healthFillImage ? engine::Ref<engine::Object>(gm.healthFillImage->object())
                                             : engine::Ref<engine::Object>{},
                          gm.riflegunbutton,
                          gm.punchBtn,
                          HudChild(gm, "fireBtn"),
                          gm.carEnterbutton,
                          gm.enterScootyButton,
                          gm.aimbutton,
                          gm.phoneBtn,
                          HudChild(gm, "nextGunBtn"),
                          HudChild(gm, "gunMineBtn"),
                          HudChild(gm, "OpenJobs"),
                          HudChild(gm, "OpenPanel")};
}

}  // namespace content
