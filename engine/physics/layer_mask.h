// Layers and layer masks: 32 layers, each optionally named (project set-up names them once, a
// process-wide table reset with the static state). An object's `layer` selects its bit; query
// masks and the layer collision matrix (Physics::IgnoreLayerCollision) work on these bits.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    // Bits as they stand: LayerMask(1u << 8) is layer 8 alone; -1 converts to every layer.
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr LayerMask(int bits) : value(static_cast<uint32_t>(bits)) {}

    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    // The mask of one layer; an index outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << static_cast<unsigned>(layer)) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
    constexpr bool empty() const { return value == 0; }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // Layer index of a name; -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer; empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (project set-up). Index outside 0..31: refused with a warning, false.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
