#include "platform/engine/render/FrameDrawer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine::render {

namespace {

Mat4 ToMat4(const Matrix4x4& m) {
    Mat4 out{};
    std::memcpy(out.data(), &m.m[0][0], sizeof out);  // both column-major
    return out;
}

Color ToColor(const engine::Color& c) { return Color{c.r, c.g, c.b, c.a}; }

std::optional<Mesh> MeshOf(MeshKind kind) {
    switch (kind) {
        case MeshKind::Plane: return Mesh::Plane;
        case MeshKind::Quad: return Mesh::Quad;
        case MeshKind::None: break;
    }
    return std::nullopt;
}

// What a material samples: the texture's GL name, and whether its rows must
// be read in reverse (textures made from picture files hold the top row
// first; materials address pictures from the bottom row).
struct Sampled {
    unsigned name = 0;
    bool flipRows = false;
};

Sampled SampledTexture(const Ref<Material>& material) {
    Ref<Texture> texture = material->mainTexture();
    if (!texture) return {};
    Sampled sampled;
    sampled.name = texture->GetNativeTextureID();
    // Pixels held by a Texture2D mark it as filled top row first; one without them, or another
    // kind of texture, is read in its stored order.
    if (auto picture = texture.As<Texture2D>()) sampled.flipRows = !picture->pixels().empty();
    return sampled;
}

// The world matrices of one frame, each worked out once from its parent's:
// drawing costs the same per renderer however deep it sits in the hierarchy.
// The products are those of Transform::localToWorldMatrix, in the same order.
class WorldMatrices {
public:
    Matrix4x4 Of(const Ref<Transform>& transform) {
        if (!transform) throw NullReferenceException();
        std::vector<Ref<Transform>> unknown;  // from `transform` up to the first known ancestor
        Ref<Transform> t = transform;
        while (t && known_.count(t.Identity()) == 0) {
            unknown.push_back(t);
            t = t->parent();
        }
        std::optional<Matrix4x4> world;
        if (t) world = known_.at(t.Identity());
        for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
            const Matrix4x4 local = Matrix4x4::TRS((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
            world = world ? *world * local : local;
            known_[it->Identity()] = *world;
        }
        return *world;
    }

private:
    std::unordered_map<const void*, Matrix4x4> known_;
};

}  // namespace

void FrameDrawer::SetCameraPicture(std::shared_ptr<const Picture> picture) {
    // A malformed picture throws before anything changes, so the previous one stays in use. Null
    // is accepted and brings back the plain background.
    if (picture && !picture->Valid()) throw std::invalid_argument("camera picture is malformed");
    cameraPicture_ = std::move(picture);
    cameraTextureStale_ = true;
}

Ref<Camera> FrameDrawer::CurrentCamera() const {
    // A camera set explicitly is used without checking enabled(); the search takes the first
    // enabled one.
    if (camera_) return camera_;
    for (const auto& camera : Object::FindObjectsOfType<Camera>())
        if (camera->enabled()) return camera;
    return {};
}

void FrameDrawer::DrawFrame() {
    const int width = Screen::width();
    const int height = Screen::height();
    if (width <= 0 || height <= 0) throw std::runtime_error("the screen has no size to draw");
    if (!renderer_) renderer_ = std::make_unique<FrameRenderer>(width, height);
    renderer_->Resize(width, height);
    renderer_->BeginFrame(background_);

    const Picture* movie = movie_ ? movie_() : nullptr;
    // An invalid movie picture is not an error: the scene is drawn instead.
    if (movie != nullptr && movie->Valid()) {
        renderer_->DrawFullScreen(*movie);
    } else {
        DrawScene();
        if (const DrawList* list = drawList_ ? drawList_() : nullptr) renderer_->DrawCommands(*list);
    }
    WriteSnapshots();
}

void FrameDrawer::DrawScene() {
    if (cameraPicture_) {
        // The camera picture changes only when the host sets another one.
        if (!cameraTexture_) cameraTexture_ = std::make_unique<PictureTexture>();
        if (cameraTextureStale_) cameraTexture_->Upload(*cameraPicture_);
        // Cleared after the upload, so an upload that throws is tried again next frame.
        cameraTextureStale_ = false;
        renderer_->DrawBackground(cameraTexture_->View());
    } else {
        renderer_->DrawBackground(background_);
    }
    if (Ref<Camera> camera = CurrentCamera()) DrawRenderers(camera);
}

void FrameDrawer::DrawRenderers(const Ref<Camera>& camera) {
    const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    WorldMatrices worlds;
    for (const Ref<Renderer>& renderer : Object::FindObjectsOfType<Renderer>()) {
        if (!renderer->isVisible()) continue;
        const std::optional<Mesh> mesh = MeshOf(renderer->mesh());
        if (!mesh) continue;
        const Ref<Material> material = renderer->sharedMaterial();
        MeshDraw draw;
        draw.mesh = *mesh;
        draw.mvp = ToMat4(viewProjection * worlds.Of(renderer->transform()));
        if (material) {
            const Sampled texture = SampledTexture(material);
            draw.texture = texture.name;
            draw.flipRows = texture.flipRows;
            const Vector2 scale = material->mainTextureScale();
            draw.textureScale = Vec2{scale.x, scale.y};
            draw.tint = ToColor(material->color());
        }
        renderer_->DrawMesh(draw);
    }
}

void FrameDrawer::WriteSnapshots() {
    std::vector<std::string> paths;
    // Emptying the queue first means a failed path is not retried next frame. Each path is still
    // attempted after an earlier one fails, and the messages are joined into one exception at the
    // end.
    paths.swap(snapshots_);
    std::string failures;
    for (const std::string& path : paths) {
        try {
            renderer_->WritePng(path);
        } catch (const std::exception& error) {
            failures += (failures.empty() ? "" : "; ") + std::string(error.what());
        }
    }
    if (!failures.empty()) throw std::runtime_error("snapshot not written: " + failures);
}

// Before the first DrawFrame creates the renderer, this returns an empty picture.
Picture FrameDrawer::LastFrame() { return renderer_ ? renderer_->ReadPixels() : Picture{}; }

}  // namespace engine::render
