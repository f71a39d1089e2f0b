/*
 * Loads the splash pictures, chooses one for the screen and draws it until the textures are
 * released. The choice is made once, in Init, from the screen size at that moment, whereas Draw
 * computes the placement anew in each pass. Outside the editor, Init must come before the first
 * visible Draw.
 */
#include "scripts/flow/SplashPictureScreen.h"

#include <cmath>

#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/gui/GUI.h"
#include "platform/kit/KitArManager.h"
#include "scripts/flow/ScreenResources.h"

namespace scripts {

namespace {

engine::Ref<engine::Texture2D> LoadTexture(const char* path) {
    return engine::Resources::Load<engine::Texture2D>(path);
}

float Aspect(float height, float width) { return height / width; }

}  // namespace

void SplashPictureScreen::Init() {
    preloadTexture_ = LoadTexture(screen_resources::kSplashPreload);
    editorTexture_ = LoadTexture(screen_resources::kEditorSplash);
    // Without this, a second Init would append the pictures to the old handles.
    portraitTextures_.clear();
    for (const char* path : screen_resources::kSplashPictures) portraitTextures_.push_back(LoadTexture(path));
    style_ = std::make_shared<engine::GUIStyle>();
    style_->normal.background = PickBestAspect(portraitTextures_);
}

void SplashPictureScreen::Release() {
    engine::Resources::UnloadAsset(preloadTexture_);
    engine::Resources::UnloadAsset(editorTexture_);
    for (const auto& picture : portraitTextures_) engine::Resources::UnloadAsset(picture);
}

// Example with aspects 1.5, 1.333 and 1.775: a 1080 x 2400 screen has 2.222, the distances are
// 0.722, 0.889 and 0.447, and the third picture wins. On 1920 x 1080, with 0.5625, the second one
// does.
engine::Ref<engine::Texture2D> SplashPictureScreen::PickBestAspect(
    const std::vector<engine::Ref<engine::Texture2D>>& pictures) {
    const float screenAspect = Aspect(static_cast<float>(engine::Screen::height()),
                                      static_cast<float>(engine::Screen::width()));
    engine::Ref<engine::Texture2D> best;
    float bestDiff = 1.0f;
    for (const auto& picture : pictures) {
        // A missing picture must not leave the app on a blank splash: skip it.
        if (!picture || picture->width() <= 0) continue;
        if (!best) best = picture;  // the first present picture is the fallback
        const float diff = std::fabs(Aspect(static_cast<float>(picture->height()),
                                            static_cast<float>(picture->width())) - screenAspect);
        if (diff < bestDiff) {
            best = picture;
            bestDiff = diff;
        }
    }
    return best;
}

// A 640 x 960 picture on a 1080 x 1920 screen becomes 1280 wide with x = -100, so 100 pixels are
// cut off at each side. The picture height must not be 0, which Draw checks beforehand.
engine::Rect SplashPictureScreen::PlacePicture(int pictureWidth, int pictureHeight, int screenWidth,
                                              int screenHeight) {
    const float height = static_cast<float>(screenHeight);
    const float width = static_cast<float>(pictureWidth) * height / static_cast<float>(pictureHeight);
    return {(static_cast<float>(screenWidth) - width) * 0.5f, 0.0f, width, height};
}

void SplashPictureScreen::Draw(bool visible) {
    if (!visible) return;
    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    // If the editor picture is missing, the editor falls through to the packaged picture below.
    if (kit::IsEditorPlayMode() && editorTexture_) {
        engine::GUI::DrawTexture(
            engine::Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)), editorTexture_);
        return;
    }
    // The style exists only after Init, so this catches a Draw that comes too early.
    if (!style_) throw engine::NullReferenceException();
    const auto& picture = style_->normal.background;
    // No picture at all (or one unloaded): nothing to show, the flow goes on.
    if (!picture || picture->height() <= 0) return;
    engine::GUI::Box(PlacePicture(picture->width(), picture->height(), screenWidth, screenHeight), "", style_);
}

}  // namespace scripts
