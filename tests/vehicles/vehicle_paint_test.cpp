/*
 * Checks how paint reaches vehicle renderers: a skin texture set on each scooter body renderer's
 * own material copy, and a material swapped into slot 1 on a car. The scooter tests share a
 * fixture that builds the scene, steps it and makes its scooter the current one; they then call
 * ApplySkin and read back materials, renderer references and the log. The log matters because a
 * refused apply leaves no line there. The car test needs only a bare world, since that component
 * works from its renderer list alone.
 */
#include "content/gameplay_rig.h"
#include "content/vehicle_paint_demo.h"
#include "engine/render/material.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "gameplay/game_manager.h"
#include "vehicles/drive_car_for_traffic.h"
#include "vehicles/scooty_skin_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::testing::World;

namespace {

// A scooter laid out as the skin controller expects: child 0 holds nine parts, the body renderers
// on parts 7 and 8 (part 8's renderer left out when asked), and a skin controller with a renderer
// of its own below it for the fallback.
struct ScootyFixture {
    World w;
    content::GameplayRig rig;
    engine::Ref<ScootySkinController> skin;
    engine::Ref<engine::MeshRenderer> body7, body8, fallback;
    engine::Ref<engine::Object> scooter;
    // All three renderers start on this one asset, so a skin written to the shared material
    // instead of a copy would show up here.
    engine::MaterialPtr asset = engine::Material::Create("ScootyPaint");
    std::vector<engine::TexturePtr> textures = {engine::Texture::Create("red"), engine::Texture::Create("blue"),
                                                engine::Texture::Create("green")};

    explicit ScootyFixture(bool withPart8Renderer = true) {
        w.Build([&](engine::Scene& s) {
            rig = content::BuildGameplayRig(s);
            engine::Object& root = s.CreateObject("Scooty");
            engine::Object& body = s.CreateObject("Body", &root.transform());
            for (int i = 0; i < 9; ++i) {
                engine::Object& part = s.CreateObject("Part" + std::to_string(i), &body.transform());
                // Part 8 itself is made in both cases, so the body keeps its nine children and
                // passes the layout check even when the renderer is missing.
                if (i == 7 || (i == 8 && withPart8Renderer)) {
                    auto& r = part.AddComponent<engine::MeshRenderer>();
                    r.SetSharedMaterial(asset);
                    (i == 7 ? body7 : body8) = r;
                }
            }
            scooter = root;
            engine::Object& holder = s.CreateObject("SkinHolder");
            auto& c = holder.AddComponent<ScootySkinController>();
            c.scootyTextures = textures;
            skin = c;
            auto& fb = s.CreateObject("FallbackBody", &holder.transform()).AddComponent<engine::MeshRenderer>();
            fb.SetSharedMaterial(asset);
            fallback = fb;
        });
        w.StepFrames(2);
        // ApplySkin reaches the scooter through the game manager and returns early while none is
        // set, so this has to come before a test applies a skin.
        rig.gm->currentScooty = scooter;
    }
};

TEST(ScootySkin, SkinsBothBodyRenderersOnTheirOwnCopies) {
    ScootyFixture f;
    f.skin->ApplySkin(1);
    for (engine::MeshRenderer* r : {f.body7.get(), f.body8.get()}) {
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->HasInstanceMaterial());
        EXPECT_EQ(r->material()->GetTexture("_BaseMap"), f.textures[1]);
    }
    EXPECT_EQ(f.skin->scootyRenderer.get(), f.body8.get());
    EXPECT_EQ(f.skin->scootyRenderer1.get(), f.body7.get());
    EXPECT_EQ(f.asset->GetTexture("_BaseMap"), nullptr);  // the shared asset is untouched
    EXPECT_FALSE(f.fallback->HasInstanceMaterial());
    EXPECT_EQ(f.w.log().Count("Scooty Skin Applied → Index: 1"), 1);

    // The property name is read at each apply, so the second skin goes to _MainTex and the first
    // one stays in _BaseMap.
    f.skin->textureProperty = "_MainTex";
    f.skin->ApplySkin(2);
    EXPECT_EQ(f.body8->material()->mainTexture(), f.textures[2]);
    EXPECT_EQ(f.body8->material()->GetTexture("_BaseMap"), f.textures[1]);
}

TEST(ScootySkin, BadIndexOrEmptyListChangesNothingAndLogsNothing) {
    ScootyFixture f;
    f.skin->ApplySkin(0);
    // With three textures the valid indices are 0 to 2, so 3 is the first one past the end; after
    // each refusal the skin from index 0 must still be there.
    for (int bad : {3, -1, 100}) {
        f.skin->ApplySkin(bad);
        EXPECT_EQ(f.body8->material()->GetTexture("_BaseMap"), f.textures[0]) << bad;
        EXPECT_EQ(f.body7->material()->GetTexture("_BaseMap"), f.textures[0]) << bad;
    }
    f.skin->scootyTextures.clear();
    f.skin->ApplySkin(0);
    // Only the first apply logs; the three bad indices and the call on the empty list return
    // before the log line.
    EXPECT_EQ(f.w.log().Count("Scooty Skin Applied"), 1);
    EXPECT_FALSE(f.fallback->HasInstanceMaterial());
}

TEST(ScootySkin, MissingPart8RendererFallsBackBelowTheController) {
    ScootyFixture f(/*withPart8Renderer=*/false);
    f.skin->ApplySkin(2);
    // Part 8 yields no mesh renderer, so the search from the controller's own object finds
    // FallbackBody, while part 7 still uses its own renderer.
    EXPECT_EQ(f.skin->scootyRenderer.get(), f.fallback.get());
    EXPECT_EQ(f.fallback->material()->GetTexture("_BaseMap"), f.textures[2]);
    EXPECT_EQ(f.body7->material()->GetTexture("_BaseMap"), f.textures[2]);
    EXPECT_EQ(f.w.log().Count("Scooty Skin Applied → Index: 2"), 1);
}

TEST(ScootySkin, NoScooterOrOtherLayoutDoesNothing) {
    ScootyFixture f;
    f.rig.gm->currentScooty = engine::Ref<engine::Object>();
    f.skin->ApplySkin(0);

    // A scooter whose child 0 has only eight parts (no part 8).
    engine::Object& other = f.w.Create("OtherScooty");
    engine::Object& body = f.w.Create("Body", &other.transform());
    // Indices 0 to 7 make eight children, one short of the nine that a part at index 8 requires.
    for (int i = 0; i < 8; ++i) f.w.Create("Part" + std::to_string(i), &body.transform());
    f.rig.gm->currentScooty = other;
    f.skin->ApplySkin(0);

    // A scooter with no children at all, then one that was destroyed.
    engine::Object& bare = f.w.Create("BareScooty");
    f.rig.gm->currentScooty = bare;
    f.skin->ApplySkin(0);
    // Assigned while the scooter is still alive, so the last apply meets a reference whose object
    // has since been destroyed, not one that was never set.
    f.rig.gm->currentScooty = f.scooter;
    engine::Destroy(*f.scooter);
    f.w.StepFrames(1);
    f.skin->ApplySkin(0);

    EXPECT_FALSE(f.w.log().Contains("Scooty Skin Applied"));
    EXPECT_FALSE(f.w.log().Contains("out of range"));
    EXPECT_FALSE(f.fallback->HasInstanceMaterial());
}

TEST(ScootySkin, DemoControllerOnTheGameplayObjectSkinsTheCurrentScooter) {
    ScootyFixture f;
    ScootySkinController* demo = content::AddVehiclePaint(f.rig);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(&demo->object(), &f.rig.gm->object());
    EXPECT_EQ(content::AddVehiclePaint(f.rig), demo);  // reused, not doubled
    demo->ApplySkin(2);
    // Index 2 picks from the demo controller's own list, so the texture is compared by name and
    // not with the fixture's textures.
    EXPECT_EQ(f.body8->material()->GetTexture("_BaseMap")->name(), "ScootySkin_Black");
    EXPECT_EQ(f.body7->material()->GetTexture("_BaseMap")->name(), "ScootySkin_Black");
}

TEST(DriveCarForTraffic, PaintGoesIntoSlotOneOfRenderersWithTwoOrMoreSlots) {
    World w;
    engine::Object& car = w.Create("DriveCar");
    auto& paint = car.AddComponent<DriveCarForTraffic>();
    const engine::MaterialPtr a = engine::Material::Create("A"), b = engine::Material::Create("B"),
                              c = engine::Material::Create("C");
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (int slots : {1, 2, 3}) {
        auto& r = w.Create("Body" + std::to_string(slots), &car.transform()).AddComponent<engine::MeshRenderer>();
        std::vector<engine::MaterialPtr> m = {a, b, c};
        m.resize(static_cast<size_t>(slots));
        r.SetSharedMaterials(m);
        renderers.push_back(r);
    }
    paint.allMeshrendere = renderers;
    // Placed second, so the loop has to skip it and still reach the two-slot and three-slot
    // renderers behind it.
    paint.allMeshrendere.insert(paint.allMeshrendere.begin() + 1, engine::Ref<engine::MeshRenderer>());  // an empty entry
    const engine::MaterialPtr traffic = engine::Material::Create("TrafficRed");

    paint.UpdateSecondIndexMaterial(traffic);

    EXPECT_EQ(renderers[0]->sharedMaterials(), (std::vector<engine::MaterialPtr>{a}));
    EXPECT_EQ(renderers[1]->sharedMaterials(), (std::vector<engine::MaterialPtr>{a, traffic}));
    EXPECT_EQ(renderers[2]->sharedMaterials(), (std::vector<engine::MaterialPtr>{a, traffic, c}));
    EXPECT_EQ(b->changeCount(), 0);  // the replaced asset is not written to
}

}  // namespace
