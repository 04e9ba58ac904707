// The customization panel: its first frame, the locked-item flow through a reward-carrying
// interstitial for outfits and the three accessory slots, rewards that outlive what asked, the
// preview in front of its camera, the shared outfit materials, short lists and a scene reload.
#include "customization_rig.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

using customization_test::CustomizationRig;
using customization_test::Options;
using engine::Vector3;
using ObjectRef = engine::Ref<engine::Object>;
using PC = PlayerCustomization;

namespace {

const std::string kPanel = "Canvas/customizationPanel/";
const std::string kOpen = "Canvas/playercanvas/OpenCustomizationPanel";

int TextureIndex(const engine::MaterialPtr& m, const std::vector<engine::TexturePtr>& textures) {
    for (size_t i = 0; i < textures.size(); ++i)
        if (m && m->mainTexture() == textures[i]) return static_cast<int>(i);
    return -1;
}

// The outfit texture a model renders with: its "Outfit" renderer's shared material.
int OutfitShown(const engine::Object& model, const std::vector<engine::TexturePtr>& textures) {
    engine::Transform* outfit = model.transform().Find("Outfit");
    auto* r = outfit ? outfit->object().GetComponent<engine::Renderer>() : nullptr;
    return r ? TextureIndex(r->sharedMaterial(), textures) : -3;
}

// Icon states, "-" hidden and "L" shown: "-LLL".
std::string Icons(const std::vector<ObjectRef>& icons) {
    std::string out;
    for (const ObjectRef& i : icons) out += !i ? '?' : (i->activeSelf() ? 'L' : '-');
    return out;
}

std::string Flags(const std::vector<bool>& flags) {
    std::string out;
    for (bool f : flags) out += f ? '1' : '0';
    return out;
}

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Records the raises of one accessory event.
struct EventLog {
    std::vector<int> raised;
    engine::Event<int>* event;
    int id = 0;
    explicit EventLog(engine::Event<int>* e) : event(e) {
        if (event) id = event->addFn([this](int i) { raised.push_back(i); });
    }
    ~EventLog() {
        if (event) event->removeFn(id);
    }
};

// One kind of locked item: its buttons, flags, icons and what a model shows of it.
struct Kind {
    const char* name;
    std::string tab, item;  // under the panel; `item` without its index
    std::vector<bool> PC::*flags;
    std::vector<ObjectRef> PC::*locks;
    const char* slot;  // accessory slot, or nullptr for the outfit
    engine::Event<int>* event;
};

const Kind kKinds[] = {
    {"outfit", "OpenPanel_Outfits", "Outfits/boyClothesPanel/ApplyTexture_", &PC::boyUnlocked, &PC::boyClothesBtnLock,
     nullptr, nullptr},
    {"glasses", "OpenPanel_Glasses", "Glasses/ApplyGlasses_", &PC::glassesUnlocked, &PC::glassesBtnLock, "glasses",
     &PC::OnChangeGlasses},
    {"cap", "OpenPanel_Caps", "Caps/ApplyCap_", &PC::capUnlocked, &PC::capBtnLock, "caps", &PC::OnChangeCap},
    {"bag", "OpenPanel_Bags", "Bags/ApplyBag_", &PC::bagUnlocked, &PC::bagBtnLock, "bags", &PC::OnChangeBag},
};

int Shows(CustomizationRig& f, const Kind& k, const engine::Object& model) {
    return k.slot ? CustomizationRig::Shown(model, k.slot) : OutfitShown(model, f.outfits.boyTextures);
}

}  // namespace

// A fresh scene: outfit 0 on both shared materials (also when an earlier scene changed them),
// glasses 0 on a model already listening, only item 0 unlocked, the first icon of each list
// hidden, tab 0 open, and the live player from the announcement.
TEST(PlayerCustomizationStart, FirstFrameState) {
    content::OutfitMaterials stale = content::MakeOutfitMaterials();
    stale.boy->SetMainTexture(stale.boyTextures[2]);
    stale.girl->SetMainTexture(stale.girlTextures[3]);
    ObjectRef mannequin;
    Options o;
    o.outfits = stale;
    o.before = [&](engine::Scene& s) {
        engine::Object& m = s.CreateObject("Mannequin");
        CharacterCustomization& c = content::DressCharacter(m, stale.boy);
        c.glasses[0]->SetActive(false);
        c.glasses[2]->SetActive(true);
        mannequin = m;
    };
    CustomizationRig f(o);
    PC& pc = f.pc();
    EXPECT_EQ(TextureIndex(stale.boy, stale.boyTextures), 0);
    EXPECT_EQ(TextureIndex(stale.girl, stale.girlTextures), 0);
    EXPECT_EQ(CustomizationRig::Shown(*mannequin, "glasses"), 0);
    EXPECT_EQ(f.w.log().Count("Glasses Updated"), 1);
    for (auto flags : {&PC::girlUnlocked, &PC::boyUnlocked, &PC::glassesUnlocked, &PC::capUnlocked, &PC::bagUnlocked})
        EXPECT_EQ(Flags(pc.*flags), "1000");
    for (auto icons : {&PC::girlClothesBtnLock, &PC::boyClothesBtnLock, &PC::glassesBtnLock, &PC::capBtnLock,
                       &PC::bagBtnLock})
        EXPECT_EQ(Icons(pc.*icons), "-LLL");
    EXPECT_EQ(pc.currentPanelIndex, 0);
    EXPECT_EQ(Icons(pc.accessoriesPanel), "L---");
    EXPECT_EQ(Icons(pc.btnSelectors), "L---");
    EXPECT_FALSE(pc.customizationPanel->activeSelf());
    EXPECT_TRUE(pc.player == f.rig.male->transform());
    EXPECT_EQ(pc.currentGender, 1);
    EXPECT_TRUE(PC::instance == pc);
}

// Tapping a locked item: with no ad to show nothing changes, also on a second tap; with a ready
// interstitial nothing changes while it is up, and its dismissal sets the flag, hides the icon and
// dresses every listening model (the hidden live one and the preview); the next tap is direct.
TEST(PlayerCustomizationUnlock, LockedItemThroughAnInterstitial) {
    enum class Ad { Ready, NotReady, Offline };
    for (const Kind& k : kKinds) {
        for (Ad ad : {Ad::Ready, Ad::NotReady, Ad::Offline}) {
            const char* adName = ad == Ad::Ready ? " ready" : ad == Ad::NotReady ? " not ready" : " offline";
            const std::string what = std::string(k.name) + adName;
            Options o;
            o.adReady = ad != Ad::NotReady;
            CustomizationRig f(o);
            if (ad == Ad::Offline) f.w.settings().internetReachability = 0;
            PC& pc = f.pc();
            const int before = Shows(f, k, f.live());
            f.Tap(kOpen);
            f.Tap(kPanel + k.tab);
            ASSERT_TRUE(pc.currentInstance) << what;
            engine::Object& preview = *pc.currentInstance;
            EventLog events(k.event);
            const int shows = f.ads.max().CountCalls("ShowInterstitial");

            f.Tap(kPanel + k.item + "2");
            f.ads.Step(0.5);
            EXPECT_FALSE((pc.*k.flags)[2]) << what;
            EXPECT_EQ(Shows(f, k, f.live()), before) << what;
            f.WaitForAd();
            if (ad != Ad::Ready) {
                f.Tap(kPanel + k.item + "2");
                f.WaitForAd();
                EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows) << what;
                EXPECT_EQ(Flags(pc.*k.flags), "1000") << what;
                EXPECT_EQ(Icons(pc.*k.locks), "-LLL") << what;
                EXPECT_EQ(Shows(f, k, f.live()), before) << what;
                EXPECT_TRUE(events.raised.empty()) << what;
                continue;
            }
            EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows + 1) << what;
            EXPECT_EQ(Flags(pc.*k.flags), "1010") << what;
            EXPECT_EQ(Icons(pc.*k.locks), "-L-L") << what;
            EXPECT_EQ(Shows(f, k, f.live()), 2) << what;
            EXPECT_EQ(Shows(f, k, preview), 2) << what;
            if (k.event) {
                EXPECT_EQ(events.raised, std::vector<int>{2}) << what;
            }

            // Unlocked now: item 0 and back to 2 at once, without another ad.
            f.Tap(kPanel + k.item + "0");
            EXPECT_EQ(Shows(f, k, f.live()), 0) << what;
            f.Tap(kPanel + k.item + "2");
            EXPECT_EQ(Shows(f, k, f.live()), 2) << what;
            EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows + 1) << what;
        }
    }
}

// A reward is bound to the panel that asked: once the panel is gone it does nothing; a lock icon
// or a preview gone meanwhile only skips that part, and the item is still unlocked and worn.
TEST(PlayerCustomizationUnlock, RewardsThatOutliveWhatAsked) {
    {
        CustomizationRig f;
        EventLog events(&PC::OnChangeCap);
        f.Tap(kOpen);
        f.Tap(kPanel + "OpenPanel_Caps");
        f.Tap(kPanel + "Caps/ApplyCap_2");
        engine::Destroy(f.pc().object());
        f.WaitForAd();
        EXPECT_EQ(f.w.log().Count("Give Reward On Inter Dismissed"), 1);
        EXPECT_TRUE(events.raised.empty());
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "caps"), -1);
    }
    {
        CustomizationRig f;
        PC& pc = f.pc();
        f.Tap(kOpen);
        f.Tap(kPanel + "OpenPanel_Caps");
        f.Tap(kPanel + "Caps/ApplyCap_2");
        engine::Destroy(*pc.capBtnLock[2]);
        f.Tap(kPanel + "CloseCustomizationPanel");
        EXPECT_FALSE(pc.currentInstance);
        f.WaitForAd();
        EXPECT_EQ(Flags(pc.capUnlocked), "1010");
        EXPECT_EQ(CustomizationRig::Shown(f.live(), "caps"), 2);
    }
}

// Item i of a slot is shown exactly when i is the index; an index outside the list hides them all.
TEST(CharacterCustomizationSlots, SetShowsExactlyOneItem) {
    struct Case {
        const char* slot;
        int index;
        int shown;
    };
    const Case cases[] = {{"glasses", 3, 3}, {"caps", 1, 1}, {"bags", 0, 0},
                          {"glasses", -1, -1}, {"caps", 4, -1}, {"bags", 99, -1}};
    CustomizationRig f;
    auto& c = *f.live().GetComponent<CharacterCustomization>();
    for (const Case& k : cases) {
        const int logged = f.w.log().Count("Glasses Updated");
        c.SetCap(2);
        c.SetBag(2);
        c.SetGlasses(2);
        const std::string slot = k.slot;
        if (slot == "glasses") c.SetGlasses(k.index);
        if (slot == "caps") c.SetCap(k.index);
        if (slot == "bags") c.SetBag(k.index);
        EXPECT_EQ(CustomizationRig::Shown(f.live(), slot), k.shown) << slot << " " << k.index;
        EXPECT_EQ(f.w.log().Count("Glasses Updated"), logged + (slot == "glasses" ? 2 : 1)) << slot;
    }
}

// The preview stands at the camera's position plus the offset along the camera's own axes and
// faces the camera; tab 3 turns its back to the camera and tab 0 back again; reopening leaves one
// preview; the gender chooses template and camera; closing removes it and shows the live model.
TEST(PlayerCustomizationPreview, PlacedInFrontOfItsCameraAndTurnedOnTab3) {
    for (bool female : {false, true}) {
        Options o;
        o.female = female;
        CustomizationRig f(o);
        PC& pc = f.pc();
        const std::string clone = female ? "GirlPreview(Clone)" : "BoyPreview(Clone)";
        engine::Transform& cam = female ? *pc.girlCamTransform : *pc.boyCamTransform;
        cam.SetRotation(engine::math::Euler(10.0f, 30.0f, 0.0f));
        pc.spawnOffset = {1.0f, 0.5f, 2.0f};
        EXPECT_EQ(pc.currentGender, female ? 0 : 1);

        f.Tap(kOpen);
        ASSERT_TRUE(pc.currentInstance) << clone;
        engine::Transform& p = pc.currentInstance->transform();
        EXPECT_EQ(p.object().name, clone);
        ExpectNear(p.position(), cam.position() + cam.right() * 1.0f + cam.up() * 0.5f + cam.forward() * 2.0f, clone);
        ExpectNear(p.forward(), -cam.forward(), clone + " faces the camera");
        EXPECT_NEAR(p.right().y, 0.0f, 1e-4f) << "upright";
        EXPECT_FALSE(f.live().activeSelf());
        EXPECT_EQ(pc.boyClothesPanel->activeSelf(), !female);
        EXPECT_EQ(pc.girlClothesPanel->activeSelf(), female);

        f.Tap(kPanel + "OpenPanel_Bags");
        EXPECT_EQ(pc.currentPanelIndex, 3);
        ExpectNear(p.forward(), cam.forward(), clone + " back on tab 3");
        ExpectNear(p.position(), cam.position() + cam.right() * 1.0f + cam.up() * 0.5f + cam.forward() * 2.0f, clone);
        f.Tap(kPanel + "OpenPanel_Outfits");
        ExpectNear(p.forward(), -cam.forward(), clone + " faces again on tab 0");

        f.Tap(kPanel + "OpenPanel_Bags");
        f.Tap(kOpen);  // again while open: tab 0, a fresh preview facing the camera
        f.w.StepFrames(1);
        EXPECT_EQ(CustomizationRig::CountNamed(clone), 1);
        ASSERT_TRUE(pc.currentInstance);
        ExpectNear(pc.currentInstance->transform().forward(), -cam.forward(), clone + " reopened");

        f.Tap(kPanel + "CloseCustomizationPanel");
        EXPECT_EQ(CustomizationRig::CountNamed(clone), 0);
        EXPECT_TRUE(f.live().activeSelf());
        EXPECT_FALSE(pc.customizationPanel->activeSelf());
    }
}

TEST(PlayerCustomizationPreview, MissingTemplateOrCameraWarns) {
    for (bool noCamera : {false, true}) {
        CustomizationRig f;
        PC& pc = f.pc();
        if (noCamera) engine::Destroy(*f.demo.boyCam);
        else pc.boyPrefab = {};
        f.w.StepFrames(1);
        f.Tap(kOpen);
        EXPECT_EQ(f.w.log().Count("Missing prefab or camera transform!"), 1) << noCamera;
        EXPECT_FALSE(pc.currentInstance) << noCamera;
        EXPECT_EQ(CustomizationRig::CountNamed("BoyPreview(Clone)"), 0) << noCamera;
        EXPECT_TRUE(pc.customizationPanel->activeSelf()) << noCamera;
        EXPECT_FALSE(f.live().activeSelf()) << noCamera;
        f.Tap(kPanel + "OpenPanel_Bags");  // no preview to turn
        f.Tap(kPanel + "CloseCustomizationPanel");
        EXPECT_TRUE(f.live().activeSelf()) << noCamera;
    }
}

// The outfit is the shared material itself: the live model and the preview render the change
// together, the other gender's material stays, and the live model's skin renderer is untouched.
TEST(PlayerCustomizationOutfit, SharedMaterialChangeShowsOnLiveModelAndPreview) {
    CustomizationRig f;
    PC& pc = f.pc();
    f.Tap(kOpen);
    ASSERT_TRUE(pc.currentInstance);
    pc.DoChangeTexture(3);
    EXPECT_EQ(OutfitShown(f.live(), f.outfits.boyTextures), 3);
    EXPECT_EQ(OutfitShown(*pc.currentInstance, f.outfits.boyTextures), 3);
    EXPECT_EQ(OutfitShown(*f.rig.female, f.outfits.girlTextures), 0);
    auto* outfit = f.live().transform().Find("Outfit")->object().GetComponent<engine::Renderer>();
    EXPECT_EQ(outfit->sharedMaterial(), pc.boyMaterial);
    EXPECT_FALSE(outfit->HasInstanceMaterial());
    auto* skin = f.live().GetComponentInChildren<engine::Renderer>(true);
    EXPECT_NE(skin, outfit);
    pc.DoChangeTexture(4);  // past the list: nothing
    EXPECT_EQ(OutfitShown(f.live(), f.outfits.boyTextures), 3);
}

// Flag lists shorter than the icon rows: caps 2 of 4 icons, the glasses row one icon short. Only
// what both lists reach can be applied; bag 3 of 4 unlocks and is worn.
TEST(PlayerCustomizationUnlock, ShortListsAreCheckedBeforeUse) {
    Options o;
    o.after = [](engine::Scene&, content::GameplayRig&, content::CustomizationDemo& d) {
        d.customization->totalCaps = 2;
        d.customization->totalBags = 4;
        d.customization->glassesBtnLock.resize(3);
    };
    CustomizationRig f(o);
    PC& pc = f.pc();
    EXPECT_EQ(Flags(pc.capUnlocked), "10");
    EXPECT_EQ(Icons(pc.capBtnLock), "-LLL");  // icons past the flags are left as the scene set them
    const int shows = f.ads.max().CountCalls("ShowInterstitial");
    pc.ApplyCap(2);
    pc.ApplyCap(3);
    pc.ApplyGlasses(3);
    pc.ApplyTexture(4);
    pc.ApplyBag(-1);
    f.WaitForAd();
    EXPECT_EQ(f.ads.max().CountCalls("ShowInterstitial"), shows);

    pc.ApplyBag(3);
    f.WaitForAd();
    EXPECT_EQ(Flags(pc.bagUnlocked), "1001");
    EXPECT_EQ(Icons(pc.bagBtnLock), "-LL-");
    EXPECT_EQ(CustomizationRig::Shown(f.live(), "bags"), 3);
}

// Empty texture lists, a negative count and no tabs: the first frame warns and skips, and the
// panel still opens and closes.
TEST(PlayerCustomizationUnlock, EmptyListsWarnAndSkip) {
    Options o;
    o.after = [](engine::Scene&, content::GameplayRig&, content::CustomizationDemo& d) {
        d.customization->boyTextures.clear();
        d.customization->totalGlasses = -1;
        d.customization->btnSelectors.clear();
    };
    CustomizationRig f(o);
    PC& pc = f.pc();
    EXPECT_TRUE(f.w.log().Contains("PlayerCustomization: no boy outfit material or texture 0"));
    EXPECT_TRUE(f.w.log().Contains("PlayerCustomization: no tab 0"));
    EXPECT_TRUE(f.w.log().Contains("PlayerCustomization: totalGlasses is -1: that slot has no items"));
    EXPECT_TRUE(pc.boyUnlocked.empty());
    EXPECT_TRUE(pc.glassesUnlocked.empty());
    EXPECT_EQ(Icons(pc.boyClothesBtnLock), "LLLL");
    pc.ApplyTexture(0);
    pc.ApplyGlasses(0);
    pc.OpenPanel(7);
    f.Tap(kOpen);
    EXPECT_TRUE(pc.currentInstance);
    f.Tap(kPanel + "CloseCustomizationPanel");
    EXPECT_TRUE(f.live().activeSelf());
}

// Unlocks last for the scene only: a reload locks everything but item 0 again and puts texture 0
// back on the shared materials that outlive the scene.
TEST(PlayerCustomizationStart, SceneReloadLocksAgainAndRestoresTexture0) {
    CustomizationRig f;
    f.Tap(kOpen);
    f.Tap(kPanel + "OpenPanel_Caps");
    f.Tap(kPanel + "Caps/ApplyCap_2");
    f.WaitForAd();
    f.Tap(kPanel + "OpenPanel_Outfits");
    f.Tap(kPanel + "Outfits/boyClothesPanel/ApplyTexture_2");
    f.WaitForAd();
    ASSERT_EQ(Flags(f.pc().capUnlocked), "1010");
    ASSERT_EQ(TextureIndex(f.outfits.boy, f.outfits.boyTextures), 2);
    engine::Ref<PC> old = f.pc();

    f.Reload();
    EXPECT_FALSE(old);
    PC& pc = f.pc();
    EXPECT_TRUE(PC::instance == pc);
    EXPECT_EQ(Flags(pc.capUnlocked), "1000");
    EXPECT_EQ(Flags(pc.boyUnlocked), "1000");
    EXPECT_EQ(Icons(pc.capBtnLock), "-LLL");
    EXPECT_EQ(TextureIndex(f.outfits.boy, f.outfits.boyTextures), 0);
    EXPECT_EQ(CustomizationRig::Shown(f.live(), "caps"), -1);
    EXPECT_TRUE(pc.player == f.rig.male->transform());
}
