#pragma once
// SplashPictureScreen: the picture shown while the app starts. Of three
// packaged pictures it shows the one whose aspect is nearest the screen's,
// at full screen height and centred; inside the editor it stretches the
// editor picture over the screen instead.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/gui/GUIStyle.h"
#include "scripts/flow/ScreenBase.h"

namespace scripts {

class SplashPictureScreen : public ScreenBase {
public:
    SplashPictureScreen() = default;

    void Init() override;
    // Unloads the five textures; the fields keep their (then dead) handles.
    void Release() override;
    void Draw(bool visible) override;

    // The picture whose height / width is nearest the screen's (a strictly
    // smaller distance wins, so ties go to the earlier one; nothing 1.0 or
    // more away beats the first). Missing pictures are passed over; none
    // when every picture is missing.
    static engine::Ref<engine::Texture2D> PickBestAspect(const std::vector<engine::Ref<engine::Texture2D>>& pictures);

    // Where Draw puts a picture of that size on a screen of that size: full height,
    // aspect kept, centred (x is negative when it is wider than the screen).
    static engine::Rect PlacePicture(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

    const std::shared_ptr<engine::GUIStyle>& style() const { return style_; }

private:
    engine::Ref<engine::Texture2D> preloadTexture_;
    engine::Ref<engine::Texture2D> editorTexture_;
    std::shared_ptr<engine::GUIStyle> style_;
    std::vector<engine::Ref<engine::Texture2D>> portraitTextures_;
};

}  // namespace scripts
