#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GL.h"
#include "platform/engine/Handheld.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/gl/EglContext.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TempResources.h"

#ifndef ARV_FONT_DIR
// Fallback used when the build doesn't define the folder. It must hold DejaVuSans.ttf, or
// copy_file throws in the resource test.
#define ARV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace enginetest {
namespace {

using namespace engine;

class PlatformTest : public EngineTest {};

// One row of the orientation table: "set" is what the program requests, "device" is how the device
// is held, and "read" is the concrete orientation expected back. Only the width is stored, since
// the height is the other one of 1080 and 1920.
struct OrientationCase {
    const char* name;
    ScreenOrientation set;
    ScreenOrientation device;
    bool allowLandscapeLeft;
    ScreenOrientation read;
    int width;
};

class Orientations : public PlatformTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientations, ReadAConcreteValueAndSwapTheSize) {
    const auto& c = GetParam();
    Screen::Configure(1080, 1920, 326);
    Screen::set_autorotateToLandscapeLeft(c.allowLandscapeLeft);
    // The device orientation and the landscape permission are in place before the request, so
    // AutoRotation can be resolved from them as soon as it is set.
    Screen::SetDeviceOrientation(c.device);
    Screen::set_orientation(c.set);
    EXPECT_EQ(Screen::orientation(), c.read);
    EXPECT_EQ(Screen::requestedOrientation(), c.set);
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.width == 1080 ? 1920 : 1080);
}

// Fixed requests ignore the device, even when it is held the other way. AutoRotation follows the
// device only where allowed; in the last row landscape is forbidden, so portrait and the width of
// 1080 remain.
INSTANTIATE_TEST_SUITE_P(
    Table, Orientations,
    ::testing::Values(
        OrientationCase{"Portrait", ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft, true,
                        ScreenOrientation::Portrait, 1080},
        OrientationCase{"LandscapeLeft", ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait, true,
                        ScreenOrientation::LandscapeLeft, 1920},
        OrientationCase{"AutoFollowsDevice", ScreenOrientation::AutoRotation, ScreenOrientation::LandscapeLeft, true,
                        ScreenOrientation::LandscapeLeft, 1920},
        OrientationCase{"AutoKeepsLastWhenNotAllowed", ScreenOrientation::AutoRotation,
                        ScreenOrientation::LandscapeLeft, false, ScreenOrientation::Portrait, 1080}),
    [](const ::testing::TestParamInfo<OrientationCase>& param) { return std::string(param.param.name); });

TEST_F(PlatformTest, PointerFlagsLastOneFrameAndThePositionStays) {
    std::vector<std::string> seen;
    // Each frame is recorded as five flags and a position: D pressed, H held, U released, C for
    // the Cancel button, E for Escape, with "-" for false.
    Engine::SetHook(FrameHook::KitUpdate, [&seen] {
        std::string s;
        s += Input::GetMouseButtonDown(0) ? "D" : "-";
        s += Input::GetMouseButton(0) ? "H" : "-";
        s += Input::GetMouseButtonUp(0) ? "U" : "-";
        s += Input::GetButtonDown("Cancel") ? "C" : "-";
        s += Input::GetKey(KeyCode::Escape) ? "E" : "-";
        s += "@" + std::to_string(static_cast<int>(Input::mousePosition().x)) + "," +
             std::to_string(static_cast<int>(Input::mousePosition().y));
        seen.push_back(s);
    });
    Input::InjectPointerDown({10, 20});
    Input::InjectButtonDown("Cancel");
    // Keys are set by number here and read back as KeyCode::Escape in the hook. Unlike the
    // injected button, a held key stays on until it is set to false.
    Input::SetKeyHeld(27, true);
    Engine::RunFrame();
    Engine::RunFrame();
    Input::InjectPointerUp({30, 40});
    Engine::RunFrame();
    Input::SetKeyHeld(27, false);
    Engine::RunFrame();
    // Frame 1 sees the press, frame 2 only the held state. In frame 3 the release ends "held" at
    // once and moves the position to 30,40, which frame 4 still reports although its flags are all
    // clear.
    EXPECT_EQ(seen, (std::vector<std::string>{"DH-CE@10,20", "-H--E@10,20", "--U-E@30,40", "-----@30,40"}));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only button 0 exists";
}

TEST_F(PlatformTest, DebugKeepsOneEntryPerCallAndFeedsTheSink) {
    std::vector<std::string> sunk;
    Debug::SetSink([&sunk](const LogEntry& e) { sunk.push_back(std::to_string(static_cast<int>(e.level)) + e.text); });
    Debug::Log(0, "info");
    Debug::Log(1, "warn");
    Debug::LogError("bad");
    // A level outside the known range is stored as an error, so 7 reaches the sink as 2, the same
    // as LogError.
    Debug::Log(7, "odd");
    ASSERT_EQ(Debug::Entries().size(), 4u);
    EXPECT_EQ(Debug::Entries()[3].level, LogLevel::Error);
    EXPECT_EQ(sunk, (std::vector<std::string>{"0info", "1warn", "2bad", "2odd"}));
}

TEST_F(PlatformTest, HandheldAndGlCallsAreRecorded) {
    // Only the path is passed, so the checks below pin the default background, control mode and
    // scaling mode.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie("Videos/a.mp4"));
    ASSERT_EQ(Handheld::MovieCalls().size(), 1u);
    EXPECT_EQ(Handheld::MovieCalls()[0].path, "Videos/a.mp4");
    EXPECT_EQ(Handheld::MovieCalls()[0].background, Color::black());
    EXPECT_EQ(Handheld::MovieCalls()[0].controlMode, FullScreenMovieControlMode::Full);
    EXPECT_EQ(Handheld::MovieCalls()[0].scalingMode, FullScreenMovieScalingMode::AspectFit);
    GL::InvalidateState();
    GL::InvalidateState();
    EXPECT_EQ(GL::invalidateStateCount(), 2);
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

class ResourcesTest : public PlatformTest {
protected:
    // The test framework builds a new fixture for each test, so no files carry over from one test
    // to the next.
    TempResources resources;
};

TEST_F(ResourcesTest, LoadsByPathAndTypeAndCaches) {
    resources.Png("UI/Button", 3, 5);
    // Shares its path with the picture above; the requested type decides which of the two files is
    // loaded.
    resources.Text("UI/Button", "also a text");
    resources.Text("Info/About", "About this app");
    // copy_file doesn't create missing folders, so this has to come first.
    std::filesystem::create_directories(resources.root() / "Fonts");
    std::filesystem::copy_file(std::filesystem::path(ARV_FONT_DIR) / "DejaVuSans.ttf",
                               resources.root() / "Fonts" / "Sans.ttf");

    auto texture = Resources::Load<Texture2D>("UI/Button");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 5);
    EXPECT_EQ(texture->name(), "Button");
    // Row 1 (top to bottom), column 2 holds (2, 1, 7, 255).
    EXPECT_EQ(texture->pixels()[(1 * 3 + 2) * 4 + 0], 2);
    // The pixel starts at byte (1 * 3 + 2) * 4 = 20, so red is byte 20 and green byte 21.
    EXPECT_EQ(texture->pixels()[(1 * 3 + 2) * 4 + 1], 1);
    EXPECT_TRUE(Resources::Load<Texture2D>("UI/Button") == texture) << "cached";
    EXPECT_EQ(Resources::Load<TextAsset>("UI/Button")->text(), "also a text") << "same path, other type";
    EXPECT_EQ(Resources::Load<TextAsset>("Info/About")->text(), "About this app");
    EXPECT_TRUE(Resources::Load<Texture2D>("Info/About") == nullptr) << "wrong type gives none";
    EXPECT_TRUE(Resources::Load<Texture2D>("Missing/Thing") == nullptr);
    auto font = Resources::Load<Font>("Fonts/Sans");
    ASSERT_TRUE(font);
    // The family comes from the font data, not from the file name "Sans".
    EXPECT_EQ(font->family(), "DejaVu Sans");
    EXPECT_EQ(font->filePath(), resources.root() / "Fonts" / "Sans.ttf");
}

TEST_F(ResourcesTest, UnloadIsSafeTwiceAndForNone) {
    resources.Text("Note", "x");
    auto note = Resources::Load("Note");
    ASSERT_TRUE(note);
    Resources::UnloadAsset(note);
    // The handle still exists but compares equal to null once its asset is unloaded, so the second
    // unload receives a dead handle and the third an empty one.
    EXPECT_TRUE(note == nullptr);
    Resources::UnloadAsset(note);
    Resources::UnloadAsset(Ref<Object>());
    auto again = Resources::Load<TextAsset>("Note");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again == note);
}

TEST_F(ResourcesTest, PathsMustStayInsideTheFolder) {
    const auto outside = resources.root().parent_path() / "outside-engine-test.txt";
    // The file really exists, so a null result can't be explained by a missing file.
    std::ofstream(outside) << "secret";
    const std::string escaping = "../" + outside.stem().string();
    EXPECT_TRUE(Resources::Load(escaping) == nullptr);
    EXPECT_TRUE(Resources::Load(outside.parent_path().string() + "/" + outside.stem().string()) == nullptr);
    EXPECT_TRUE(Resources::Load("") == nullptr);
    std::filesystem::remove(outside);
    // One log entry for each of the three refused loads, the empty path included.
    EXPECT_EQ(Debug::Entries().size(), 3u);
}

// A resource is read by its real path: a link may lead elsewhere inside the
// folder, not out of it, and only a regular file is opened (a FIFO would
// block the read).
TEST_F(ResourcesTest, LinksMustStayInsideTheFolderAndOnlyRegularFilesAreRead) {
    namespace fs = std::filesystem;
    resources.Text("Texts/Note", "inside");
    const fs::path outside = resources.root().string() + "-outside.txt";
    std::ofstream(outside) << "secret";
    fs::create_symlink(resources.root() / "Texts" / "Note.txt", resources.root() / "Linked.txt");
    fs::create_symlink(outside, resources.root() / "Leaving.txt");
    fs::create_directories(resources.root() / "Pictures");
    fs::create_directory_symlink(outside.parent_path(), resources.root() / "Pictures" / "Up");
    ASSERT_EQ(::mkfifo((resources.root() / "Pipe.txt").c_str(), 0600), 0);

    const auto linked = Resources::Load<TextAsset>("Linked");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->text(), "inside");
    EXPECT_EQ(Resources::Refusal("Linked"), "");
    struct Case {
        std::string path;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"Leaving", "Leaving.txt leaves the resource folder"},
        {"Pictures/Up/" + outside.stem().string(),
         "Pictures/Up/" + outside.stem().string() + ".png leaves the resource folder"},
        {"Pipe", "Pipe.txt is a FIFO, not a regular file"},
        {"Missing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Resources::Load(c.path) == nullptr) << c.path;
        EXPECT_EQ(Resources::Refusal(c.path), c.refusal) << c.path;
    }
    fs::remove(outside);
}

TEST_F(ResourcesTest, BrokenFilesGiveNone) {
    resources.Raw("Bad.png", "not a png");
    EXPECT_TRUE(Resources::Load<Texture2D>("Bad") == nullptr);
    resources.Raw("Bad.ttf", "not a font");
    EXPECT_TRUE(Resources::Load<Font>("Bad") == nullptr);
}

TEST_F(ResourcesTest, RegisteredLoadersAddTypes) {
    struct Skin : Object {};
    // Loaders are chosen by file extension. This one ignores the file's content, so the "{}"
    // written below is never parsed.
    Resources::RegisterLoader(".testskin", [](const std::filesystem::path&) { return std::make_shared<Skin>(); });
    resources.Raw("Skins/Main.testskin", "{}");
    EXPECT_TRUE(Resources::Load<Skin>("Skins/Main"));
    EXPECT_TRUE(Resources::Load<Texture2D>("Skins/Main") == nullptr);
}

TEST_F(PlatformTest, TextureNameNeedsACurrentContext) {
    auto texture = Texture2D::Create(8, 4, TextureFormat::BGRA32);
    texture->set_filterMode(FilterMode::Point);
    texture->set_wrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->format(), TextureFormat::BGRA32);
    // The check for name 0 is only meaningful while no context is current.
    if (gl::IsContextCurrent()) GTEST_SKIP() << "a context is already current";
    EXPECT_EQ(texture->GetNativeTextureID(), 0u);
    // Declared outside the try block so that the context outlives it; the GL calls below need it
    // until the end of the test.
    std::unique_ptr<gl::EglContext> context;
    try {
        context = std::make_unique<gl::EglContext>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context: " << e.what();
    }
    // The GL name is made by the first request with a current context, and the filter mode set
    // before that is applied to it.
    const unsigned name = texture->GetNativeTextureID();
    EXPECT_NE(name, 0u);
    EXPECT_EQ(texture->GetNativeTextureID(), name) << "made once";
    EXPECT_TRUE(glIsTexture(name));
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    // Destroyed while the context is still current, so that glIsTexture can show the name is gone.
    Object::DestroyImmediate(texture);
    EXPECT_FALSE(glIsTexture(name)) << "deleted with the object";
}

}  // namespace
}  // namespace enginetest
