// Layer names and masks, and the layer collision matrix's symmetric bookkeeping.
#include "physics_rig.h"

#include "engine/core/static_state.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(LayerMask, NamesMasksAndComplement) {
    engine::testing::World w;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    // Unknown and empty names both give -1, which cannot be mistaken for layer 0.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Player"));
    // Layers run from 0 to 31, the bits of the mask, so 32 is refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Over"));
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // "Unknown" adds no bit and does not spoil the others: 256 + 16 = 272.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Water", "Unknown"}).value, (1u << 8) | (1u << 4));
    LayerMask m = LayerMask::Of(3);
    EXPECT_TRUE(m.Contains(3));
    EXPECT_FALSE((~m).Contains(3));
    EXPECT_TRUE((~m).Contains(31));
    EXPECT_EQ(LayerMask::Of(31).value, 0x80000000u);
    // An index out of range gives an empty mask.
    EXPECT_EQ(LayerMask::Of(-1).value, 0u);
    EXPECT_EQ(LayerMask::all().value, 0xFFFFFFFFu);
    EXPECT_TRUE(LayerMask::none().empty());
    EXPECT_FALSE(Physics::DefaultRaycastLayers.Contains(2));
    // Names are project state: a reset of the static state restores the built-in ones.
    ResetStaticState();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

TEST(LayerMask, CollisionMatrixIsSymmetric) {
    engine::testing::World w;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 9));
    Physics::IgnoreLayerCollision(3, 9);
    // Set as (3, 9) and read as (9, 3): the order of the pair must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 3));
    EXPECT_FALSE(Physics::GetLayerCollisionMask(3).Contains(9));
    // Ignoring one pair clears one bit of the mask; the neighbouring layer still collides.
    EXPECT_TRUE(Physics::GetLayerCollisionMask(3).Contains(8));
    // Undone in the opposite order from the one it was set in.
    Physics::IgnoreLayerCollision(9, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 9));
    Physics::IgnoreLayerCollision(3, 40);  // refused with a warning
    EXPECT_TRUE(w.log().Contains("IgnoreLayerCollision"));
}
