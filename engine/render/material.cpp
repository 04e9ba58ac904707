/*
 * Stores shader properties in one map per value type and makes separate copies of a material.
 * Setters add or overwrite an entry and raise the change count even when the value is the same;
 * getters never add an entry. As the maps are separate, one name can hold a float and a colour at
 * once.
 */
#include "engine/render/material.h"

namespace engine {

namespace {
template <class Map, class T>
T Lookup(const Map& m, std::string_view name, T fallback) {
    // The maps compare with std::less<>, so find takes the string_view without building a
    // std::string.
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}
}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Create(std::string name, std::string shader) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
}

std::shared_ptr<Material> Material::Instantiate() const {
    // Property maps and keywords are copied, so later writes to one material don't reach the
    // other; textures are copied as pointers and stay shared.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    // A weak link doesn't keep the source alive: original() turns null once it is gone, or if no
    // shared_ptr owned the source.
    copy->original_ = weak_from_this();
    copy->instance_ = true;
    copy->changes_ = 0;
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || ints_.count(name) || colors_.count(name) || vectors_.count(name) ||
           textures_.count(name);
}

void Material::SetFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
    ++changes_;
}
float Material::GetFloat(std::string_view name) const { return Lookup(floats_, name, 0.0f); }

void Material::SetInt(std::string_view name, int value) {
    ints_.insert_or_assign(std::string(name), value);
    ++changes_;
}
int Material::GetInt(std::string_view name) const { return Lookup(ints_, name, 0); }

void Material::SetColor(std::string_view name, const Color& value) {
    colors_.insert_or_assign(std::string(name), value);
    ++changes_;
}
Color Material::GetColor(std::string_view name) const { return Lookup(colors_, name, Color{0, 0, 0, 0}); }

void Material::SetVector(std::string_view name, const Vector4& value) {
    vectors_.insert_or_assign(std::string(name), value);
    ++changes_;
}
Vector4 Material::GetVector(std::string_view name) const { return Lookup(vectors_, name, Vector4(0.0f)); }

void Material::SetTexture(std::string_view name, TexturePtr texture) {
    if (texture) textures_.insert_or_assign(std::string(name), std::move(texture));
    else if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
    // Clearing a slot that was already empty counts as a change too.
    ++changes_;
}
TexturePtr Material::GetTexture(std::string_view name) const { return Lookup(textures_, name, TexturePtr{}); }

}  // namespace engine
