/*
 * Checks how renderers share and copy materials, how a material answers for properties by name,
 * and how line and trail renderers take changes. A renderer uses the shared material until
 * material() or materials() is called; it then switches to a copy of its own, and later edits to
 * the copy and the asset stay apart. The renderer tests hold plain references to components of a
 * World, so the World must outlive their use.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;
using World = engine::testing::World;

namespace {
struct TwoCars {
    // Must stay the first member: members are initialised in order of declaration, and a and b are
    // created from it.
    World w;
    MaterialPtr paint = Material::Create("Paint");
    MeshRenderer& a = w.Create("carA").AddComponent<MeshRenderer>();
    MeshRenderer& b = w.Create("carB").AddComponent<MeshRenderer>();
    TwoCars() {
        paint->SetColor(Color::Red());
        a.SetSharedMaterial(paint);
        b.SetSharedMaterial(paint);
    }
};
}  // namespace

// material() copies on first access only; the asset and the other renderer keep the shared one.
TEST(Renderer, InstanceMaterialIsCopiedOnceAndStaysPrivate) {
    TwoCars t;
    MaterialPtr own = t.a.material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, t.paint);
    EXPECT_EQ(own->name(), "Paint (Instance)");
    EXPECT_EQ(own->original(), t.paint);
    EXPECT_EQ(t.a.material(), own) << "the second access returns the same copy";
    EXPECT_EQ(t.a.sharedMaterial(), own) << "the renderer now uses its copy";
    EXPECT_TRUE(t.a.HasInstanceMaterial());

    own->SetColor(Color::Green());
    EXPECT_EQ(t.paint->color(), Color::Red());
    EXPECT_EQ(t.b.sharedMaterial()->color(), Color::Red());

    // A change of the asset reaches every renderer still sharing it, not the copy.
    t.paint->SetFloat("_Glossiness", 0.7f);
    EXPECT_EQ(t.b.sharedMaterial()->GetFloat("_Glossiness"), 0.7f);
    // The copy was made before the asset got this property, so it reads 0, the result for an
    // absent float.
    EXPECT_EQ(own->GetFloat("_Glossiness"), 0.0f);

    // Putting a material back drops the copy; the next access copies the new one.
    t.a.SetMaterial(t.paint);
    EXPECT_FALSE(t.a.HasInstanceMaterial());
    EXPECT_EQ(t.a.sharedMaterial(), t.paint);
    EXPECT_NE(t.a.material(), t.paint);
    // The green went to the copy that was dropped, so the asset is still red.
    EXPECT_EQ(t.paint->color(), Color::Red());
}

TEST(Renderer, MaterialsArrayCopiesEverySlot) {
    World w;
    auto body = Material::Create("Body"), glass = Material::Create("Glass");
    auto& r = w.Create("car").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr) << "no slot, no material";
    // The null slot stays null in materials(), which keeps the other indices aligned.
    r.SetSharedMaterials({body, glass, nullptr});
    auto mats = r.materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_EQ(mats[0]->name(), "Body (Instance)");
    EXPECT_EQ(mats[1]->name(), "Glass (Instance)");
    EXPECT_EQ(mats[2], nullptr);
    // The list holds pointers to the renderer's own copies, so an edit reaches the renderer
    // without setting the list again.
    mats[1]->SetTexture("_MainTex", Texture::Create("red"));
    EXPECT_EQ(glass->mainTexture(), nullptr);
    EXPECT_EQ(r.materials()[1]->mainTexture()->name(), "red");
}

// Reading an absent property gives zeros and does not create it.
TEST(Material, PropertiesByName) {
    auto m = Material::Create("Sky", "Skybox/Procedural");
    EXPECT_FALSE(m->HasProperty("_Exposure"));
    EXPECT_EQ(m->GetFloat("_Exposure"), 0.0f);
    EXPECT_EQ(m->GetColor("_Tint"), (Color{0, 0, 0, 0}));
    m->SetFloat("_Exposure", 1.3f);
    m->SetColor("_Tint", Color::White());
    m->SetVector("_Dir", Vector4(1, 2, 3, 4));
    m->SetTexture("_BaseMap", Texture::Create("camo"));
    EXPECT_TRUE(m->HasProperty("_Exposure"));
    EXPECT_EQ(m->GetFloat("_Exposure"), 1.3f);
    EXPECT_EQ(m->GetVector("_Dir").w, 4.0f);
    EXPECT_EQ(m->GetTexture("_BaseMap")->name(), "camo");
    // Setting a null texture removes the property instead of storing a null.
    m->SetTexture("_BaseMap", nullptr);
    EXPECT_FALSE(m->HasProperty("_BaseMap"));
    m->EnableKeyword("_EMISSION");
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    auto copy = m->Instantiate();
    EXPECT_EQ(copy->GetFloat("_Exposure"), 1.3f);
    EXPECT_TRUE(copy->isInstance());
    EXPECT_FALSE(m->isInstance());
}

TEST(LineRenderer, PointsAndBadIndices) {
    World w;
    auto& line = w.Create("leash").AddComponent<LineRenderer>();
    EXPECT_EQ(line.positionCount(), 2) << "a new line has two points";
    line.SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line.GetPosition(1), Vector3(1, 2, 3));
    line.SetPosition(2, {9, 9, 9});
    line.SetPosition(-1, {9, 9, 9});
    // Indices 2 and -1 are each logged and change no point.
    EXPECT_EQ(w.log().Count("is outside its 2 points"), 2);
    EXPECT_EQ(line.GetPosition(5), Vector3(0.0f));
    // The result is the number of points copied: three are given, but the line has two and does
    // not grow.
    EXPECT_EQ(line.SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 2) << "copies at most positionCount points";
    line.SetPositionCount(3);
    EXPECT_EQ(line.SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 3);
    EXPECT_EQ(line.GetPosition(2).x, 3.0f);
    // A negative count is taken as 0.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
    line.SetEnabled(false);
    EXPECT_FALSE(line.isVisible());
}

TEST(TrailRenderer, EmittingAndClear) {
    World w;
    auto& trail = w.Create("tyre").AddComponent<TrailRenderer>();
    EXPECT_TRUE(trail.emitting());
    trail.SetEmitting(false);
    trail.Clear();
    EXPECT_FALSE(trail.emitting());
    // Clear() counts even while emission is off, and does not turn it back on.
    EXPECT_EQ(trail.clearCount(), 1);
}
