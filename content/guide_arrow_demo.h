// The guide arrow of the gameplay scene: the DynamicArrowPath with its arrow template (a flat
// arrow mesh), pointing from the live player to a marker in the park (block 7 of the demo city;
// 20 m east of the origin without a city). The jobs and home panels retarget it later.
//
// Objects:
//   GuideArrow                DynamicArrowPath; its arrows are made as GuideArrow/Arrow(Clone)
//   GuideArrowTarget          the park marker the trail leads to at start
#pragma once

#include "engine/core/scene.h"

class DynamicArrowPath;

namespace content {

struct City;

struct GuideArrowDemo {
    DynamicArrowPath* arrow = nullptr;
    engine::Object* target = nullptr;
};

// The arrow template: one arrow whose forward axis is its pointing direction.
engine::Prefab GuideArrowPrefab();

GuideArrowDemo AddGuideArrowDemo(engine::Scene& scene, const City* city = nullptr);

}  // namespace content
