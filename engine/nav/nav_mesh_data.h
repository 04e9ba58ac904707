// A baked navigation mesh: tiles of walkable polygons with area ids, and the synchronous
// queries on it (nearest point, path with corners). Owns its Detour mesh and query objects and
// the prepared bake geometry, so single tiles can be rebuilt when a carving obstacle appears,
// moves or goes away. Made by NavMeshBuilder; held by the NavigationService.
#pragma once

#include "engine/math/math.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_types.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class NavMeshData {
public:
    struct Impl;  // Detour side, engine/nav/internal/detour_mesh.h
    explicit NavMeshData(std::unique_ptr<Impl> impl);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // True when the bake found nothing walkable: every query fails.
    bool empty() const;
    int tileCount() const;
    int polygonCount() const;
    float bakeMilliseconds() const;
    const NavBuildSettings& settings() const;

    // The point of the mesh nearest to `position` within `maxDistance` metres (a sphere), on
    // polygons whose area is in `areaMask`. False (hit.hit false, distance +infinity) when none.
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // A path from `from` to `to` over the areas of `areaMask`. Both ends are projected onto the
    // mesh within `snapRadius` metres. True for complete and partial paths (see NavMeshPath);
    // false, with no corners and PathInvalid, when an end is off the mesh or nothing connects.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, float snapRadius,
                       NavMeshPath& path) const;

    // Cost multiplier of walking over an area ([0, kMaxAreas), cost >= 1 is sensible; default 1).
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // Tiles (x, z) whose build region reaches into the world box [min, max].
    void TilesTouching(const Vector3& min, const Vector3& max, std::vector<std::pair<int, int>>& out) const;
    // Rebuilds one tile from the bake geometry, cutting out `carve` as well. False when the tile
    // lies outside the mesh or the build failed (the old tile is then gone).
    bool RebuildTile(int tx, int tz, const std::vector<NavVolume>& carve);
    // Counts the tile rebuilds: a mesh whose count has not moved still holds what it was made with.
    uint64_t revision() const { return revision_; }

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    uint64_t revision_ = 0;
};

class NavMeshBuilder {
public:
    // Bakes the input. `carve`: extra volumes cut out of the mesh (the carving obstacles present
    // at bake time). Never fails: an input with nothing walkable gives an empty mesh.
    static std::unique_ptr<NavMeshData> Build(const NavBuildInput& input, const NavBuildSettings& settings,
                                              const std::vector<NavVolume>& carve = {});
    // A new mesh holding what `baked` held when its bake ended (tiles rebuilt since for carving
    // obstacles are taken as baked), with no Recast work: the same polygons, ids and queries.
    static std::unique_ptr<NavMeshData> Copy(const NavMeshData& baked);
};

}  // namespace engine
