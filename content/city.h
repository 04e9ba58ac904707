// The demo city, built in code: a flat ground of sidewalk and road boxes, an N x N grid of blocks
// (60 m, roads 12 m wide between and around them), two or three building boxes per block, and a
// "block" trigger volume per block reaching to the middle of its roads (to the ground's edge for
// the outer blocks), so every ground point lies in at least one volume. Blocks are numbered 1 to
// N*N west to east, south to north; with N = 3 block 5 is the centre and block 7 (north-west) is
// the park, without buildings.
//
// Objects (for a scene dump and for other builders):
//   City/Ground/Sidewalks   StaticBoxSet, navArea 0 (sidewalk and park)
//   City/Ground/Roads       StaticBoxSet, navArea 1 (road)
//   City/Buildings/Block<N>/Building<k>   BoxCollider, navArea -1
//   City/BlockVolumes/BlockVolume<N>      trigger BoxCollider tagged "block" (gameplay adds its BlockId)
// Ground tops are at y = 0. +X east, +Z north.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Scene;
}

namespace content {

// Layers of the city-block activation: the block volumes, and the object that carries BlockTrigger.
constexpr int kBlockVolumeLayer = 11;
constexpr int kBlockTriggerLayer = 12;

// The collision matrix of those layers: the block volumes meet only the player models
// (`playerLayer`) and the block trigger's carrier, and the carrier meets only the volumes, so
// nothing else pays for or reacts to the volumes that tile the ground.
void SetBlockLayerCollisions(int playerLayer = 8);

struct CityOptions {
    int blocksPerSide = 3;         // N: an N x N grid (benchmarks build larger ones)
    float blockSize = 60.0f;       // m
    float roadWidth = 12.0f;       // m
    float margin = 6.0f;           // sidewalk beyond the outer ring road, m
    int buildingsPerBlock = 3;     // 0..4 (2 or 3 in the demo)
    int parkBlock = 7;             // a block without buildings; 0 for none
    bool blockVolumes = true;      // the "block" trigger volumes
    int volumeLayer = 0;           // layer of the volumes (the gameplay scene: kBlockVolumeLayer)
    float volumeHeight = 40.0f;    // m, from 2 m below the ground up
    uint32_t seed = 1;             // building sizes and places
};

struct CityBlock {
    int id = 0;
    engine::Vector3 center{0.0f};
    engine::Ref<engine::Object> buildings;  // City/Buildings/Block<id>
    engine::Ref<engine::Object> volume;     // City/BlockVolumes/BlockVolume<id> (absent without volumes)
};

struct City {
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Object> sidewalks;
    engine::Ref<engine::Object> roads;
    std::vector<CityBlock> blocks;  // index id - 1
    float halfSize = 120.0f;        // the ground spans -halfSize..halfSize on X and Z
    engine::Vector3 playerSpawn{0.0f};  // sidewalk at the south-west corner of the centre block
};

City BuildCity(engine::Scene& scene, const CityOptions& options = {});

// Layout answers without building anything.
float CityHalfSize(const CityOptions& options);
// Centre of block `id` (1..N*N); the origin for an id outside the grid.
engine::Vector3 BlockCenter(const CityOptions& options, int id);
// The centre block's number (5 for the 3 x 3 city).
int CentreBlock(const CityOptions& options);
// Coordinate (X or Z) of the centre line of road `k` (0 = westmost / southmost, N = eastmost / northmost).
float RoadLine(const CityOptions& options, int k);
// Corners of the loop a car drives clockwise round block `id` in the right-hand lane (the lane
// beside the block), starting at the south-west corner.
std::vector<engine::Vector3> BlockLoop(const CityOptions& options, int id);

}  // namespace content
