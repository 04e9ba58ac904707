// Builders for scene UI: canvases, panels, buttons bound to a component's named method, images
// and labels. Objects carry the names that the scene's fields and bindings use.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace content {

engine::Object& MakeCanvas(engine::Scene& scene, const std::string& name);
engine::Object& MakePanel(engine::Transform& parent, const std::string& name, bool active = true);
// A button named after the method it calls (use `name` to tell apart several with one method).
engine::Button& MakeButton(engine::Transform& parent, engine::Component* target, const std::string& method,
                           engine::MethodArg arg = {}, const std::string& name = {});
// Binds the button on `button` to `method` of `target` unless the button is missing or already
// bound, so a scene that built and bound its own button keeps it as it is.
void BindButtonOnce(const engine::Ref<engine::Object>& button, engine::Component& target,
                    const std::string& method);
engine::Image& MakeImage(engine::Transform& parent, const std::string& name, float alpha = 1.0f);
engine::Text& MakeText(engine::Transform& parent, const std::string& name, const std::string& text = {});

}  // namespace content
