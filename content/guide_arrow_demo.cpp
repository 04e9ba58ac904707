/*
 * Sets up a guide trail from three parts: a marker object at the goal, a DynamicArrowPath aimed at
 * it, and the template for its arrows. The returned pointers do not own anything and hold only
 * while the scene keeps the objects.
 */
#include "content/guide_arrow_demo.h"

#include "content/city.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "gameplay/dynamic_arrow_path.h"

namespace content {

namespace {

constexpr int kParkBlock = 7;

engine::Vector3 ParkPlace(const City* city) {
    // Blocks are counted from 1, so block 7 is at index 6, which exists only with seven blocks or
    // more.
    if (city && static_cast<int>(city->blocks.size()) >= kParkBlock) return city->blocks[kParkBlock - 1].center;
    return {20.0f, 0.0f, 0.0f};
}

}  // namespace

engine::Prefab GuideArrowPrefab() {
    return {"Arrow", [](engine::Object& o) {
                // Lying on the ground, a little above it so the sidewalk does not hide it.
                engine::Object& model = engine::CreateObject("ArrowModel", &o.transform());
                // The offset sits on a child, so it survives when the arrow's root is placed.
                model.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
                model.AddComponent<engine::MeshRenderer>().mesh = "GuideArrow";
            }};
}

GuideArrowDemo AddGuideArrowDemo(engine::Scene& scene, const City* city) {
    GuideArrowDemo demo;
    engine::Object& target = scene.CreateObject("GuideArrowTarget");
    target.transform().SetPosition(ParkPlace(city));
    engine::Object& root = scene.CreateObject("GuideArrow");
    DynamicArrowPath& arrow = root.AddComponent<DynamicArrowPath>();
    arrow.arrowPrefab = GuideArrowPrefab();
    arrow.target = &target.transform();
    demo.arrow = &arrow;
    demo.target = &target;
    return demo;
}

}  // namespace content
