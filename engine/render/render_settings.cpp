/*
 * Gives static access to the lighting fields of the current RenderService and holds no state of
 * its own. Each call looks the service up again, so a value belongs to whichever engine is
 * current. Without one, setters do nothing and getters return a fallback.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_service.h"

namespace engine {

MaterialPtr RenderSettings::skybox() {
    auto* r = RenderService::Current();
    return r ? r->skybox : nullptr;
}
void RenderSettings::SetSkybox(MaterialPtr material) {
    if (auto* r = RenderService::Current()) r->skybox = std::move(material);
}
Color RenderSettings::ambientLight() {
    auto* r = RenderService::Current();
    // The fallback is a default-constructed Color, not the ambient colour a new RenderService
    // starts with.
    return r ? r->ambientLight : Color{};
}
void RenderSettings::SetAmbientLight(const Color& c) {
    if (auto* r = RenderService::Current()) r->ambientLight = c;
}
float RenderSettings::ambientIntensity() {
    auto* r = RenderService::Current();
    return r ? r->ambientIntensity : 1.0f;
}
void RenderSettings::SetAmbientIntensity(float value) {
    if (auto* r = RenderService::Current()) r->ambientIntensity = value;
}
bool RenderSettings::fog() {
    auto* r = RenderService::Current();
    return r && r->fog;
}
void RenderSettings::SetFog(bool on) {
    if (auto* r = RenderService::Current()) r->fog = on;
}
Color RenderSettings::fogColor() {
    auto* r = RenderService::Current();
    return r ? r->fogColor : Color{};
}
void RenderSettings::SetFogColor(const Color& c) {
    if (auto* r = RenderService::Current()) r->fogColor = c;
}
Light* RenderSettings::sun() {
    auto* r = RenderService::Current();
    // The handle can yield null as well, so callers must check even while an engine is running.
    return r ? r->sun.get() : nullptr;
}
void RenderSettings::SetSun(Light* light) {
    if (auto* r = RenderService::Current()) r->sun = light;
}

}  // namespace engine
