// The trigger rule end to end on the real engine: enter, stay and exit per pair after each physics
// step, to both sides; deactivating, disabling or destroying either side drops the pair without an
// exit; activating again inside gives a fresh enter at the next step; no reports within one body
// or between two static colliders; triggers pair with triggers; the layer matrix applies.
#include "physics_rig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using physics_test::EventLog;
using physics_test::Record;

namespace {

// A static trigger box "Zone" (4 m) at the origin and a kinematic sphere "Visitor" 10 m away.
struct Rig {
    // Declared before the world so that it is destroyed after it: the recorders living in the
    // world write into this log.
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    // The world owns the objects; these pointers only reach them. Once a case has destroyed the
    // visitor or its body, its later steps must not use that pointer.
    Object* zone = nullptr;
    Object* visitor = nullptr;
    BoxCollider* zoneBox = nullptr;
    SphereCollider* ball = nullptr;
    Rigidbody* body = nullptr;

    Rig() {
        zone = &w.Create("Zone");
        zoneBox = &zone->AddComponent<BoxCollider>();
        zoneBox->SetSize({4, 4, 4});
        zoneBox->SetIsTrigger(true);
        Record(*zone, log);
        visitor = &w.Create("Visitor");
        visitor->transform().SetPosition({10, 0, 0});
        ball = &visitor->AddComponent<SphereCollider>();
        body = &visitor->AddComponent<Rigidbody>();
        // A kinematic body is not pulled by gravity, so it stays where the tests put it through
        // its transform.
        body->SetIsKinematic(true);
        Record(*visitor, log);
    }
    void Inside() { visitor->transform().SetPosition({0, 0, 0}); }
    void Outside() { visitor->transform().SetPosition({10, 0, 0}); }
    // One frame is one physics step in this world, and taking the log empties it, so the result
    // holds just what this step reported.
    std::string Step() {
        w.StepFrames(1);
        return log.Take();
    }
};

// The texts are compared whole, so the order is tested as well: the zone's side reports before the
// visitor's.
const std::string kEnter = "Zone enter Visitor; Visitor enter Zone";
const std::string kStay = "Zone stay Visitor; Visitor stay Zone";
const std::string kExit = "Zone exit Visitor; Visitor exit Zone";

struct Case {
    const char* name;
    // Runs before the first step. A case that already puts the visitor inside here therefore gets
    // its enter from step 0.
    std::function<void(Rig&)> setup;
    // Per step: an action before the step, and the reports expected from it.
    std::vector<std::pair<std::function<void(Rig&)>, std::string>> steps;
};

void Nothing(Rig&) {}

}  // namespace

TEST(TriggerRules, Table) {
    // The zone spans -2 to 2 on each axis. Each row gives an action and the reports of the step
    // right after it; an empty text demands silence, which is how the missing exits are checked.
    const std::vector<Case> cases = {
        {"enter, stay every step, exit", Nothing,
         {{Nothing, ""}, {[](Rig& r) { r.Inside(); }, kEnter}, {Nothing, kStay}, {Nothing, kStay},
          {[](Rig& r) { r.Outside(); }, kExit}, {Nothing, ""}}},
        {"deactivate inside: no exit; activate again inside: fresh enter", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { r.visitor->SetActive(false); }, ""}, {Nothing, ""},
          {[](Rig& r) { r.visitor->SetActive(true); }, kEnter}, {Nothing, kStay}}},
        {"deactivate and activate between two steps: a fresh enter", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter},
          {[](Rig& r) {
               // Both calls happen before the next step, so that step sees the visitor active and
               // inside as before. Expecting an enter and not a stay shows that the pair was
               // dropped at the moment of deactivation.
               r.visitor->SetActive(false);
               r.visitor->SetActive(true);
           },
           kEnter}}},
        {"deactivate the trigger's side inside", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { r.zone->SetActive(false); }, ""},
          {[](Rig& r) { r.zone->SetActive(true); }, kEnter}}},
        {"disable the collider inside, enable again", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { r.ball->SetEnabled(false); }, ""},
          {[](Rig& r) { r.ball->SetEnabled(true); }, kEnter}}},
        {"disable the trigger collider inside", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { r.zoneBox->SetEnabled(false); }, ""}, {Nothing, ""}}},
        {"leave while disabled: no exit, none later", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter},
          {[](Rig& r) {
               // The pair is gone before the visitor moves out, so the move has no exit to report,
               // and enabling the collider again outside must not bring a late one.
               r.ball->SetEnabled(false);
               r.Outside();
           },
           ""},
          {[](Rig& r) { r.ball->SetEnabled(true); }, ""}}},
        {"destroy inside: no exit", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { Destroy(*r.visitor); }, "Zone stay Visitor; Visitor stay Zone"}, {Nothing, ""},
          {Nothing, ""}}},
        {"trigger against trigger", [](Rig& r) { r.ball->SetIsTrigger(true); },
         {{[](Rig& r) { r.Inside(); }, kEnter}, {Nothing, kStay}}},
        {"two static colliders never pair", [](Rig& r) { Destroy(*r.body); },
         {{Nothing, ""}, {[](Rig& r) { r.Inside(); }, ""}, {Nothing, ""}}},
        {"ignored layers never pair",
         [](Rig& r) {
             // Only the visitor changes layer. The zone stays on the default layer 0, so switching
             // off the pair 0 and 8 separates the two.
             r.visitor->layer = 8;
             Physics::IgnoreLayerCollision(0, 8);
         },
         {{[](Rig& r) { r.Inside(); }, ""}, {Nothing, ""}}},
        {"ignoring the layers while inside drops the pair without an exit", [](Rig& r) { r.Inside(); },
         {{Nothing, kEnter}, {[](Rig& r) { r.visitor->layer = 8; Physics::IgnoreLayerCollision(0, 8); }, ""},
          {[](Rig& r) { Physics::IgnoreLayerCollision(0, 8, false); }, kEnter}}},
        {"a body added at run time to a static collider inside", [](Rig& r) { Destroy(*r.body); },
         {{Nothing, ""}, {[](Rig& r) { r.Inside(); }, ""},
          {[](Rig& r) { r.visitor->AddComponent<Rigidbody>().SetIsKinematic(true); }, kEnter}}},
        {"a dynamic body falling through the trigger",
         [](Rig& r) {
             // The body must be dynamic for the velocity to carry it. Its centre starts 0.6 m
             // above the zone's top face at y = 2, and the enter is expected from the second step,
             // not the first.
             r.body->SetIsKinematic(false);
             r.visitor->transform().SetPosition({0, 2.6f, 0});
             r.body->SetVelocity({0, -10, 0});
         },
         {{Nothing, ""}, {Nothing, kEnter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so neither pairs nor log entries carry over from the case
        // before.
        Rig r;
        c.setup(r);
        int i = 0;
        for (const auto& [action, expected] : c.steps) {
            // Steps are numbered from 0, so a failure names the position in the case's list.
            SCOPED_TRACE("step " + std::to_string(i++));
            // The action comes before the step: its effect has to show in the very reports
            // compared on the next line.
            action(r);
            EXPECT_EQ(r.Step(), expected);
        }
    }
}

TEST(TriggerRules, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& zone = w.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    box.SetIsTrigger(true);
    auto& car = w.Create("Car");
    car.transform().SetPosition({10, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    Record(car, log, false);
    // The bumper has no body of its own, so its collider belongs to the car's body above it. The
    // check on attachedRigidbody below pins this.
    auto& bumper = w.Create("Bumper", &car.transform());
    auto& sensor = bumper.AddComponent<SphereCollider>();
    Record(bumper, log, false);
    // The body's own colliders never pair with each other, even when they overlap.
    auto& hull = car.AddComponent<BoxCollider>();
    // The sensor sits at the car's origin, inside this hull, so the two overlap from the start.
    // The empty log after the first step shows that they do not pair.
    hull.SetSize({2, 2, 2});
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(sensor.attachedRigidbody(), car.GetComponent<Rigidbody>());

    // The zone has no recorder here, so the text holds only the car's side: two enters from the
    // sensor's pair, at Bumper and at Car, and one from the hull's pair at Car.
    car.transform().SetPosition({0, 0, 0});
    w.StepFrames(1);
    // Zone pairs with the sensor and with the hull; the sensor's report reaches its own object and the body's.
    EXPECT_EQ(log.Take(), "Bumper enter Zone; Car enter Zone; Car enter Zone");
}

namespace {
// Deactivates or destroys something from inside a report.
class Saboteur : public Behaviour {
public:
    // When left unset, the component only counts its enters.
    Ref<Object> victim;
    bool destroy = false;
    int* enters = nullptr;  // outlives the component
    void OnTriggerEnter(Collider&) override {
        // Counted before anything is deactivated or destroyed, since the victim may be the object
        // this component sits on.
        if (enters) ++*enters;
        if (!victim) return;
        if (destroy) engine::Destroy(*victim);
        else victim->SetActive(false);
    }
};
}  // namespace

TEST(TriggerRules, ACallbackThatDeactivatesTheOtherSideStopsThatPairsReports) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& zone = w.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    box.SetIsTrigger(true);
    Record(zone, log);
    auto& saboteur = zone.AddComponent<Saboteur>();
    // At z = -1 and z = 1 with radius 0.3 both spheres lie well inside the zone, which reaches
    // from -2 to 2, and stay clear of each other. Each therefore pairs with the zone alone.
    auto make = [&](const char* name, float z) -> Object& {
        auto& o = w.Create(name);
        o.transform().SetPosition({0, 0, z});
        o.AddComponent<SphereCollider>().SetRadius(0.3f);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        Record(o, log);
        return o;
    };
    Object& first = make("First", -1);
    make("Second", 1);
    // Set once the object exists and before the first step, because the enter that triggers the
    // deactivation comes in that step.
    saboteur.victim = first;
    w.StepFrames(1);
    // The zone's own side runs first and switches First off: First hears nothing; Second is untouched.
    EXPECT_EQ(log.Take(), "Zone enter First; Zone enter Second; Second enter Zone");
    EXPECT_FALSE(first.activeSelf());
    // Two steps give two rounds of stays, all of them from Second's pair. First neither stays nor
    // exits after being switched off.
    w.StepFrames(2);
    EXPECT_EQ(log.Take(), "Zone stay Second; Second stay Zone; Zone stay Second; Second stay Zone");
}

TEST(TriggerRules, ACallbackThatDestroysItsOwnObjectIsSafe) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& zone = w.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    box.SetIsTrigger(true);
    Record(zone, log, false);
    auto& bullet = w.Create("Bullet");
    bullet.AddComponent<SphereCollider>().SetRadius(0.1f);
    bullet.AddComponent<Rigidbody>().SetIsKinematic(true);
    int enters = 0;
    auto& s = bullet.AddComponent<Saboteur>();
    // The bullet is its own victim: the report that runs on it asks for its destruction.
    s.victim = bullet;
    s.destroy = true;
    s.enters = &enters;
    // Its enter still reaches the log, so a Destroy from inside a report does not silence the
    // object for the rest of that step. In the test above, SetActive(false) silenced First at
    // once.
    Record(bullet, log, false);
    // The two extra steps would raise the count or add to the log if the bullet lived on inside
    // the zone.
    w.StepFrames(3);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(log.Take(), "Zone enter Bullet; Bullet enter Zone");
    EXPECT_EQ(Find("Bullet"), nullptr);
}

TEST(TriggerRules, ReportsReachDisabledComponentsSoTheyCanEnableThemselves) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& zone = w.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    auto& r = Record(zone, log, false);
    // Only the component is disabled. The zone's object and its collider stay active, so the pair
    // still forms and the enter must arrive.
    r.SetEnabled(false);
    // Neither object is moved from the origin, so they overlap in the first step.
    auto& v = w.Create("Visitor");
    v.AddComponent<SphereCollider>();
    v.AddComponent<Rigidbody>().SetIsKinematic(true);
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "Zone enter Visitor");
}

TEST(CollisionReports, EnterStayExitBetweenABodyAndTheGround) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& ground = w.Create("Ground");
    // The ground is 1 m thick, so with its centre at -0.5 its top face lies at y = 0. The contact
    // points are checked against that height further down.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    Record(ground, log, false);
    auto& crate = w.Create("Crate");
    // Starts a little above the ground: the first step must report nothing, and the hit comes once
    // the crate has fallen.
    crate.transform().SetPosition({0, 0.6f, 0});
    crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.SetMass(10);
    auto& rec = Record(crate, log, false);
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "");
    // Long enough to land and settle. Each side logs one hit and nothing for the steps in contact
    // after it, since these recorders were made without stays.
    w.StepFrames(20);
    EXPECT_EQ(log.Take(), "Ground hit Crate; Crate hit Ground");

    // The collision record from the crate's side.
    struct Probe : Behaviour {
        // Kept as a copy, so the test can look at it after the callback has returned.
        Collision last;
        int stays = 0;
        void OnCollisionStay(const Collision& c) override {
            last = c;
            ++stays;
        }
    };
    // Added while the crate already rests on the ground, so the next step brings it a stay and no
    // enter; one step must give exactly one.
    auto& probe = crate.AddComponent<Probe>();
    w.StepFrames(1);
    ASSERT_EQ(probe.stays, 1);
    EXPECT_EQ(probe.last.collider.get(), ground.GetComponent<BoxCollider>());
    EXPECT_EQ(probe.last.gameObject.get(), &ground);
    // The ground has a collider but no body, so the reference is empty.
    EXPECT_FALSE(probe.last.rigidbody);
    ASSERT_GT(probe.last.contactCount(), 0);
    for (const ContactPoint& p : probe.last.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
        // Contacts lie on the ground's top face at y = 0, give or take 2 cm for the solver letting
        // the crate sink in or hover slightly.
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    }
    // The ground pushes the crate up to hold it against gravity, so the impulse the crate sees
    // points upwards.
    EXPECT_GT(probe.last.impulse.y, 0.0f);

    rec.stays = false;
    // Thrown upwards at 8 m/s, the crate leaves the ground within the five steps, and each side
    // reports the parting once.
    rb.SetVelocity({0, 8, 0});
    w.StepFrames(5);
    EXPECT_EQ(log.Take(), "Ground part Crate; Crate part Ground");
}

TEST(CollisionReports, KinematicAgainstStaticReportsCollisions) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    auto& wall = w.Create("Wall");
    wall.AddComponent<BoxCollider>().SetSize({1, 4, 4});
    auto& walker = w.Create("Walker");
    walker.transform().SetPosition({3, 0, 0});
    auto& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    Record(walker, log, false);
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "");
    // The wall's face is at x = 0.5 and the capsule's near side at 0.8 - 0.4 = 0.4, an overlap of
    // 0.1 m. From x = 3 the gap was 2.1 m.
    walker.transform().SetPosition({0.8f, 0, 0});
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "Walker hit Wall");
    walker.transform().SetPosition({3, 0, 0});
    w.StepFrames(1);
    EXPECT_EQ(log.Take(), "Walker part Wall");
}

TEST(TriggerRules, ReloadingTheSceneDropsItsPairsWithoutReports) {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    // The engine keeps this builder and runs it for each load of the scene, so both loads below
    // create a zone and a visitor with a recorder on the same log.
    w.engine().AddScene(0, "Yard", [&](Scene& s) {
        auto& zone = s.CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({4, 4, 4});
        box.SetIsTrigger(true);
        auto& v = s.CreateObject("Visitor");
        v.AddComponent<SphereCollider>();
        v.AddComponent<Rigidbody>().SetIsKinematic(true);
        Record(v, log, false);
    });
    w.engine().LoadNow(0);
    w.StepFrames(2);
    EXPECT_EQ(log.Take(), "Visitor enter Zone");
    // The three frames leave room for the load to take place and for the new objects to pair. An
    // exit from the old visitor would show up in the text.
    SceneManager::LoadScene(0);
    w.StepFrames(3);
    EXPECT_EQ(log.Take(), "Visitor enter Zone");  // the new scene's own pair; the old one left quietly
    // One zone and one visitor. Colliders left behind by the old scene would raise the number.
    EXPECT_EQ(w.engine().Get<PhysicsWorld>().colliderCount(), 2);
}

// Two bodies inside one static trigger, built in one construction or one by one, kinematic or
// dynamic: whichever leaves gets its exit (the zone too), the other keeps its stays; a body alone
// inside gets its exit the same way.
TEST(TriggerRules, TwoBodiesInOneTriggerEitherLeavesWithAnExit) {
    enum class Leaves { First, Later, Alone };
    for (bool build : {false, true}) {
        for (bool kinematic : {false, true}) {
            for (Leaves leaves : {Leaves::First, Leaves::Later, Leaves::Alone}) {
                SCOPED_TRACE(::testing::Message() << "build " << build << " kinematic " << kinematic << " leaves "
                                                << static_cast<int>(leaves));
                EventLog log;
                engine::testing::World w{physics_test::StepPerFrame()};
                Object* bodies[2] = {};
                // With two bodies the first or the second one leaves while the other must keep its
                // stays; with one body nobody is left to report.
                const int count = leaves == Leaves::Alone ? 1 : 2;
                // Takes the scene as a parameter so that the same steps serve both ways of
                // building: inside one construction, or one by one in the running scene.
                auto make = [&](Scene& s) {
                    auto& zone = s.CreateObject("Zone");
                    auto& box = zone.AddComponent<BoxCollider>();
                    box.SetSize({2, 2, 2});
                    box.SetIsTrigger(true);
                    Record(zone, log);
                    for (int i = 0; i < count; ++i) {
                        auto& o = s.CreateObject(i == 0 ? "First" : "Second");
                        // Centres at 0.6 and -0.6 with radius 0.2 reach out to 0.8, inside the
                        // zone's half size of 1, and leave 0.8 m between the two spheres.
                        o.transform().SetPosition({i == 0 ? 0.6f : -0.6f, 0, 0});
                        o.AddComponent<SphereCollider>().SetRadius(0.2f);
                        auto& rb = o.AddComponent<Rigidbody>();
                        rb.SetIsKinematic(kinematic);
                        // Without this the dynamic variants would fall out of the zone by
                        // themselves and spoil the expected text.
                        rb.SetUseGravity(false);
                        bodies[i] = &o;
                    }
                };
                if (build) w.Build(make);
                else make(w.scene());
                w.StepFrames(3);
                // Drops the enters and stays of the first three steps, so the next text shows only
                // what the leaving causes.
                log.Take();
                Object& leaver = *bodies[leaves == Leaves::Later ? 1 : 0];
                const Object* stayer = leaves == Leaves::Alone ? nullptr : bodies[leaves == Leaves::Later ? 0 : 1];
                // Only the zone has a recorder, so each event gives one line and not two.
                const std::string stays = stayer ? "Zone stay " + stayer->name : "";
                leaver.transform().SetPosition({10, 0, 0});
                w.StepFrames(1);
                // The stay of the remaining body comes before the exit of the one that left. With
                // one body the text is the exit alone.
                EXPECT_EQ(log.Take(), (stayer ? stays + "; " : "") + "Zone exit " + leaver.name);
                w.StepFrames(1);
                // One step later the exit must not come again.
                EXPECT_EQ(log.Take(), stays);
            }
        }
    }
}

namespace {

// A static trigger "Zone" (2 m) at the origin; a kinematic body "Car" 10 m away carrying "Arm"
// and below it "Sensor" (a trigger sphere) and "Bumper" (a solid sphere), 4 m to either side, and
// a spare child "Dock" of the body placed so that the sensor under it would lie in the zone.
struct CarryRig {
    EventLog log;
    engine::testing::World w{physics_test::StepPerFrame()};
    Object* zone = nullptr;
    Object* car = nullptr;
    Object* arm = nullptr;
    Object* sensor = nullptr;
    Object* bumper = nullptr;
    Object* dock = nullptr;

    CarryRig() {
        zone = &w.Create("Zone");
        auto& box = zone->AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
        Record(*zone, log);
        car = &w.Create("Car");
        car->transform().SetPosition({10, 0, 0});
        car->AddComponent<Rigidbody>().SetIsKinematic(true);
        arm = &w.Create("Arm", &car->transform());
        sensor = &w.Create("Sensor", &arm->transform());
        // In the world the sensor starts at (10, 0, 4) and the bumper at (10, 0, -4), both well
        // away from the zone.
        sensor->transform().SetLocalPosition({0, 0, 4});
        auto& s = sensor->AddComponent<SphereCollider>();
        s.SetRadius(0.2f);
        // The sensor is a trigger and the bumper is not, so the cases cover a trigger and a solid
        // collider carried by the same body.
        s.SetIsTrigger(true);
        bumper = &w.Create("Bumper", &arm->transform());
        bumper->transform().SetLocalPosition({0, 0, -4});
        bumper->AddComponent<SphereCollider>().SetRadius(0.2f);
        dock = &w.Create("Dock", &car->transform());
        // Puts the dock at (0, 0, -4) in the world. The sensor's own offset of 4 along z then
        // lands at the origin, inside the zone, once it hangs under the dock.
        dock->transform().SetLocalPosition({-10, 0, -4});
    }
    std::string Step() {
        w.StepFrames(1);
        return log.Take();
    }
};

}  // namespace

// The body's colliders keep their frame in it, and the trigger tests keep placed parts, only
// while nothing they were taken from changed: every change of what lies between a collider and
// its body, of the body's scale or of a static trigger shows at the next step.
TEST(TriggerRules, KeptPlacesFollowEveryChange) {
    struct Case {
        const char* name;
        std::function<void(CarryRig&)> act;
        std::string expected;
    };
    // Each change is chosen to bring a known collider into the zone. Moving the arm to (-10, 0,
    // -4), for example, takes the sensor to the origin and the bumper to z = -8, so only the
    // sensor enters.
    const std::vector<Case> cases = {
        {"the body alone moves: its colliders ride along", [](CarryRig& r) { r.car->transform().SetPosition({0, 0, 0}); },
         ""},  // both 4 m aside of the zone
        {"the middle object moves in the body",
         [](CarryRig& r) { r.arm->transform().SetLocalPosition({-10, 0, -4}); }, "Zone enter Sensor"},
        {"the trigger moves in the body", [](CarryRig& r) { r.sensor->transform().SetLocalPosition({-10, 0, 0}); },
         "Zone enter Sensor"},
        {"the solid collider moves in the body",
         [](CarryRig& r) { r.bumper->transform().SetLocalPosition({-10, 0, 0}); }, "Zone enter Bumper"},
        {"the middle object turns in the body",
         [](CarryRig& r) {
             // The move alone would put the bumper at z = 0 and the sensor at z = 8. The half turn
             // swaps them, so an enter from the sensor shows that the turn was taken into account.
             r.car->transform().SetPosition({0, 0, 4});
             r.arm->transform().SetLocalRotation(math::Euler(0, 180, 0));
         },
         "Zone enter Sensor"},
        {"the body's scale shrinks the offsets",
         [](CarryRig& r) {
             // At a tenth of the scale the offsets of 4 m become 0.4 m, which puts both colliders
             // inside the zone's half size of 1.
             r.car->transform().SetPosition({0, 0, 0});
             r.car->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
         },
         "Zone enter Sensor; Zone enter Bumper"},
        {"the trigger goes under another object of the body",
         [](CarryRig& r) { r.sensor->transform().SetParent(&r.dock->transform(), false); }, "Zone enter Sensor"},
        {"the static trigger moves", [](CarryRig& r) { r.zone->transform().SetPosition({10, 0, 4}); },
         "Zone enter Sensor"},
        {"the static trigger grows over the sensor",
         [](CarryRig& r) { r.zone->GetComponent<BoxCollider>()->SetSize({30, 2, 10}); },
         "Zone enter Sensor; Zone enter Bumper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryRig r;
        // Two quiet steps come first so that anything the engine keeps between steps is in place
        // before the change. The change then has one step to show itself.
        EXPECT_EQ(r.Step(), "");
        EXPECT_EQ(r.Step(), "");  // parts and frames kept from here on
        c.act(r);
        EXPECT_EQ(r.Step(), c.expected);
    }
}
