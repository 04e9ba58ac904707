/*
 * Answers nearest-point and path queries on a baked Detour mesh and works out which tiles a world
 * box affects. SamplePosition and CalculatePath both build a filter from the area mask with
 * MakeFilter, then bring their points onto the mesh with Snap, and give up when a snap returns 0.
 * The filter takes its costs from areaCosts, so a SetAreaCost call shows up in the next query.
 * Mesh, query and costs all live in Impl, and a null mesh reads as an empty one.
 */
#include "engine/nav/internal/detour_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// findPath fills a stack array of this many polygon references; a longer route is cut off before
// the end polygon and so comes back as partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
}  // namespace

NavMeshData::Impl::Impl() { std::fill(std::begin(areaCosts), std::end(areaCosts), 1.0f); }

NavMeshData::Impl::~Impl() {
    // The query object keeps a pointer to the mesh, so it goes first.
    if (query) dtFreeNavMeshQuery(query);
    if (nav) dtFreeNavMesh(nav);
}

// Only the low 16 bits count: -1 becomes 0xFFFF and admits every area, while 0 admits no polygon.
void NavMeshData::Impl::MakeFilter(int areaMask, dtQueryFilter& filter) const {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int a = 0; a < NavArea::kMaxAreas; ++a) filter.setAreaCost(a, areaCosts[a]);
}

dtPolyRef NavMeshData::Impl::Snap(const Vector3& p, float radius, const dtQueryFilter& filter, Vector3& out) const {
    // The negated comparison also turns away a NaN radius, and one NaN or infinite coordinate
    // makes the sum non-finite.
    if (!query || !(radius >= 0.0f) || !std::isfinite(p.x + p.y + p.z)) return 0;
    const float r = std::max(radius, 1e-3f);
    const float ext[3] = {r, r, r};
    float c[3], nearest[3];
    FromVec(p, c);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, nearest)) || !ref) return 0;
    out = ToVec(nearest);
    // Detour searches a box, whose corners reach about 1.73 times r, so this check narrows it to a
    // sphere. With r = 2, a point offset by (1.9, 0, 1.9) is in the box but 2.69 away, and is
    // refused.
    if (math::Distance(out, p) > r + 1e-4f) return 0;
    return ref;
}

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMeshData::~NavMeshData() = default;

// Every snap asks this: stop at the first tile with polygons instead of counting them all.
bool NavMeshData::empty() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return true;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header && t->header->polyCount > 0) return false;
    }
    return true;
}
float NavMeshData::bakeMilliseconds() const { return impl_->bakeMs; }
const NavBuildSettings& NavMeshData::settings() const { return impl_->settings; }

int NavMeshData::tileCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavMeshData::polygonCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

bool NavMeshData::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    dtQueryFilter filter;
    impl_->MakeFilter(areaMask, filter);
    Vector3 p;
    dtPolyRef ref = impl_->Snap(position, maxDistance, filter, p);
    if (!ref) return false;
    hit.hit = true;
    hit.position = p;
    hit.distance = math::Distance(p, position);
    // The normal is plain up, whatever the slope of the polygon.
    hit.normal = math::Up;
    unsigned char area = 0;
    if (dtStatusSucceed(impl_->nav->getPolyArea(ref, &area))) hit.mask = NavArea::Mask(area);
    return true;
}

bool NavMeshData::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, float snapRadius,
                                NavMeshPath& path) const {
    // Cleared first, so every early return leaves no corners and PathInvalid.
    path.ClearCorners();
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtQueryFilter filter;
    m.MakeFilter(areaMask, filter);
    Vector3 start, end;
    const dtPolyRef startRef = m.Snap(from, snapRadius, filter, start);
    const dtPolyRef endRef = m.Snap(to, snapRadius, filter, end);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    float s[3], e[3];
    FromVec(start, s);
    FromVec(end, e);
    const dtStatus st = m.query->findPath(startRef, endRef, s, e, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count <= 0) return false;
    // The last polygon is compared as well, so a path that stops short counts as partial even
    // without the status bit.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) {
        // Pulls the end onto the last polygon reached, because the corners are strung towards e
        // and the real target lies outside the corridor.
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) dtVcopy(e, closest);
    }
    float verts[kMaxCorners * 3];
    int corners = 0;
    if (dtStatusFailed(m.query->findStraightPath(s, e, polys, count, verts, nullptr, nullptr, &corners, kMaxCorners)) ||
        corners <= 0)
        return false;
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners.push_back(ToVec(&verts[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavMeshData::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavArea::kMaxAreas || !(cost > 0.0f) || !std::isfinite(cost)) return;
    impl_->areaCosts[area] = cost;
}

float NavMeshData::GetAreaCost(int area) const {
    // 0 can only mean a bad id, since SetAreaCost stores nothing but positive costs.
    if (area < 0 || area >= NavArea::kMaxAreas) return 0.0f;
    return impl_->areaCosts[area];
}

void NavMeshData::TilesTouching(const Vector3& min, const Vector3& max, std::vector<std::pair<int, int>>& out) const {
    out.clear();
    const Impl& m = *impl_;
    if (!m.nav || m.tileWorld <= 0.0f) return;
    // A tile's build region reaches this far past its edges, so a box near an edge concerns the
    // neighbour too. With origin 0, tileWorld 19.2 and border 1.5, a box from x = 18 to 19 gives
    // floor(0.86) = 0 and floor(1.07) = 1: both tiles.
    const float border = static_cast<float>(m.borderSize) * m.settings.cellSize;
    int x0 = static_cast<int>(std::floor((min.x - border - m.origin[0]) / m.tileWorld));
    int x1 = static_cast<int>(std::floor((max.x + border - m.origin[0]) / m.tileWorld));
    int z0 = static_cast<int>(std::floor((min.z - border - m.origin[2]) / m.tileWorld));
    int z1 = static_cast<int>(std::floor((max.z + border - m.origin[2]) / m.tileWorld));
    // Clamping to the grid leaves x0 > x1 or z0 > z1 for a box wholly outside, so the loops add
    // nothing. This relies on floor: a cast alone would round -0.5 up to tile 0.
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, m.tilesX - 1);
    z1 = std::min(z1, m.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) out.emplace_back(x, z);
}

}  // namespace engine
