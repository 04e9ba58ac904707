// The bake: world geometry -> Recast voxel tiles -> Detour tiles. Tiles build in parallel on
// worker threads (they only read the prepared geometry); the main thread adds them to the mesh.
#include "engine/core/log.h"
#include "engine/nav/internal/detour_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace engine {

namespace {

// Recast's messages go to a list the main thread logs afterwards.
class CollectingContext : public rcContext {
public:
    // Each tile build creates its own context over its own error list, so worker threads do not
    // share a log.
    explicit CollectingContext(std::vector<std::string>& out) : rcContext(true), out_(out) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress messages are dropped. A negative length is raised to zero first,
        // since the cast would turn it into a huge size.
        if (category == RC_LOG_ERROR) out_.emplace_back(msg, static_cast<size_t>(std::max(0, len)));
    }

private:
    std::vector<std::string>& out_;
};

// Objects from Recast's allocators must go back through the matching free function. With these
// deleters the early returns in BuildNavTile release whatever was built so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and zero or less gives 1. The 2^30
// limit keeps the shift from overflowing an int.
int NextPow2(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}
// Rounds up, so 5 gives 3. For the powers of two passed in here the result is exact.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

// Sets the spans inside the volume to the null area, which takes them out of the walkable surface.
// With an agent height of 2, a box from y 1 to y 3 clears floors between y -1 and y 3, so the
// ground at y 0 beneath it is cut as well.
void MarkVolume(rcContext& ctx, const NavVolume& v, float agentHeight, rcCompactHeightfield& chf) {
    Vector3 lo, hi;
    v.Bounds(lo, hi);
    // Spans whose floor lies up to an agent height below the volume have no headroom left.
    const float hmin = lo.y - agentHeight;
    if (v.shape == NavVolumeShape::Cylinder) {
        const float pos[3] = {v.center.x, hmin, v.center.z};
        // Recast takes a base and a height here, so the height has to include the headroom added
        // below the volume.
        rcMarkCylinderArea(&ctx, pos, v.radius, hi.y - hmin, RC_NULL_AREA, chf);
        return;
    }
    std::vector<Vector2> outline = v.Footprint();
    // An outline with fewer than three points encloses nothing and cuts nothing.
    if (outline.size() < 3) return;
    std::vector<float> verts;
    verts.reserve(outline.size() * 3);
    for (const auto& p : outline) {
        verts.push_back(p.x);
        verts.push_back(0.0f);
        // The y of an outline point is world z. The zero pushed before it is a placeholder, as the
        // vertical range is passed separately as hmin and hi.y.
        verts.push_back(p.y);
    }
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(outline.size()), hmin, hi.y, RC_NULL_AREA, chf);
}

// Compares x and z only, and touching edges count as overlap.
bool Overlaps2D(const Vector3& lo, const Vector3& hi, const float* bmin, const float* bmax) {
    return lo.x <= bmax[0] && hi.x >= bmin[0] && lo.z <= bmax[2] && hi.z >= bmin[2];
}

// Cell and grid values derived from the settings, clamped to what Recast accepts.
void DeriveGrid(NavMeshData::Impl& m, const NavBuildSettings& s) {
    m.settings = s;
    auto& t = m.settings;
    // The lower limits on the cell sizes keep the divisions below, and those in BuildNavTile, away
    // from zero.
    t.cellSize = std::max(0.01f, t.cellSize);
    t.cellHeight = std::max(0.01f, t.cellHeight);
    t.agentRadius = std::max(0.0f, t.agentRadius);
    t.agentHeight = std::max(t.cellHeight, t.agentHeight);
    t.agentMaxClimb = std::max(0.0f, t.agentMaxClimb);
    t.agentMaxSlope = math::Clamp(t.agentMaxSlope, 0.0f, 89.0f);
    // The clamped size, in cells, goes into the Impl; the settings copy keeps the requested
    // number. Prepare may still enlarge it.
    m.tileSize = std::clamp(t.tileSize, 16, 512);
    // Height and radius round up so an agent never gets less clearance than asked for, while climb
    // rounds down so it never gets a higher step. With cells 0.25 high, a height of 1.9 becomes 8
    // cells and a climb of 0.4 becomes 1.
    m.walkableHeight = static_cast<int>(std::ceil(t.agentHeight / t.cellHeight));
    m.walkableClimb = static_cast<int>(std::floor(t.agentMaxClimb / t.cellHeight));
    m.walkableRadius = static_cast<int>(std::ceil(t.agentRadius / t.cellSize));
    // Each tile is voxelized with this margin around it, so erosion and region building at its
    // edge see the neighbouring geometry and adjoining tiles match. A radius of 3 cells gives a
    // border of 6.
    m.borderSize = m.walkableRadius + 3;
}

// Fixes the grid origin and tile counts, copies the geometry into flat arrays and sorts triangles
// and volumes into the tiles they can affect. It must finish before any worker starts, since
// BuildNavTile reads all of this without locking.
void Prepare(NavMeshData::Impl& m, const NavBuildInput& in, const Vector3& lo, const Vector3& hi) {
    const auto& s = m.settings;
    // Floors resting on a multiple of the cell height read back exactly (see the y offset below).
    const float ch = s.cellHeight;
    m.origin[0] = lo.x;
    // Rasterizing rounds a span's top up to a whole cell. For a floor at y 0 and cells of 0.2 the
    // origin is -0.199, so the floor lies 0.995 cells up, rounds to 1 and reads back as 0.001.
    // Without the small offset, float error could push it past 1 and lift the floor a whole cell.
    m.origin[1] = std::floor(lo.y / ch) * ch - ch + 0.001f;
    m.origin[2] = lo.z;
    m.maxY = hi.y + ch;
    m.tileWorld = static_cast<float>(m.tileSize) * s.cellSize;
    // Keep tile and polygon ids inside 32-bit references: at most 2^14 tiles.
    while (true) {
        // At least one tile even when the input has no extent along an axis.
        m.tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / m.tileWorld)));
        m.tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / m.tileWorld)));
        // Doubling the tile size roughly quarters the count. 200 by 100 tiles need 15 bits, so one
        // doubling gives 100 by 50, which needs 13. Growth stops once a tile is 4096 cells or more
        // wide.
        if (Log2(NextPow2(m.tilesX * m.tilesZ)) <= 14 || m.tileSize >= 4096) break;
        m.tileSize *= 2;
        m.tileWorld *= 2.0f;
    }

    auto& g = m.geo;
    g.verts.resize(in.vertices.size() * 3);
    for (size_t i = 0; i < in.vertices.size(); ++i) FromVec(in.vertices[i], &g.verts[i * 3]);
    // The y of a unit normal is the cosine of the slope, so a 45 degree limit accepts values from
    // about 0.707 up.
    const float minNormalY = std::cos(s.agentMaxSlope * math::Deg2Rad);
    const int nv = static_cast<int>(in.vertices.size());
    for (int t = 0; t < in.triangleCount(); ++t) {
        const size_t k = static_cast<size_t>(t) * 3;
        // Areas without a full set of three indices end the loop.
        if (k + 2 >= in.indices.size()) break;
        int a = in.indices[k], b = in.indices[k + 1], c = in.indices[k + 2];
        // A dropped triangle shifts the ones after it, so positions in g.tris and g.rcAreas match
        // each other but not the input.
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        int area = in.areas[t];
        // Triangles that are too steep or have no valid area are still added with the null area,
        // because they must block even though nobody walks on them.
        unsigned char rc = RC_NULL_AREA;
        if (area >= 0 && area < NavArea::kMaxAreas) {
            Vector3 n = math::Normalized(math::Cross(in.vertices[b] - in.vertices[a], in.vertices[c] - in.vertices[a]));
            // The absolute value makes the test independent of winding. Ids are stored one higher
            // because zero is Recast's null area: area 0 becomes 1, and BuildNavTile subtracts the
            // one again.
            if (std::abs(n.y) >= minNormalY) rc = static_cast<unsigned char>(area + 1);
        }
        g.tris.push_back(a);
        g.tris.push_back(b);
        g.tris.push_back(c);
        g.rcAreas.push_back(rc);
    }
    g.volumes = in.obstacles;

    const int tiles = m.tilesX * m.tilesZ;
    g.tileTris.assign(tiles, {});
    g.tileVolumes.assign(tiles, {});
    const float border = static_cast<float>(m.borderSize) * s.cellSize;
    // Calls fn for each tile whose bordered square the bounds touch, so one item can land in
    // several tiles. With tiles 10 wide and a border of 1, a triangle from x 9.5 to 9.8 past the
    // origin goes to tile 0 and, through the border, to tile 1.
    auto forTiles = [&](Vector3 tlo, Vector3 thi, auto&& fn) {
        int x0 = static_cast<int>(std::floor((tlo.x - border - m.origin[0]) / m.tileWorld));
        int x1 = static_cast<int>(std::floor((thi.x + border - m.origin[0]) / m.tileWorld));
        int z0 = static_cast<int>(std::floor((tlo.z - border - m.origin[2]) / m.tileWorld));
        int z1 = static_cast<int>(std::floor((thi.z + border - m.origin[2]) / m.tileWorld));
        x0 = std::max(x0, 0);
        z0 = std::max(z0, 0);
        x1 = std::min(x1, m.tilesX - 1);
        z1 = std::min(z1, m.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) fn(m.TileIndex(x, z));
    };
    for (size_t t = 0; t < g.rcAreas.size(); ++t) {
        Vector3 p0 = ToVec(&g.verts[g.tris[t * 3] * 3]);
        Vector3 p1 = ToVec(&g.verts[g.tris[t * 3 + 1] * 3]);
        Vector3 p2 = ToVec(&g.verts[g.tris[t * 3 + 2] * 3]);
        forTiles(glm::min(p0, glm::min(p1, p2)), glm::max(p0, glm::max(p1, p2)),
                 [&](int i) { g.tileTris[i].push_back(static_cast<int>(t)); });
    }
    for (size_t v = 0; v < g.volumes.size(); ++v) {
        Vector3 vlo, vhi;
        g.volumes[v].Bounds(vlo, vhi);
        forTiles(vlo, vhi, [&](int i) { g.tileVolumes[i].push_back(static_cast<int>(v)); });
    }
}

// Allocates the mesh and query and sizes them for the grid, with no tiles yet. Build and Copy both
// call it after the origin, tile size and tile counts are set.
bool InitDetour(NavMeshData::Impl& m, std::vector<std::string>& errors) {
    m.nav = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    if (!m.nav || !m.query) {
        errors.emplace_back("out of memory");
        return false;
    }
    dtNavMeshParams p{};
    p.orig[0] = m.origin[0];
    p.orig[1] = m.origin[1];
    p.orig[2] = m.origin[2];
    p.tileWidth = m.tileWorld;
    // Detour's tile height is the extent along z, not the vertical one.
    p.tileHeight = m.tileWorld;
    // Tile and polygon bits add up to 22, leaving 10 of the 32 for the salt that tells a reused
    // tile slot from its predecessor. 100 tiles take 7 bits, which leaves room for 2^15 polygons
    // per tile.
    const int tileBits = std::min(14, Log2(NextPow2(m.tilesX * m.tilesZ)));
    p.maxTiles = 1 << tileBits;
    p.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(m.nav->init(&p))) {
        errors.emplace_back("the navigation mesh could not be set up");
        return false;
    }
    // The number is the limit on search nodes, which bounds how far a path search can spread.
    if (dtStatusFailed(m.query->init(m.nav, 8192))) {
        errors.emplace_back("the navigation query could not be set up");
        return false;
    }
    return true;
}

// Consumes the buffer either way: Detour owns and later frees it on success, and it is freed here
// on failure. Null means a tile with nothing walkable and counts as success.
bool AddTile(NavMeshData::Impl& m, unsigned char* data, int size) {
    if (!data) return true;
    if (dtStatusFailed(m.nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

void LogErrors(const std::vector<std::string>& errors) {
    // A broken bake can repeat one message per tile; a few lines say enough.
    const size_t shown = std::min<size_t>(errors.size(), 5);
    for (size_t i = 0; i < shown; ++i) LogError("Navigation bake: {}", errors[i]);
    if (errors.size() > shown) LogError("Navigation bake: {} more errors", errors.size() - shown);
}

}  // namespace

// Turns one tile's share of the geometry into Detour data through a chain of Recast stages, each
// fed by the one before. The result is null both for an empty tile and for a failure; only a
// failure adds to errors. The caller owns the returned buffer and passes it to AddTile. The Impl
// is only read, so several threads can build different tiles at once.
unsigned char* BuildNavTile(const NavMeshData::Impl& m, int tx, int tz, const std::vector<NavVolume>& carve,
                            int& dataSize, std::vector<std::string>& errors) {
    dataSize = 0;
    if (!m.TileInRange(tx, tz)) return nullptr;
    const auto& s = m.settings;
    const auto& g = m.geo;
    const int tile = m.TileIndex(tx, tz);
    // Volumes only remove surface, so a tile without triangles has nothing to build.
    if (g.tileTris[tile].empty()) return nullptr;

    CollectingContext ctx(errors);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = m.walkableHeight;
    cfg.walkableClimb = m.walkableClimb;
    cfg.walkableRadius = m.walkableRadius;
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Converts a world area into a cell count: an area of 2 with cells of 0.5 gives 8.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = m.tileSize;
    cfg.borderSize = m.borderSize;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    // The cell count along z; the vertical extent comes from bmin and bmax.
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Zero turns the interior height sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    // Starts one border outside the tile's own square, which matches the widened cell counts
    // above.
    cfg.bmin[0] = m.origin[0] + static_cast<float>(tx) * m.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = m.origin[1];
    cfg.bmin[2] = m.origin[2] + static_cast<float>(tz) * m.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = m.origin[0] + static_cast<float>(tx + 1) * m.tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = m.maxY;
    cfg.bmax[2] = m.origin[2] + static_cast<float>(tz + 1) * m.tileWorld + cfg.borderSize * cfg.cs;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        errors.emplace_back("heightfield allocation failed");
        return nullptr;
    }
    {
        const auto& list = g.tileTris[tile];
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        tris.reserve(list.size() * 3);
        areas.reserve(list.size());
        for (int t : list) {
            // Only the index triples are gathered per tile. They still point into the full vertex
            // array, so the vertices need no copying or renumbering.
            tris.insert(tris.end(), g.tris.begin() + t * 3, g.tris.begin() + t * 3 + 3);
            areas.push_back(g.rcAreas[t]);
        }
        const int nv = static_cast<int>(g.verts.size() / 3);
        if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, tris.data(), areas.data(), static_cast<int>(areas.size()),
                                  *hf, cfg.walkableClimb)) {
            errors.emplace_back("rasterization failed");
            return nullptr;
        }
    }
    // Lets agents step onto low obstacles such as kerbs. It has to run before the ledge filter,
    // since it could otherwise make spans walkable again that the ledge filter had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        errors.emplace_back("compact heightfield failed");
        return nullptr;
    }
    // The compact field replaces the heightfield from here on; freeing it early lowers the peak
    // memory while several tiles build at once.
    hf.reset();

    // Obstacles are cut before the erosion, so the mesh keeps an agent radius away from them too.
    for (int v : g.tileVolumes[tile]) MarkVolume(ctx, g.volumes[v], s.agentHeight, *chf);
    for (const auto& v : carve) {
        Vector3 lo, hi;
        v.Bounds(lo, hi);
        // Carve volumes are not sorted into tiles as the input's own are, so each is tested here,
        // against the bordered bounds because a volume just outside still affects erosion at the
        // edge.
        if (Overlaps2D(lo, hi, cfg.bmin, cfg.bmax)) MarkVolume(ctx, v, s.agentHeight, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        errors.emplace_back("erosion failed");
        return nullptr;
    }
    // Regions grow from the distance field, so it has to exist first. The border cells are kept
    // out of the regions and so do not become polygons of this tile.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        errors.emplace_back("region building failed");
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        errors.emplace_back("contour building failed");
        return nullptr;
    }
    // Nothing walkable is left, for example because an obstacle covers the tile, which is a valid
    // empty result.
    if (cset->nconts == 0) return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        errors.emplace_back("polygon mesh failed");
        return nullptr;
    }
    if (pmesh->npolys == 0) return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        errors.emplace_back("detail mesh failed");
        return nullptr;
    }
    chf.reset();
    cset.reset();
    // Recast lifts its height-detail vertices by one cell height; put them back on the surface.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;

    // Detour polygons carry our area id; their flags carry its mask bit for the query filters.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift made in Prepare: a stored 2 is area 1 again and gets flag bit 1, the
        // value 2.
        int area = static_cast<int>(pmesh->areas[i]) - 1;
        if (area < 0 || area >= NavArea::kMaxAreas) area = 0;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour wants these three in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's tile y is our z index.
    p.tileY = tz;
    p.tileLayer = 0;
    for (int k = 0; k < 3; ++k) {
        // These bounds no longer include the border, which Recast removes when it builds the
        // contours.
        p.bmin[k] = pmesh->bmin[k];
        p.bmax[k] = pmesh->bmax[k];
    }
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        errors.emplace_back("Detour tile data failed");
        dataSize = 0;
        return nullptr;
    }
    return data;
}

// Returns an object in every case; when there is nothing to bake or setup fails, it holds no mesh.
// Tiles that fail are logged and left out, and the rest of the bake is kept.
std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavBuildInput& input, const NavBuildSettings& settings,
                                                   const std::vector<NavVolume>& carve) {
    const auto start = std::chrono::steady_clock::now();
    auto impl = std::make_unique<NavMeshData::Impl>();
    DeriveGrid(*impl, settings);
    Vector3 lo, hi;
    // Obstacles alone give no surface, so without a single area of zero or more there is nothing
    // to voxelize.
    const bool anyWalkable = std::any_of(input.areas.begin(), input.areas.end(), [](int a) { return a >= 0; });
    if (!anyWalkable || !input.Bounds(lo, hi)) return std::make_unique<NavMeshData>(std::move(impl));

    Prepare(*impl, input, lo, hi);
    std::vector<std::string> errors;
    if (!InitDetour(*impl, errors)) {
        LogErrors(errors);
        // A fresh Impl is returned so that a half-initialised mesh or query is not handed out.
        return std::make_unique<NavMeshData>(std::make_unique<NavMeshData::Impl>());
    }

    // Tiles build on worker threads into their own slots; the mesh takes them in order.
    const int tiles = impl->tilesX * impl->tilesZ;
    // One slot per tile, written only by the thread that claimed its index, so no lock is needed.
    struct Result {
        unsigned char* data = nullptr;
        int size = 0;
        std::vector<std::string> errors;
    };
    std::vector<Result> results(tiles);
    std::atomic<int> next{0};
    const NavMeshData::Impl& shared = *impl;
    auto work = [&] {
        // The atomic counter hands out each index once, and a thread that finishes early simply
        // takes the next. With 4 tiles along x, index 6 is tile x 2, z 1.
        for (int i = next++; i < tiles; i = next++)
            results[i].data = BuildNavTile(shared, i % shared.tilesX, i / shared.tilesX, carve, results[i].size,
                                           results[i].errors);
    };
    // The reported thread count may be 0 when it is unknown, which the clamp turns into 1.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 3 tiles on 8 threads start 2 extra ones.
    for (int t = 1; t < std::min(threads, tiles); ++t) pool.emplace_back(work);
    work();
    // Results may be read only after every worker has ended.
    for (auto& t : pool) t.join();

    auto baked = std::make_shared<std::vector<std::vector<unsigned char>>>();
    for (auto& r : results) {
        errors.insert(errors.end(), r.errors.begin(), r.errors.end());
        // The pristine bytes are copied before AddTile, because Detour writes its links into the
        // buffer it takes over and a failed add frees it.
        if (r.data) baked->emplace_back(r.data, r.data + r.size);
        if (!AddTile(*impl, r.data, r.size)) errors.emplace_back("a tile could not be added");
    }
    impl->bakedTiles = std::move(baked);
    LogErrors(errors);
    impl->bakeMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    return std::make_unique<NavMeshData>(std::move(impl));
}

// Makes an independent mesh from the tiles as they were baked, without voxelizing again. Changes
// made later by RebuildTile on the source are not carried over, since they do not touch
// bakedTiles.
std::unique_ptr<NavMeshData> NavMeshBuilder::Copy(const NavMeshData& baked) {
    const NavMeshData::Impl& from = baked.impl();
    auto impl = std::make_unique<NavMeshData::Impl>();
    impl->settings = from.settings;
    impl->walkableHeight = from.walkableHeight;
    impl->walkableClimb = from.walkableClimb;
    impl->walkableRadius = from.walkableRadius;
    impl->borderSize = from.borderSize;
    impl->tileSize = from.tileSize;
    std::copy(std::begin(from.origin), std::end(from.origin), std::begin(impl->origin));
    impl->maxY = from.maxY;
    impl->tileWorld = from.tileWorld;
    impl->tilesX = from.tilesX;
    impl->tilesZ = from.tilesZ;
    impl->bakeMs = from.bakeMs;
    std::copy(std::begin(from.areaCosts), std::end(from.areaCosts), std::begin(impl->areaCosts));
    if (!from.nav) return std::make_unique<NavMeshData>(std::move(impl));  // an empty bake
    // The geometry comes along so that RebuildTile works on the copy as well.
    impl->geo = from.geo;
    impl->bakedTiles = from.bakedTiles;
    std::vector<std::string> errors;
    if (!InitDetour(*impl, errors)) {
        LogErrors(errors);
        return std::make_unique<NavMeshData>(std::make_unique<NavMeshData::Impl>());
    }
    if (impl->bakedTiles) {
        for (const std::vector<unsigned char>& tile : *impl->bakedTiles) {
            const int size = static_cast<int>(tile.size());
            // Each mesh needs its own buffer, and it must come from dtAlloc because Detour
            // releases it with its own free function.
            auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            if (!data) {
                errors.emplace_back("out of memory");
                break;
            }
            std::copy(tile.begin(), tile.end(), data);
            if (!AddTile(*impl, data, size)) errors.emplace_back("a tile could not be added");
        }
    }
    LogErrors(errors);
    return std::make_unique<NavMeshData>(std::move(impl));
}

// Rebuilds one tile from the prepared geometry with the given volumes cut out. Nothing is
// remembered from earlier calls, so carve must list each volume that should still cut this tile;
// leaving one out restores the surface under it.
bool NavMeshData::RebuildTile(int tx, int tz, const std::vector<NavVolume>& carve) {
    Impl& m = *impl_;
    // Counts the attempt before any check, so the revision rises even when the call returns false.
    ++revision_;
    if (!m.nav || !m.TileInRange(tx, tz)) return false;
    // The old tile goes first because Detour refuses a second tile at an occupied position. If the
    // build then yields no data, the place stays empty.
    if (dtTileRef old = m.nav->getTileRefAt(tx, tz, 0)) m.nav->removeTile(old, nullptr, nullptr);
    std::vector<std::string> errors;
    int size = 0;
    unsigned char* data = BuildNavTile(m, tx, tz, carve, size, errors);
    const bool added = AddTile(m, data, size);
    LogErrors(errors);
    // A tile that ends up empty without errors counts as success.
    return added && errors.empty();
}

}  // namespace engine
