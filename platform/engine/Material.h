/*
 * Stores a texture reference, a texture scale and a colour behind plain getters and setters, which
 * neither check nor convert what they are given.
 */
#pragma once
// A material: a main texture, its scale and a colour.

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture2D.h"

namespace engine {

class Material : public Object {
public:
    static Ref<Material> Create();

    Ref<Texture> mainTexture() const { return mainTexture_; }
    void set_mainTexture(const Ref<Texture>& texture) { mainTexture_ = texture; }
    Vector2 mainTextureScale() const { return mainTextureScale_; }
    void set_mainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }

private:
    // A new material has an empty texture reference, a scale of 1 on both axes and opaque white.
    Ref<Texture> mainTexture_;
    Vector2 mainTextureScale_{1, 1};
    Color color_ = Color::white();
};

}  // namespace engine
