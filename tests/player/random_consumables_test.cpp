// The world pickups: which item an enabled pickup shows, and what a contact gives: only the
// player's colliders count, one gift per pickup also with two player colliders, the kind named by
// the flags alone, headphones into the cap slot without unlocking caps, and the pet.
#include "customization_rig.h"

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/pet_follower.h"
#include "player/random_consumables.h"

#include <gtest/gtest.h>

#include <set>

using content::PickupKind;
using customization_test::CustomizationRig;
using customization_test::Options;
using engine::Vector3;
using ObjectRef = engine::Ref<engine::Object>;

namespace {

const Vector3 kPickupAt{6.0f, 0.0f, 0.0f};

std::string Icons(const std::vector<ObjectRef>& icons) {
    std::string out;
    for (const ObjectRef& i : icons) out += !i ? '?' : (i->activeSelf() ? 'L' : '-');
    return out;
}

int ShownItems(const RandomConsumables& p) {
    int n = 0;
    for (auto* list : {&p.allBackPacks, &p.allHeadPhones, &p.allSunGlasses})
        for (const ObjectRef& o : *list) n += o && o->activeSelf();
    return n;
}

engine::Object& AddWalker(engine::Scene& s, const Vector3& at) {
    engine::Object& o = s.CreateObject("Walker");
    o.tag = "ped";
    o.transform().SetPosition(at);
    o.AddComponent<engine::CapsuleCollider>().SetHeight(1.8f);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    return o;
}

struct PickupRefs {
    engine::Ref<RandomConsumables> pickup;
    ObjectRef walker;
};

// The fixture with one pickup of `kind` 6 m east of the player and a pedestrian 6 m west.
struct PickupRig : PickupRefs, CustomizationRig {
    PickupRig(PickupKind kind, std::function<void(RandomConsumables&)> adjust = {}, Options o = {})
        : CustomizationRig(WithPickup(this, kind, std::move(adjust), std::move(o))) {}
    static Options WithPickup(PickupRefs* refs, PickupKind kind, std::function<void(RandomConsumables&)> adjust,
                              Options o) {
        o.after = [refs, kind, adjust, then = o.after](engine::Scene& s, content::GameplayRig& rig,
                                                        content::CustomizationDemo& demo) {
            if (then) then(s, rig, demo);
            RandomConsumables& p = content::AddPickup(s, kind, kPickupAt);
            if (adjust) adjust(p);
            refs->pickup = p;
            refs->walker = AddWalker(s, {-6.0f, 0.0f, 0.0f});
        };
        return o;
    }
    // Puts the live model into the pickup's trigger and steps past the next physics steps.
    void Touch() {
        live().transform().SetPosition(kPickupAt);
        w.StepFrames(3);
    }
};

}  // namespace

// Each enabling hides every item and shows one random item of the first list that is flagged and
// not empty (backpacks, headphones, sunglasses), or the pet when none qualifies.
TEST(RandomConsumablesEnable, ShowsAnItemOfTheFirstQualifyingList) {
    struct Case {
        const char* name;
        bool back, head, sun;
        int backs, heads, suns;
        bool pet;
        const char* shown;  // "back", "head", "sun", "pet", "none"
    };
    const Case cases[] = {
        {"backpacks", true, true, true, 4, 4, 4, true, "back"},
        {"empty backpacks, headphones", true, true, false, 0, 3, 4, false, "head"},
        {"sunglasses flagged after unflagged lists", false, false, true, 4, 4, 2, false, "sun"},
        {"nothing flagged", false, false, false, 4, 4, 4, true, "pet"},
        {"flagged lists all empty", true, true, true, 0, 0, 0, true, "pet"},
        {"a pet pickup without a pet", false, false, false, 0, 0, 0, false, "none"},
    };
    for (const Case& c : cases) {
        engine::testing::World w;
        engine::Ref<RandomConsumables> pickup;
        w.Build([&](engine::Scene& s) {
            RandomConsumables& p = content::AddPickup(s, PickupKind::Backpack, {});
            engine::Object& pet = engine::CreateObject("pet", &p.transform());
            pet.SetActive(false);
            p.pet = c.pet ? ObjectRef(pet) : ObjectRef();
            p.allHeadPhones = p.allSunGlasses = {};
            for (int i = 0; i < 4; ++i) {
                p.allHeadPhones.emplace_back(engine::CreateObject("Head" + std::to_string(i), &p.transform()));
                p.allSunGlasses.emplace_back(engine::CreateObject("Sun" + std::to_string(i), &p.transform()));
            }
            p.allBackPacks.resize(static_cast<size_t>(c.backs));
            p.allHeadPhones.resize(static_cast<size_t>(c.heads));
            p.allSunGlasses.resize(static_cast<size_t>(c.suns));
            p.backPack = c.back;
            p.headPhones = c.head;
            p.sunGlasses = c.sun;
            pickup = p;
        });
        w.StepFrames(1);
        const std::string shown = c.shown;
        const std::vector<ObjectRef>* list = shown == "back"   ? &pickup->allBackPacks
                                             : shown == "head" ? &pickup->allHeadPhones
                                             : shown == "sun"  ? &pickup->allSunGlasses
                                                               : nullptr;
        std::set<int> drawn;
        for (int round = 0; round < 40; ++round) {
            EXPECT_EQ(ShownItems(*pickup), list ? 1 : 0) << c.name;
            if (list) {
                const int i = pickup->randomIndex;
                ASSERT_TRUE(i >= 0 && i < static_cast<int>(list->size())) << c.name << " " << i;
                EXPECT_TRUE((*list)[static_cast<size_t>(i)]->activeSelf()) << c.name;
                drawn.insert(i);
            }
            if (c.pet) {
                EXPECT_EQ(pickup->pet->activeSelf(), shown == "pet") << c.name;
            }
            pickup->object().SetActive(false);
            pickup->object().SetActive(true);
        }
        if (list) {
            EXPECT_EQ(drawn.size(), list->size()) << c.name << ": every item is drawn now and then";
        }
    }
}

// A pedestrian walking through is ignored; the player is dressed with the item shown (the event
// with its index reaches every listening model), one interstitial is requested and the pickup
// goes, also when two of the player's colliders enter in the same step. Enabled again, it gives again.
TEST(RandomConsumablesContact, OnlyThePlayerPicksAndEachPickupGivesOnce) {
    PickupRig f(PickupKind::Backpack);
    engine::Object& sensor = engine::CreateObject("PlayerSensor", &f.live().transform());
    sensor.tag = "Player";
    sensor.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    sensor.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    int raised = 0;
    const int id = PlayerCustomization::OnChangeBag.addFn([&](int) { ++raised; });

    f.walker->transform().SetPosition(kPickupAt);
    f.w.StepFrames(3);
    EXPECT_TRUE(f.pickup->object().activeSelf());
    EXPECT_EQ(ShownItems(*f.pickup), 1);
    EXPECT_EQ(raised, 0);
    const int shows = f.w.log().Count("Inters AppLovin Show Call");

    const int index = f.pickup->randomIndex;
    f.Touch();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(CustomizationRig::Shown(f.live(), "bags"), index);
    EXPECT_EQ(f.w.log().Count("Inters AppLovin Show Call"), shows + 1);
    EXPECT_FALSE(f.pickup->object().activeSelf());
    EXPECT_EQ(ShownItems(*f.pickup), 0);
    f.w.StepFrames(5);
    EXPECT_EQ(raised, 1);

    // Away and back while the pickup is enabled again: a new draw, a new gift.
    f.live().transform().SetPosition({-3.0f, 0.0f, 0.0f});
    f.w.StepFrames(2);
    f.pickup->object().SetActive(true);
    EXPECT_EQ(ShownItems(*f.pickup), 1);
    f.Touch();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(CustomizationRig::Shown(f.live(), "bags"), f.pickup->randomIndex);
    PlayerCustomization::OnChangeBag.removeFn(id);
}

// Headphones go to the cap slot of every listening model and unlock nothing in the panel; a
// pickup flagged for backpacks with none in its list shows headphones yet gives the bag of that index.
TEST(RandomConsumablesContact, TheKindGivenFollowsTheFlags) {
    {
        PickupRig f(PickupKind::Headphones);
        const int index = f.pickup->randomIndex;
        f.Touch();
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "caps"), index);
        EXPECT_EQ(Icons(f.pc().capBtnLock), "-LLL");
        EXPECT_FALSE(f.pc().capUnlocked[static_cast<size_t>(index)] && index != 0);
        EXPECT_FALSE(f.pickup->object().activeSelf());
    }
    {
        PickupRig f(PickupKind::Headphones, [](RandomConsumables& p) { p.backPack = true; });
        const int index = f.pickup->randomIndex;
        EXPECT_EQ(ShownItems(*f.pickup), 1);
        EXPECT_TRUE(f.pickup->allHeadPhones[static_cast<size_t>(index)]->activeSelf());
        f.Touch();
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "bags"), index);
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "caps"), -1);
    }
    {
        PickupRig f(PickupKind::Sunglasses);
        const int index = f.pickup->randomIndex;
        f.Touch();
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "glasses"), index);
    }
}

// A pet pickup shows its pet and, touched, calls the pet companion, which shows the pet behind
// the player; without a companion, a customization panel or an ads manager the pickup still goes.
TEST(RandomConsumablesContact, PetPickupAndMissingServices) {
    for (bool companion : {true, false}) {
        engine::Ref<engine::Object> petParent;
        Options o;
        if (companion) {
            o.after = [&petParent](engine::Scene& s, content::GameplayRig& rig, content::CustomizationDemo&) {
                auto& follower = s.CreateObject("PetFollower").AddComponent<PetFollower>();
                engine::Object& parent = engine::CreateObject("petParent", &follower.transform());
                parent.SetActive(false);
                follower.petParent = parent;
                follower.boyPlayer = rig.male->transform();
                follower.girlPlayer = rig.female->transform();
                petParent = parent;
            };
        }
        PickupRig f(PickupKind::Pet, {}, o);
        EXPECT_TRUE(f.pickup->pet->activeSelf());
        EXPECT_EQ(ShownItems(*f.pickup), 0);
        const int shows = f.w.log().Count("Inters AppLovin Show Call");
        f.Touch();
        EXPECT_FALSE(f.pickup->object().activeSelf()) << companion;
        EXPECT_EQ(f.w.log().Count("Inters AppLovin Show Call"), shows + 1) << companion;
        if (companion) {
            ASSERT_TRUE(petParent->activeSelf());
            const Vector3 behind = f.live().transform().position() - f.live().transform().forward() * 1.5f;
            EXPECT_NEAR(engine::math::Distance(petParent->transform().position(), behind), 0.0f, 1e-3f);
        }
    }
    {
        Options o;
        o.ads = false;
        PickupRig f(PickupKind::Backpack, {}, o);
        engine::Destroy(f.pc().object());
        f.w.StepFrames(1);
        f.Touch();
        EXPECT_FALSE(f.pickup->object().activeSelf());
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "bags"), -1);
    }
}
