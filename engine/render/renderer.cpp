/*
 * Manages a renderer's material slots and swaps in its own copies on demand. slots_ and owned_ run
 * in parallel, one flag per slot, so a change of size must reach both. Setting a shared material
 * clears the flag; Own copies the slot once and sets it.
 */
#include "engine/render/renderer.h"

namespace engine {

MaterialPtr Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (slots_.empty()) {
        slots_.push_back(nullptr);
        owned_.push_back(false);
    }
    slots_[0] = std::move(m);
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

MaterialPtr Renderer::Own(size_t slot) {
    if (slot >= slots_.size() || !slots_[slot]) return nullptr;
    if (!owned_[slot]) {
        // The copy replaces the asset in the slot, so sharedMaterial() returns the copy from then
        // on.
        slots_[slot] = slots_[slot]->Instantiate();
        owned_[slot] = true;
    }
    return slots_[slot];
}

MaterialPtr Renderer::material() { return Own(0); }

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    // Empty slots stay in the result as null, which keeps its indices matched to the slots.
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(Own(i));
    return out;
}

bool Renderer::HasInstanceMaterial(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < owned_.size() && owned_[static_cast<size_t>(slot)];
}

bool Renderer::isVisible() const { return enabled() && object().activeInHierarchy(); }

}  // namespace engine
