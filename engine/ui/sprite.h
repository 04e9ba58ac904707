// Sprite: a named picture asset for images (std::shared_ptr<Sprite>), optionally cut from a texture.
#pragma once

#include "engine/render/texture.h"
#include "engine/ui/rect.h"

#include <memory>
#include <string>

namespace engine {

// Ties a name to a texture pointer and a rectangle, all given at construction and read through
// getters, with no setters. Create builds one under shared ownership, the form that SpritePtr
// holds. By default the texture is null and the rect all zeros.
class Sprite {
public:
    explicit Sprite(std::string name, TexturePtr texture = nullptr, Rect rect = {})
        : name_(std::move(name)), texture_(std::move(texture)), rect_(rect) {}
    static std::shared_ptr<Sprite> Create(std::string name, TexturePtr texture = nullptr, Rect rect = {}) {
        return std::make_shared<Sprite>(std::move(name), std::move(texture), rect);
    }
    const std::string& name() const { return name_; }
    const TexturePtr& texture() const { return texture_; }
    Rect rect() const { return rect_; }

private:
    std::string name_;
    TexturePtr texture_;
    Rect rect_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
