/*
 * Translates between layer names and mask bits through one process-wide table of 32 strings,
 * filled with the built-in names on first use and again at a static reset.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"

#include <array>

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable BuiltinNames() {
    NameTable t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
}

NameTable& Names() {
    static NameTable names = BuiltinNames();
    static StaticReset reset{[] { names = BuiltinNames(); }};
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match layer 3
    // instead of giving -1.
    if (name.empty()) return -1;
    const NameTable& t = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // An unknown name gives -1, which Of turns into no bits; "Water" and "UI" give 16 | 32 = 48.
    for (std::string_view n : names) m = m | Of(NameToLayer(n));
    return m;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        LogWarning("SetLayerName: layer {} is outside 0..31", layer);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
