// Plain navigation types shared by the mesh, the queries, agents and game code: path and hit
// results, area ids and masks, avoidance quality, and the settings of a bake. No Recast or
// Detour type appears here.
#pragma once

#include "engine/math/math.h"

#include <vector>

namespace engine {

// Area ids of the navigation mesh. A walkable surface carries one id in [0, kMaxAreas); an
// area mask has bit (1 << id) set for every area it admits.
struct NavArea {
    static constexpr int NotWalkable = -1;  // a solid or surface that only blocks
    static constexpr int Walkable = 0;      // sidewalks, squares, parks
    static constexpr int Road = 1;          // roads (cars drive here; pedestrians may cross)
    static constexpr int kMaxAreas = 16;
    // The mask of one area; 0 for an id outside [0, kMaxAreas).
    static constexpr int Mask(int area) { return area >= 0 && area < kMaxAreas ? (1 << area) : 0; }
};

enum class NavMeshPathStatus {
    PathComplete,  // the path reaches the destination
    PathPartial,   // the destination cannot be reached; the path ends at the closest reachable point
    PathInvalid,   // no path
};

// A path query result. corners[0] is the start snapped onto the mesh, corners.back() the end
// (the snapped destination, or the closest reachable point of a partial path).
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// A point query result: the nearest point on the mesh and the distance to it.
struct NavMeshHit {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    float distance = math::Infinity;
    int mask = 0;  // area mask of the polygon hit
    bool hit = false;
};

// How carefully an agent steers around other agents; None still keeps agents from overlapping
// (other agents avoid it, and contacts are resolved), it only stops its own velocity planning.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

// How the mesh is baked. Lengths in metres, angles in degrees. The agent values shape the
// mesh (it stays agentRadius away from walls); every agent shares them.
struct NavBuildSettings {
    float agentRadius = 0.5f;    // > 0
    float agentHeight = 2.0f;    // clearance needed under overhangs, > 0
    float agentMaxClimb = 0.4f;  // highest step walked up or down, >= 0
    float agentMaxSlope = 45.0f; // steepest walkable slope, [0, 90)
    float cellSize = 0.3f;       // horizontal voxel size, > 0; smaller is finer and slower
    float cellHeight = 0.05f;    // vertical voxel size, > 0; surfaces read back up to this high
    int tileSize = 64;           // tile side in cells, [16, 512]; obstacles rebuild whole tiles
    float minRegionArea = 4.0f;  // islands smaller than this (m^2) are dropped
    float mergeRegionArea = 20.0f;  // regions smaller than this (m^2) merge into neighbours
    float maxEdgeLength = 12.0f;    // longest polygon edge along walls
    float maxSimplificationError = 1.0f;  // contour error in cells
    float detailSampleDistance = 6.0f;    // height detail sampling, in cells (0: none)
    float detailSampleMaxError = 1.0f;    // height detail error, in cell heights
};

}  // namespace engine
