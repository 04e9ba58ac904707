// Engine-internal: the Detour side of a NavMeshData, shared by the builder, the queries and the
// navigation service. Only .cpp files of engine/nav include this header.
#pragma once

#include "engine/nav/nav_mesh_data.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The bake geometry in the form Recast reads, kept for tile rebuilds.
struct NavPrepared {
    std::vector<float> verts;            // x, y, z per vertex
    std::vector<int> tris;               // three per triangle
    std::vector<unsigned char> rcAreas;  // Recast area per triangle: 0 blocks, area + 1 walkable
    std::vector<NavVolume> volumes;      // static solid obstacles
    std::vector<std::vector<int>> tileTris;     // per tile: triangles reaching into it
    std::vector<std::vector<int>> tileVolumes;  // per tile: volumes reaching into it
};

struct NavMeshData::Impl {
    NavBuildSettings settings;
    // Grid, in cells and metres.
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0, borderSize = 0, tileSize = 64;
    float origin[3] = {0, 0, 0};
    float maxY = 0;
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    NavPrepared geo;
    // The tiles as the bake made them (Detour tile data), before any carving rebuilt one: a copy
    // of the mesh starts from these. Shared by the copies.
    std::shared_ptr<const std::vector<std::vector<unsigned char>>> bakedTiles;
    float bakeMs = 0;
    float areaCosts[NavArea::kMaxAreas];

    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;

    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    bool TileInRange(int tx, int tz) const { return tx >= 0 && tz >= 0 && tx < tilesX && tz < tilesZ; }
    int TileIndex(int tx, int tz) const { return tz * tilesX + tx; }
    // A filter admitting the areas of `areaMask` with this mesh's area costs.
    void MakeFilter(int areaMask, dtQueryFilter& filter) const;
    // The polygon nearest to p within a sphere of `radius`; 0 when none.
    dtPolyRef Snap(const Vector3& p, float radius, const dtQueryFilter& filter, Vector3& out) const;
};

// Builds one tile's Detour data (nullptr and size 0 when the tile has no polygons).
// Thread-safe for distinct tiles: it reads `impl` only. Errors are appended to `errors`.
unsigned char* BuildNavTile(const NavMeshData::Impl& impl, int tx, int tz, const std::vector<NavVolume>& carve,
                            int& dataSize, std::vector<std::string>& errors);

inline Vector3 ToVec(const float* p) { return Vector3(p[0], p[1], p[2]); }
inline void FromVec(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace engine
