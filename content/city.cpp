/*
 * Lays out a square grid of city blocks from a few sizes and builds it as boxes. Every coordinate
 * comes from the same pure helpers (Side, Pitch, RoadLine, BlockCenter), so ground, buildings,
 * volumes and callers that only ask for positions agree. BuildCity makes the ground first, then
 * walks the block ids, handing each holder to AddBuildings and, when wanted, AddVolume. It puts
 * the volumes on the requested layer but leaves the collision matrix alone;
 * SetBlockLayerCollisions is a separate call.
 */
#include "content/city.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/static_box_set.h"

#include <algorithm>
#include <string>

namespace content {

namespace {

// Margin and Block both end up as sidewalk; AddGround only asks whether a strip is Road.
enum class Strip { Margin, Road, Block };

struct Interval {
    float lo, hi;
    Strip kind;
};

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

float Pitch(const CityOptions& o) { return o.blockSize + o.roadWidth; }

// At least 1, because the id arithmetic divides and takes remainders by this value.
int Side(const CityOptions& o) { return std::max(1, o.blocksPerSide); }

// Margin, road, block, road, ..., block, road, margin along one axis.
std::vector<Interval> Strips(const CityOptions& o) {
    std::vector<Interval> out;
    float half = CityHalfSize(o);
    int n = Side(o);
    float w = o.roadWidth * 0.5f;
    // Skipped at zero margin, which would otherwise give a box of no width. With the defaults the
    // strips start -120..-114 margin, -114..-102 road, -102..-42 block.
    if (o.margin > 0) out.push_back({-half, RoadLine(o, 0) - w, Strip::Margin});
    for (int k = 0; k <= n; ++k) {
        out.push_back({RoadLine(o, k) - w, RoadLine(o, k) + w, Strip::Road});
        // Both edges repeat the expressions of the neighbouring roads, so strips meet without a
        // gap or overlap.
        if (k < n) out.push_back({RoadLine(o, k) + w, RoadLine(o, k + 1) - w, Strip::Block});
    }
    if (o.margin > 0) out.push_back({RoadLine(o, n) + w, half, Strip::Margin});
    return out;
}

// Deterministic numbers for the building layout, independent of the game's random source.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result lies in 0 up to but not including 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Uses one strip list for both axes, as the city is square. A road row merges into a single box
// across the whole width, while other rows alternate sidewalk and road. The default 9 strips give
// 24 road boxes and 25 sidewalk boxes.
void AddGround(engine::Object& ground, City& city, const CityOptions& o) {
    std::vector<engine::StaticBoxSet::Box> sidewalks, roads;
    std::vector<Interval> strips = Strips(o);
    for (const Interval& zs : strips) {
        // Merge the runs of one kind along X in this row.
        size_t i = 0;
        while (i < strips.size()) {
            bool road = zs.kind == Strip::Road || strips[i].kind == Strip::Road;
            size_t j = i;
            while (j + 1 < strips.size() && (zs.kind == Strip::Road || strips[j + 1].kind == Strip::Road) == road) ++j;
            float x0 = strips[i].lo, x1 = strips[j].hi;
            engine::StaticBoxSet::Box b;
            // One metre thick and centred at -0.5, so the top face lies at y = 0.
            b.center = {(x0 + x1) * 0.5f, -0.5f, (zs.lo + zs.hi) * 0.5f};
            b.size = {x1 - x0, 1.0f, zs.hi - zs.lo};
            (road ? roads : sidewalks).push_back(b);
            i = j + 1;
        }
    }
    engine::Object& sw = engine::CreateObject("Sidewalks", &ground.transform());
    auto& swSet = sw.AddComponent<engine::StaticBoxSet>();
    swSet.AddBoxes(sidewalks);
    swSet.navArea = 0;
    engine::Object& rd = engine::CreateObject("Roads", &ground.transform());
    auto& rdSet = rd.AddComponent<engine::StaticBoxSet>();
    rdSet.AddBoxes(roads);
    rdSet.navArea = 1;
    city.sidewalks = sw;
    city.roads = rd;
}

// Expects the holder to stand at its block's centre already. The generator is seeded from the city
// seed and the id, so a block's layout does not depend on the other blocks. The order of the draws
// is part of the layout: adding or moving one changes the buildings that follow.
void AddBuildings(engine::Object& holder, int id, const CityOptions& o) {
    // Four is the number of lots; a larger count would read past the array.
    int count = Clamp(o.buildingsPerBlock, 0, 4);
    if (id == o.parkBlock) count = 0;
    Lcg rng{o.seed * 7919u + static_cast<uint32_t>(id) * 104729u};
    rng.Next();
    // Four lots in the block's inner square, set back from the sidewalk; a shuffled choice of them.
    int lots[4] = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(lots[i], lots[static_cast<int>(rng.Next() * static_cast<float>(i + 1)) % (i + 1)]);
    float quarter = o.blockSize * 0.2f;  // lot centres at +-12 m of a 60 m block
    float maxFoot = o.blockSize * 0.28f;  // 16.8 m: lots stay 8 m in from the block edge
    engine::Vector3 centre = holder.transform().position();
    for (int k = 0; k < count; ++k) {
        int lot = lots[k];
        // Bit 0 of the lot picks west or east, bit 1 south or north. In a 60 m block a wall
        // reaches at most 12 + 1.5 + 8.4 = 21.9 m from the centre and stays at least 12 - 1.5 -
        // 8.4 = 2.1 m off the middle line, so neighbours cannot overlap. The 1.5 m jitter does not
        // scale with the block; that margin is used up at a block size of 25 m.
        float cx = (lot % 2 ? quarter : -quarter) + rng.Range(-1.5f, 1.5f);
        float cz = (lot / 2 ? quarter : -quarter) + rng.Range(-1.5f, 1.5f);
        float w = rng.Range(maxFoot * 0.6f, maxFoot), d = rng.Range(maxFoot * 0.6f, maxFoot);
        float h = rng.Range(8.0f, 30.0f);
        engine::Object& b = engine::CreateObject("Building" + std::to_string(k + 1), &holder.transform());
        b.transform().SetPosition(centre + engine::Vector3(cx, h * 0.5f, cz));
        b.AddComponent<engine::BoxCollider>().SetSize({w, h, d});
    }
}

// Needs the block's id and centre filled in, and stores the new object in it.
void AddVolume(engine::Object& holder, CityBlock& block, const CityOptions& o) {
    float half = CityHalfSize(o);
    float p = Pitch(o) * 0.5f;
    int n = Side(o);
    // Ids start at 1, hence the subtraction; with N = 3, id 6 gives column 2, row 1.
    int col = (block.id - 1) % n, row = (block.id - 1) / n;
    // Each volume reaches to the middle of its roads; the outer ones to the ground's edge.
    float x0 = col == 0 ? -half : block.center.x - p, x1 = col == n - 1 ? half : block.center.x + p;
    float z0 = row == 0 ? -half : block.center.z - p, z1 = row == n - 1 ? half : block.center.z + p;
    engine::Object& v = engine::CreateObject("BlockVolume" + std::to_string(block.id), &holder.transform());
    v.tag = "block";
    v.layer = o.volumeLayer;
    // Half the height less 2 m: a 40 m volume spans y = -2 to 38, so feet at ground level are well
    // inside rather than on a face.
    v.transform().SetPosition({(x0 + x1) * 0.5f, o.volumeHeight * 0.5f - 2.0f, (z0 + z1) * 0.5f});
    auto& box = v.AddComponent<engine::BoxCollider>();
    box.SetSize({x1 - x0, o.volumeHeight, z1 - z0});
    box.SetIsTrigger(true);
    block.volume = v;
}

}  // namespace

void SetBlockLayerCollisions(int playerLayer) {
    constexpr int kLayers = 32;
    // Writes the flag for each volume-layer pair, on or off, so a later call with another player
    // layer also shuts out the former one.
    for (int layer = 0; layer < kLayers; ++layer) {
        engine::Physics::IgnoreLayerCollision(kBlockVolumeLayer, layer,
                                              layer != playerLayer && layer != kBlockTriggerLayer);
        if (layer != kBlockVolumeLayer) engine::Physics::IgnoreLayerCollision(kBlockTriggerLayer, layer, true);
    }
    engine::Physics::IgnoreLayerCollision(kBlockTriggerLayer, kBlockVolumeLayer, false);
}

float CityHalfSize(const CityOptions& o) {
    int n = Side(o);
    // N blocks have N + 1 roads: (3 * 60 + 4 * 12) / 2 + 6 = 120.
    return (static_cast<float>(n) * o.blockSize + static_cast<float>(n + 1) * o.roadWidth) * 0.5f + o.margin;
}

float RoadLine(const CityOptions& o, int k) {
    // With the defaults, roads 0 to 3 lie at -108, -36, 36 and 108. An index outside 0..N is not
    // clamped and simply extends the spacing.
    return (static_cast<float>(k) - static_cast<float>(Side(o)) * 0.5f) * Pitch(o);
}

engine::Vector3 BlockCenter(const CityOptions& o, int id) {
    int n = Side(o);
    // In an odd grid the origin is also the centre block's centre, so the result alone does not
    // reveal a bad id.
    if (id < 1 || id > n * n) return engine::Vector3(0.0f);
    int col = (id - 1) % n, row = (id - 1) / n;
    float offset = static_cast<float>(n - 1) * 0.5f;
    return {(static_cast<float>(col) - offset) * Pitch(o), 0.0f, (static_cast<float>(row) - offset) * Pitch(o)};
}

int CentreBlock(const CityOptions& o) {
    int n = Side(o);
    // An even grid has no middle block; this takes the one north-east of the origin, such as 11
    // for N = 4.
    return (n / 2) * n + n / 2 + 1;
}

std::vector<engine::Vector3> BlockLoop(const CityOptions& o, int id) {
    engine::Vector3 c = BlockCenter(o, id);
    // A quarter of the road's width past the block's edge is the middle of the near lane: 30 + 3 =
    // 33 m by default.
    float lane = o.blockSize * 0.5f + o.roadWidth * 0.25f;  // right-hand lane of the ring road
    return {c + engine::Vector3(-lane, 0, -lane), c + engine::Vector3(-lane, 0, lane), c + engine::Vector3(lane, 0, lane),
            c + engine::Vector3(lane, 0, -lane)};
}

City BuildCity(engine::Scene& scene, const CityOptions& options) {
    CityOptions o = options;
    o.blocksPerSide = Side(o);
    City city;
    city.halfSize = CityHalfSize(o);
    engine::Object& root = scene.CreateObject("City");
    city.root = root;
    engine::Object& ground = engine::CreateObject("Ground", &root.transform());
    AddGround(ground, city, o);
    engine::Object& buildings = engine::CreateObject("Buildings", &root.transform());
    engine::Object* volumes = o.blockVolumes ? &engine::CreateObject("BlockVolumes", &root.transform()) : nullptr;
    int n = o.blocksPerSide;
    for (int id = 1; id <= n * n; ++id) {
        CityBlock block;
        block.id = id;
        block.center = BlockCenter(o, id);
        engine::Object& holder = engine::CreateObject("Block" + std::to_string(id), &buildings.transform());
        // Must precede AddBuildings, which places the buildings from the holder's position.
        holder.transform().SetPosition(block.center);
        AddBuildings(holder, id, o);
        block.buildings = holder;
        if (volumes) AddVolume(*volumes, block, o);
        // The block is copied into the list, so its references have to be set before this.
        city.blocks.push_back(block);
    }
    engine::Vector3 centre = BlockCenter(o, CentreBlock(o));
    float corner = o.blockSize * 0.5f - 4.0f;  // on the sidewalk, 4 m in from the block's edge
    city.playerSpawn = centre + engine::Vector3(-corner, 0.0f, -corner);
    return city;
}

}  // namespace content
