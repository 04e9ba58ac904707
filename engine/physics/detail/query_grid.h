// Engine-internal: a uniform grid over the ground plane (X, Z) holding the broadphase boxes of
// Bullet objects, for short queries (the wheels' ground probes, short rays and sweeps, small
// overlaps). A query hands out every listed box that overlaps the query box, some more than once,
// with the box as it was listed (so a caller can test it without touching the object).
// Built whole (Clear, Add..., Finish) and reused: nothing is allocated once it has grown.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::detail {

struct GridBox {
    const btCollisionObject* o;
    float min[3], max[3];
    bool trigger;  // a trigger's host: queries that skip triggers skip it unread

    bool Overlaps(const btVector3& lo, const btVector3& hi) const {
        return min[0] <= hi.x() && max[0] >= lo.x() && min[1] <= hi.y() && max[1] >= lo.y() && min[2] <= hi.z() &&
               max[2] >= lo.z();
    }
};

// `Loose`: each box is listed once, in the cell of its centre, and queries reach out by the
// largest half size listed (for many small boxes rebuilt often: bodies); else a box is listed
// in every cell it covers (for large boxes built once: the city).
class QueryGrid {
public:
    static constexpr float kCell = 8.0f;     // m
    static constexpr long kMaxCells = 4096;  // cells a box may cover; larger boxes are listed apart
    static constexpr int kMaxQuerySpan = 4;  // cells per axis a query may cover

    explicit QueryGrid(bool loose) : loose_(loose) {}

    void Clear() {
        keys_.clear();
        added_.clear();
        ordered_.clear();
        cells_.clear();
        large_.clear();
        reach_ = 0.0f;
    }

    void Add(const btCollisionObject* o, const btVector3& min, const btVector3& max, bool trigger) {
        const GridBox box{o, {min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()}, trigger};
        if (loose_) {
            const float half = std::max(max.x() - min.x(), max.z() - min.z()) * 0.5f;
            if (!(half <= kCell)) {  // also NaN
                large_.push_back(box);
                return;
            }
            reach_ = std::max(reach_, half);
            Put(Key(Cell((min.x() + max.x()) * 0.5f), Cell((min.z() + max.z()) * 0.5f)), box);
            return;
        }
        const int x0 = Cell(min.x()), x1 = Cell(max.x()), z0 = Cell(min.z()), z1 = Cell(max.z());
        if (static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1) > kMaxCells) {
            large_.push_back(box);
            return;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) Put(Key(x, z), box);
    }

    // Groups the boxes by cell (a hash table of cells over one array, no sorting).
    void Finish() {
        size_t buckets = 16;
        while (buckets < keys_.size() * 2) buckets *= 2;
        cells_.assign(buckets, Bucket{});
        mask_ = buckets - 1;
        for (uint64_t key : keys_) ++Find(key).count;
        uint32_t start = 0;
        for (Bucket& b : cells_) {
            b.start = start;
            start += b.count;
            b.count = 0;
        }
        ordered_.resize(added_.size());
        for (size_t i = 0; i < added_.size(); ++i) {
            Bucket& b = Find(keys_[i]);
            ordered_[b.start + b.count++] = added_[i];
        }
    }

    // True when a query box this size is one for the grid.
    static bool Small(const btVector3& min, const btVector3& max) {
        return Cell(max.x()) - Cell(min.x()) < kMaxQuerySpan && Cell(max.z()) - Cell(min.z()) < kMaxQuerySpan;
    }

    // fn(const GridBox&) for every listed box overlapping [min, max] (triggers too unless skipped).
    template <class Fn>
    void Query(const btVector3& min, const btVector3& max, bool triggers, Fn&& fn) const {
        const int x0 = Cell(min.x() - reach_), x1 = Cell(max.x() + reach_);
        const int z0 = Cell(min.z() - reach_), z1 = Cell(max.z() + reach_);
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                const Bucket* b = Lookup(Key(x, z));
                if (!b) continue;
                for (uint32_t i = b->start; i < b->start + b->count; ++i) {
                    const GridBox& e = ordered_[i];
                    if ((triggers || !e.trigger) && e.Overlaps(min, max)) fn(e);
                }
            }
        }
        for (const GridBox& e : large_)
            if ((triggers || !e.trigger) && e.Overlaps(min, max)) fn(e);
    }

private:
    struct Bucket {
        uint64_t key = 0;
        uint32_t start = 0, count = 0;
        bool used = false;
    };

    void Put(uint64_t key, const GridBox& box) {
        keys_.push_back(key);
        added_.push_back(box);
    }
    static int Cell(float v) {
        const float c = std::floor(v / kCell);
        // Far-off (or non-finite) boxes share the border cells; the box test still applies.
        if (!(c > -1e6f)) return -1000000;
        if (!(c < 1e6f)) return 1000000;
        return static_cast<int>(c);
    }
    static uint64_t Key(int x, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }
    Bucket& Find(uint64_t key) {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Bucket& b = cells_[i];
            if (!b.used) {
                b.used = true;
                b.key = key;
                return b;
            }
            if (b.key == key) return b;
        }
    }
    const Bucket* Lookup(uint64_t key) const {
        if (cells_.empty()) return nullptr;
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Bucket& b = cells_[i];
            if (!b.used) return nullptr;
            if (b.key == key) return &b;
        }
    }

    bool loose_ = false;
    float reach_ = 0.0f;            // loose: the largest half size listed
    std::vector<uint64_t> keys_;    // as added, one per box and cell
    std::vector<GridBox> added_;
    std::vector<GridBox> ordered_;  // grouped by cell
    std::vector<Bucket> cells_;
    size_t mask_ = 0;
    std::vector<GridBox> large_;
};

}  // namespace engine::detail
