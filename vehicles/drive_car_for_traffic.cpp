/*
 * Swaps the second material of each listed renderer by editing a copy of its slot list and handing
 * the whole list back.
 */
#include "vehicles/drive_car_for_traffic.h"

#include "engine/render/renderer.h"

void DriveCarForTraffic::UpdateSecondIndexMaterial(const engine::MaterialPtr& mat) {
    for (const auto& ref : allMeshrendere) {
        engine::MeshRenderer* r = ref.get();
        if (!r) continue;
        std::vector<engine::MaterialPtr> slots = r->sharedMaterials();
        if (slots.size() < 2) continue;
        slots[1] = mat;
        r->SetSharedMaterials(std::move(slots));
    }
}
