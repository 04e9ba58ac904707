/*
 * Creates the UI objects of a scene, each with a RectTransform and the UI layer, and hands back
 * the part a caller goes on to configure. MakeCanvas makes the root; the other builders hang their
 * object under a parent transform, so the canvas has to come first. Results are references to
 * objects that belong to the scene, not to the caller.
 */
#include "content/ui_helpers.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content {

engine::Object& MakeCanvas(engine::Scene& scene, const std::string& name) {
    engine::Object& o = scene.CreateObject(name);
    o.AddComponent<engine::Canvas>();
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;  // UI
    return o;
}

engine::Object& MakePanel(engine::Transform& parent, const std::string& name, bool active) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;
    o.SetActive(active);
    return o;
}

engine::Button& MakeButton(engine::Transform& parent, engine::Component* target, const std::string& method,
                           engine::MethodArg arg, const std::string& name) {
    // With no name given, the method name serves: method "PrivacyOpen" gives an object
    // "PrivacyOpen".
    engine::Object& o = engine::CreateObject(name.empty() ? method : name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;
    auto& image = o.AddComponent<engine::Image>();
    auto& button = o.AddComponent<engine::Button>();
    // The image on the same object becomes the graphic the button acts on, so it has to be added
    // before this line.
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    // A null target or an empty method leaves the button without a listener, so the caller can
    // bind it later, for example through BindButtonOnce.
    if (target && !method.empty()) button.onClick.AddPersistentListener(*target, method, std::move(arg));
    return button;
}

void BindButtonOnce(const engine::Ref<engine::Object>& button, engine::Component& target,
                    const std::string& method) {
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    // Only a count of zero lets the binding through: a second call sees 1 and adds nothing, so one
    // click never runs the method twice on account of repeated setup.
    if (b && b->onClick.persistentCount() == 0) b->onClick.AddPersistentListener(target, method);
}

engine::Image& MakeImage(engine::Transform& parent, const std::string& name, float alpha) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;
    auto& image = o.AddComponent<engine::Image>();
    image.SetAlpha(alpha);
    return image;
}

engine::Text& MakeText(engine::Transform& parent, const std::string& name, const std::string& text) {
    engine::Object& o = engine::CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.layer = 5;
    auto& label = o.AddComponent<engine::Text>();
    label.SetText(text);
    return label;
}

}  // namespace content
