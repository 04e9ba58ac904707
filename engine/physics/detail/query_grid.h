// Engine-internal: a uniform grid over the ground plane (X, Z) holding the broadphase boxes of
// Bullet objects, for short queries (the wheels' ground probes, short rays and sweeps, small
// overlaps). A query hands out every object whose box overlaps the query box, some more than once.
// Built whole (Clear, Add..., Finish) and reused: nothing is allocated once it has grown.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::detail {

// `Loose`: each box is listed once, in the cell of its centre, and queries reach out by the
// largest half size listed (for many small boxes rebuilt often: bodies); else a box is listed
// in every cell it covers (for large boxes built once: the city).
class QueryGrid {
public:
    static constexpr float kCell = 8.0f;     // m
    static constexpr int kMaxSpan = 64;      // cells per axis; larger boxes are listed apart
    static constexpr int kMaxQuerySpan = 4;  // cells per axis a query may cover

    explicit QueryGrid(bool loose) : loose_(loose) {}

    void Clear() {
        entries_.clear();
        ordered_.clear();
        cells_.clear();
        large_.clear();
        reach_ = 0.0f;
    }

    void Add(const btCollisionObject* o, const btVector3& min, const btVector3& max) {
        if (loose_) {
            const float half = std::max(max.x() - min.x(), max.z() - min.z()) * 0.5f;
            if (!(half <= kCell)) {  // also NaN
                large_.push_back({0, o, min, max});
                return;
            }
            reach_ = std::max(reach_, half);
            entries_.push_back({Key(Cell((min.x() + max.x()) * 0.5f), Cell((min.z() + max.z()) * 0.5f)), o, min, max});
            return;
        }
        const int x0 = Cell(min.x()), x1 = Cell(max.x()), z0 = Cell(min.z()), z1 = Cell(max.z());
        if (x1 - x0 >= kMaxSpan || z1 - z0 >= kMaxSpan) {
            large_.push_back({0, o, min, max});
            return;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) entries_.push_back({Key(x, z), o, min, max});
    }

    // Groups the entries by cell (a hash table of cells over one array, no sorting).
    void Finish() {
        size_t buckets = 16;
        while (buckets < entries_.size() * 2) buckets *= 2;
        cells_.assign(buckets, Bucket{});
        mask_ = buckets - 1;
        for (const Entry& e : entries_) ++Find(e.key).count;
        uint32_t start = 0;
        for (Bucket& b : cells_) {
            b.start = start;
            start += b.count;
            b.count = 0;
        }
        ordered_.resize(entries_.size());
        for (const Entry& e : entries_) {
            Bucket& b = Find(e.key);
            ordered_[b.start + b.count++] = e;
        }
    }

    // True when a query box this size is one for the grid.
    static bool Small(const btVector3& min, const btVector3& max) {
        return Cell(max.x()) - Cell(min.x()) < kMaxQuerySpan && Cell(max.z()) - Cell(min.z()) < kMaxQuerySpan;
    }

    template <class Fn>
    void Query(const btVector3& min, const btVector3& max, Fn&& fn) const {
        const int x0 = Cell(min.x() - reach_), x1 = Cell(max.x() + reach_);
        const int z0 = Cell(min.z() - reach_), z1 = Cell(max.z() + reach_);
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                const Bucket* b = Lookup(Key(x, z));
                if (!b) continue;
                for (uint32_t i = b->start; i < b->start + b->count; ++i)
                    if (Overlaps(ordered_[i], min, max)) fn(ordered_[i].o);
            }
        }
        for (const Entry& e : large_)
            if (Overlaps(e, min, max)) fn(e.o);
    }

private:
    struct Entry {
        uint64_t key;
        const btCollisionObject* o;
        btVector3 min, max;
    };

    static int Cell(float v) {
        const float c = std::floor(v / kCell);
        // Far-off (or non-finite) boxes share the border cells; the box test below still applies.
        if (!(c > -1e6f)) return -1000000;
        if (!(c < 1e6f)) return 1000000;
        return static_cast<int>(c);
    }
    static uint64_t Key(int x, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    static bool Overlaps(const Entry& e, const btVector3& min, const btVector3& max) {
        return e.min.x() <= max.x() && e.max.x() >= min.x() && e.min.y() <= max.y() && e.max.y() >= min.y() &&
               e.min.z() <= max.z() && e.max.z() >= min.z();
    }

    struct Bucket {
        uint64_t key = 0;
        uint32_t start = 0, count = 0;
        bool used = false;
    };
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
    float reach_ = 0.0f;          // loose: the largest half size listed
    std::vector<Entry> entries_;  // as added
    std::vector<Entry> ordered_;  // grouped by cell
    std::vector<Bucket> cells_;
    size_t mask_ = 0;
    std::vector<Entry> large_;
};

}  // namespace engine::detail
