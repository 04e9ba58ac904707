// Renderer: the base of everything drawn (mesh, skinned mesh, line and trail renderers). It holds
// the material slots. Shared materials are the assets themselves; `material()` and `materials()`
// give this renderer's own copies, made on first access and kept from then on (a later
// SetSharedMaterial or SetMaterial replaces the copy). Drawing is not simulated: `enabled` and the slots are state.
#pragma once

#include "engine/core/object.h"
#include "engine/render/material.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    // Slot 0, or null when there are no slots.
    MaterialPtr sharedMaterial() const;
    // Puts `m` in slot 0 (adding the slot when there is none).
    void SetSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // This renderer's own copy of slot 0, made on first access; null when slot 0 is empty.
    MaterialPtr material();
    // Puts `m` in slot 0 as given; like any slot not yet copied, the next material() access
    // copies it, so changes made through material() never reach the asset.
    void SetMaterial(const MaterialPtr& m) { SetSharedMaterial(m); }
    // Own copies of every slot, made on first access.
    std::vector<MaterialPtr> materials();
    void SetMaterials(std::vector<MaterialPtr> materials) { SetSharedMaterials(std::move(materials)); }
    // True when slot i holds this renderer's own copy.
    bool HasInstanceMaterial(int slot = 0) const;

    int materialCount() const { return static_cast<int>(slots_.size()); }
    bool isVisible() const;  // enabled and on an active object

private:
    MaterialPtr Own(size_t slot);
    std::vector<MaterialPtr> slots_;
    std::vector<bool> owned_;
};

class MeshRenderer : public Renderer {
public:
    // The mesh's name (meshes are scene data; nothing reads their geometry).
    std::string mesh;
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;
    bool updateWhenOffscreen = false;
};

}  // namespace engine
