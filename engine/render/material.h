// Material: a shared asset (std::shared_ptr<Material>) holding shader properties by name:
// floats, ints, colours, vectors and textures, plus keywords. `color` is the "_Color" property
// and `mainTexture` the "_MainTex" property. A renderer's instance material is a copy made by
// Instantiate (named "<name> (Instance)"); changing a shared material changes it for every
// renderer that shares it. Reading a property never set gives 0, the clear colour (0, 0, 0, 0) or no texture.
#pragma once

#include "engine/math/math.h"
#include "engine/render/texture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Material : public std::enable_shared_from_this<Material> {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    static std::shared_ptr<Material> Create(std::string name, std::string shader = "Standard");
    // A copy named "<name> (Instance)"; `original()` of the copy is this material.
    std::shared_ptr<Material> Instantiate() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    // The material this one was copied from (empty for an asset).
    std::shared_ptr<const Material> original() const { return original_.lock(); }
    bool isInstance() const { return instance_; }

    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    // A null texture clears the slot.
    void SetTexture(std::string_view name, TexturePtr texture);
    TexturePtr GetTexture(std::string_view name) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }

    // Number of property writes, so tests can see that something touched the material.
    int changeCount() const { return changes_; }

private:
    std::string name_, shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    std::weak_ptr<const Material> original_;
    bool instance_ = false;
    int changes_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
