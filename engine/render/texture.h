// Texture: a named image asset, shared by materials and sprites (std::shared_ptr<Texture>).
// Only its name and size exist here; nothing is decoded or drawn.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture {
public:
    explicit Texture(std::string name, int width = 0, int height = 0)
        : name_(std::move(name)), width_(width), height_(height) {}
    static std::shared_ptr<Texture> Create(std::string name, int width = 0, int height = 0) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::string name_;
    int width_, height_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
