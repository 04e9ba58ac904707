// The demo city: ground tiled by sidewalk and road boxes with their navigation areas, buildings
// that block rays, block volumes that cover every ground point, the numbering of the blocks, and
// the scale variant.
#include "content/city.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/static_box_set.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
Collider* GroundAt(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100, LayerMask::all(), QueryTriggerInteraction::Ignore)) return nullptr;
    return hit.collider.get();
}
}  // namespace

TEST(City, GroundRoadsBuildingsAndVolumes) {
    engine::testing::World w;
    content::CityOptions o;
    o.buildingsPerBlock = 0;  // the ground alone first
    content::City city = content::BuildCity(w.scene(), o);
    EXPECT_EQ(city.halfSize, 120.0f);
    ASSERT_EQ(city.blocks.size(), 9u);
    EXPECT_EQ(content::CentreBlock(o), 5);
    EXPECT_EQ(city.blocks[4].center, Vector3(0, 0, 0));
    EXPECT_EQ(city.blocks[1].center, Vector3(0, 0, -72));   // 2: south
    EXPECT_EQ(city.blocks[6].center, Vector3(-72, 0, 72));  // 7: north-west
    EXPECT_EQ(city.playerSpawn, Vector3(-26, 0, -26));

    // Probe a grid over the whole ground: every point is ground of the right area, inside a volume.
    auto* sidewalks = city.sidewalks->GetComponent<Collider>();
    auto* roads = city.roads->GetComponent<Collider>();
    EXPECT_EQ(sidewalks->navArea, 0);
    EXPECT_EQ(roads->navArea, 1);
    for (float x = -119; x < 120; x += 7) {
        for (float z = -119; z < 120; z += 7) {
            auto onRoad = [&](float v) {
                for (int k = 0; k <= 3; ++k)
                    if (std::fabs(v - content::RoadLine(o, k)) < 6) return true;
                return false;
            };
            Collider* g = GroundAt(x, z);
            ASSERT_NE(g, nullptr) << x << "," << z;
            EXPECT_EQ(g, onRoad(x) || onRoad(z) ? roads : sidewalks) << x << "," << z;
            bool inVolume = false;
            for (Collider* c : Physics::OverlapSphere({x, 1, z}, 0.1f, LayerMask::all(), QueryTriggerInteraction::Collide))
                inVolume = inVolume || (c->isTrigger() && c->CompareTag("block"));
            EXPECT_TRUE(inVolume) << x << "," << z;
        }
    }
    EXPECT_EQ(GroundAt(121, 0), nullptr);
}

TEST(City, BuildingsStandInTheirBlocksAndBlockSight) {
    engine::testing::World w;
    content::CityOptions o;
    content::City city = content::BuildCity(w.scene(), o);
    for (const content::CityBlock& b : city.blocks) {
        int count = b.buildings->transform().childCount();
        EXPECT_EQ(count, b.id == 7 ? 0 : 3) << b.id;  // block 7 is the park
        for (int i = 0; i < count; ++i) {
            auto* box = b.buildings->transform().GetChild(i)->object().GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            Bounds bb = box->bounds();
            EXPECT_LE(std::fabs(bb.center.x - b.center.x) + bb.extents.x, 22.0f);  // set back from the sidewalk
            EXPECT_LE(std::fabs(bb.center.z - b.center.z) + bb.extents.z, 22.0f);
            EXPECT_NEAR(bb.min().y, 0.0f, 1e-4f);
            EXPECT_EQ(box->navArea, -1);
        }
    }
    // The spawn corner of the centre block is clear; a ray across block 5 meets a building.
    EXPECT_FALSE(Physics::CheckSphere(city.playerSpawn + Vector3(0, 1, 0), 0.5f, LayerMask::all(), QueryTriggerInteraction::Ignore));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({-29, 2, -12}, {1, 0, 0}, hit, 60, LayerMask::all(), QueryTriggerInteraction::Ignore) ||
                Physics::Raycast({-29, 2, 12}, {1, 0, 0}, hit, 60, LayerMask::all(), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(Find("City/Buildings/Block5/Building1") != nullptr, true);
    EXPECT_EQ(Find("City/BlockVolumes/BlockVolume9")->tag, "block");
}

TEST(City, ScaleVariantAndTheSameLayoutEveryTime) {
    engine::testing::World w;
    content::CityOptions o;
    o.blocksPerSide = 6;
    o.blockVolumes = false;
    content::City a = content::BuildCity(w.scene(), o);
    EXPECT_EQ(a.blocks.size(), 36u);
    EXPECT_EQ(a.halfSize, (6 * 60 + 7 * 12) * 0.5f + 6);
    EXPECT_EQ(Find("City/BlockVolumes"), nullptr);
    EXPECT_EQ(content::CentreBlock(o), 22);
    Vector3 first = a.blocks[10].buildings->transform().GetChild(0)->position();
    engine::testing::World w2;
    content::City b = content::BuildCity(w2.scene(), o);
    EXPECT_EQ(b.blocks[10].buildings->transform().GetChild(0)->position(), first);
}
