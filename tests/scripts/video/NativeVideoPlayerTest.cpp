// The player wrapper over the fake entry functions: name resolution, the
// arguments and handle each entry receives, the conversions, the refused
// names and the Android full-screen branch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handheld.h"
#include "platform/media/ResourceFolder.h"
#include "scripts/video/NativeVideoPlayer.h"
#include "tests/scripts/video/FakeVideoPlayer.h"

using scripts::MediaState;
using scripts::NativeVideoPlayer;
using scripts::VideoType;
namespace fs = std::filesystem;

namespace {

// Both the engine and the fake player keep global state, so each test starts by resetting them.
// After the reset the first created player gets handle 1, which is why the tests can write Get(1)
// and "Load(1, ..." as literals.
class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        fakeplayer::Reset();
    }
    void TearDown() override {
        // TearDown runs after the test body has ended, so this check also covers the calls made by
        // the destructors of wrappers local to that body.
        EXPECT_EQ(fakeplayer::Misuses(), 0) << "an entry was called with a destroyed handle";
        engine::Engine::Reset();
    }
};

// One name as passed to SetFilename or Load, with the path it must resolve to.
struct NameCase {
    std::string name;
    std::string filePath;
};

class NameResolution : public WrapperTest, public ::testing::WithParamInterface<NameCase> {};

// Init is not called here: resolving a name needs no native handle.
TEST_P(NameResolution, FilePathAndGivenPath) {
    const auto& c = GetParam();
    NativeVideoPlayer player;
    player.SetFilename(c.name);
    // Both accessors can be without a value, so comparing with a plain string also fails if no
    // name was stored.
    EXPECT_EQ(player.filePath(), c.filePath);
    EXPECT_EQ(player.givenPath(), c.name);
}

TEST_P(NameResolution, LoadHandsTheResolvedPathToTheNativeSide) {
    const auto& c = GetParam();
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(player.Load(c.name, VideoType::TextureAndFullscreen, false, 0));
    // For "Demo.mp4" the log reads "Load(1, Videos/Demo.mp4, 2, 0, 0)": the handle, the resolved
    // path, TextureAndFullscreen as 2, false as 0, and the last argument. Comparing the whole list
    // also proves that there was exactly one load.
    EXPECT_EQ(fakeplayer::CallsNamed({"Load"}), std::vector<std::string>{"Load(1, " + c.filePath + ", 2, 0, 0)"});
    player.Deinit();
}

// The folder is put in front by plain joining, with nothing tidied up: an empty name gives the
// bare "Videos/" and a leading slash gives a double one. The last row is the counterpart of the
// refused names further down, since only a segment that is exactly ".." is refused.
INSTANTIATE_TEST_SUITE_P(Names, NameResolution, ::testing::Values(
    NameCase{"Demo.mp4", "Videos/Demo.mp4"},
    NameCase{"", "Videos/"},
    NameCase{"sub/Clip.mp4", "Videos/sub/Clip.mp4"},
    NameCase{"/abs/Clip.mp4", "Videos//abs/Clip.mp4"},   // only "://" keeps a name as it is
    NameCase{"http://host/a.mp4", "http://host/a.mp4"},
    NameCase{"a://b", "a://b"},
    NameCase{"Clip.mp4?x=://", "Clip.mp4?x=://"},          // "://" anywhere makes a URL
    NameCase{"..x/a..b/c..", "Videos/..x/a..b/c.."}));      // dots inside a segment are fine

// An unset name is absent, not empty. The difference matters because "" is itself a name that can
// be given and resolves to "Videos/".
TEST_F(WrapperTest, NoNamesBeforeTheFirstSetFilename) {
    NativeVideoPlayer player;
    EXPECT_FALSE(player.filePath().has_value());
    EXPECT_FALSE(player.givenPath().has_value());
    EXPECT_FALSE(player.hasHandle());
}

// A name that would leave the video folder, or that the native side would
// read cut short at a NUL, never reaches the native load.
class RefusedName : public WrapperTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedName, LoadIsRefusedWithoutANativeCall) {
    NativeVideoPlayer player;
    // Init comes first so that a missing handle cannot be what makes the load fail; the name is
    // the sole reason left.
    ASSERT_TRUE(player.Init());
    EXPECT_FALSE(player.Load(GetParam(), VideoType::TextureAndFullscreen, false, 0));
    EXPECT_TRUE(fakeplayer::CallsNamed({"Load"}).empty());
    EXPECT_TRUE(player.hasHandle()) << "a refused load keeps the handle";
    // The name is recorded even though the load is refused, so givenPath reports the latest name
    // asked for. The comparison covers the full string, including what follows a NUL.
    EXPECT_EQ(player.givenPath(), GetParam());
    player.Deinit();
}

// The lengths are spelled out because building a string from a bare literal would stop at the
// first NUL: "Demo.mp4" is 8 characters, the NUL 1 and "../x" 4, together 13. "a/.." is refused
// although it does not climb above the folder. The last name shows that the NUL rule holds for
// URLs too, unlike the rule on dots.
INSTANTIATE_TEST_SUITE_P(Names, RefusedName, ::testing::Values(
    std::string(".."), std::string("../secret.mp4"), std::string("a/../../secret.mp4"),
    std::string("a/.."), std::string("a//../b"), std::string("Demo.mp4\0../x", 13),
    std::string("Demo\0.mp4", 9), std::string("http://host/a\0b.mp4", 19)));

// The ".." rule protects the video folder, and a name with "://" is not placed below that folder,
// so it passes through unchanged.
TEST_F(WrapperTest, AUrlMayHoldDotDotSegments) {
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(player.Load("http://host/a/../b.mp4", VideoType::FullscreenOnly, false, 0));
    EXPECT_EQ(fakeplayer::CallsNamed({"Load"}),
              std::vector<std::string>{"Load(1, http://host/a/../b.mp4, 1, 0, 0)"});
    player.Deinit();
}

// Each operation reaches its own entry with the stored handle and its
// arguments in order; booleans cross as 0 or 1.
TEST_F(WrapperTest, EveryOperationCallsItsEntryWithTheStoredHandle) {
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    fakeplayer::Get(1).state = 4;
    player.Load("a.mp4", VideoType::TextureOnly, true, 2.5f);
    player.Unload();
    player.IsPlayableOnTexture();
    player.IsPlayableFullscreen();
    player.SetVideoTextureID(42);
    player.GetStatus();
    player.GetVideoWidth();
    player.GetVideoHeight();
    player.GetLength();
    player.Play(false, 1.5f);
    player.Pause();
    player.Stop();
    player.UpdateVideoData();
    player.SeekTo(3.25f);
    player.GetCurrentPosition();
    player.SetVolume(0.5f);
    player.ReservedQuery();
    player.OnPause();
    // The reset in SetUp leaves a platform on which full screen also goes to the native player, so
    // this call appears in the log as "Play(1, 1, 0)".
    player.Play(true, 0);
    player.Deinit();
    // The complete log is compared, so an extra call, a missing one or a swapped order fails. The
    // fractions used above, such as 2.5 and 3.25, are exact in binary and print without rounding.
    const std::vector<std::string> expected{
        "Create() -> 1", "Load(1, Videos/a.mp4, 0, 1, 2.5)", "Unload(1)", "IsPlayableOnTexture(1)",
        "IsPlayableFullscreen(1)", "SetVideoTextureID(1, 42)", "GetStatus(1)", "GetVideoWidth(1)",
        "GetVideoHeight(1)", "GetLength(1)", "Play(1, 0, 1.5)", "Pause(1)", "Stop(1)", "UpdateVideoData(1)",
        "SeekTo(1, 3.25)", "GetCurrentPosition(1)", "SetVolume(1, 0.5)", "ReservedQuery(1)", "OnPause(1)",
        "Play(1, 1, 0)", "Destroy(1)"};
    EXPECT_EQ(fakeplayer::Calls(), expected);
}

TEST_F(WrapperTest, ResultsPassThroughAndIntegersBecomeBooleans) {
    // There is no handle before Init, so the answers are prepared on the player that the next
    // create will hand out. Get(1) can be used once that player exists.
    fakeplayer::NextPlayer().width = 640;
    fakeplayer::NextPlayer().height = 360;
    fakeplayer::NextPlayer().length = 12.5f;
    fakeplayer::NextPlayer().position = 4.0f;
    fakeplayer::NextPlayer().state = 8;  // a value outside the list is kept as it is
    // The value 2 catches a conversion that compares with 1 instead of testing for non-zero.
    fakeplayer::NextPlayer().playableOnTexture = 2;
    fakeplayer::NextPlayer().playableFullscreen = 0;
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    EXPECT_EQ(player.GetVideoWidth(), 640);
    EXPECT_EQ(player.GetVideoHeight(), 360);
    EXPECT_FLOAT_EQ(player.GetLength(), 12.5f);
    EXPECT_FLOAT_EQ(player.GetCurrentPosition(), 4.0f);
    EXPECT_EQ(static_cast<int>(player.GetStatus()), 8);
    EXPECT_TRUE(player.IsPlayableOnTexture()) << "any non-zero answer is true";
    EXPECT_FALSE(player.IsPlayableFullscreen());
    // This time the name is fine and the native side itself answers 0. The wrapper reports false
    // but keeps both the handle and the resolved name.
    fakeplayer::Get(1).loadAnswer = 0;
    EXPECT_FALSE(player.Load("a.mp4", VideoType::TextureAndFullscreen, false, 0));
    EXPECT_TRUE(player.hasHandle()) << "a refused load keeps the handle";
    EXPECT_EQ(player.filePath(), "Videos/a.mp4");
    player.Deinit();
}

// A create that answers 0 counts as a failure. Deinit still passes that null handle on to the
// destroy entry, and its false result comes back to the caller.
TEST_F(WrapperTest, FailedCreateLeavesNoHandle) {
    fakeplayer::SetCreateFails(true);
    NativeVideoPlayer player;
    EXPECT_FALSE(player.Init());
    EXPECT_FALSE(player.hasHandle());
    EXPECT_FALSE(player.Deinit());
    EXPECT_EQ(fakeplayer::Calls(), (std::vector<std::string>{"Create() -> 0", "Destroy(0)"}));
}

TEST_F(WrapperTest, DeinitClearsTheHandleWhateverTheAnswerAndKeepsTheNames) {
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    player.Load("a.mp4", VideoType::TextureAndFullscreen, false, 0);
    EXPECT_TRUE(player.Deinit());
    EXPECT_FALSE(player.hasHandle());
    EXPECT_FALSE(player.Deinit()) << "a second Deinit has no handle to destroy";
    EXPECT_EQ(player.filePath(), "Videos/a.mp4");
    // Calls after Deinit carry the null handle, never the destroyed one.
    fakeplayer::ClearCalls();
    EXPECT_EQ(player.GetStatus(), MediaState::NotReady);
    EXPECT_EQ(fakeplayer::Calls(), std::vector<std::string>{"GetStatus(0)"});
    // The wrapper can be initialised again, as after an app pause.
    ASSERT_TRUE(player.Init());
    EXPECT_TRUE(player.Load("a.mp4", VideoType::TextureAndFullscreen, false, 0));
    // The second Init receives handle 2, so a wrapper still using its old handle would show up in
    // the text as "Load(1, ...".
    EXPECT_EQ(fakeplayer::CallsNamed({"Load"}).back(), "Load(2, Videos/a.mp4, 2, 0, 0)");
    player.Deinit();
}

TEST_F(WrapperTest, AWrapperDroppedWithAHandleDestroysItsNativePlayerOnce) {
    {
        NativeVideoPlayer player;
        ASSERT_TRUE(player.Init());
    }
    {
        // Here Deinit has already destroyed player 2 when the destructor runs. The exact list
        // below therefore also rules out a second "Destroy(2)" and a "Destroy(0)" for the cleared
        // handle.
        NativeVideoPlayer player;
        ASSERT_TRUE(player.Init());
        player.Deinit();
    }
    EXPECT_EQ(fakeplayer::CallsNamed({"Destroy"}), (std::vector<std::string>{"Destroy(1)", "Destroy(2)"}));
}

// The full-screen request on the Android platform code goes to the engine's
// movie call with the name as given; everything else goes to the native player.
struct PlayCase {
    // One platform and request, with the expected outcome. The two last flags are never both true,
    // and both are false when the request is refused outright.
    engine::RuntimePlatform platform;
    bool fullScreen;
    bool nameSet;
    bool expectedResult;
    bool expectsMovieCall;
    bool expectsNativePlay;
};

class PlayBranch : public WrapperTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayBranch, GoesWhereThePlatformSays) {
    const auto& c = GetParam();
    engine::Application::SetPlatform(c.platform);
    NativeVideoPlayer player;
    ASSERT_TRUE(player.Init());
    // The state is set to a known value so that the movie branch can check below that it was left
    // alone.
    fakeplayer::Get(1).state = 4;
    if (c.nameSet) player.SetFilename("Demo.mp4");
    EXPECT_EQ(player.Play(c.fullScreen, 5.0f), c.expectedResult);
    const auto& movies = engine::Handheld::MovieCalls();
    // This has to be an ASSERT, because movies[0] is read below and must exist.
    ASSERT_EQ(movies.size(), c.expectsMovieCall ? 1u : 0u);
    if (c.expectsMovieCall) {
        // The engine's movie call gets the name without "Videos/" in front, unlike the native
        // load. The background is opaque black.
        EXPECT_EQ(movies[0].path, "Demo.mp4");
        EXPECT_EQ(movies[0].background.r, 0.0f);
        EXPECT_EQ(movies[0].background.g, 0.0f);
        EXPECT_EQ(movies[0].background.b, 0.0f);
        EXPECT_EQ(movies[0].background.a, 1.0f);
        EXPECT_EQ(movies[0].controlMode, engine::FullScreenMovieControlMode::Full);
        EXPECT_EQ(movies[0].scalingMode, engine::FullScreenMovieScalingMode::AspectFit);
        EXPECT_EQ(fakeplayer::Get(1).state, 4) << "the native player is not involved";
    }
    const std::vector<std::string> nativePlays = fakeplayer::CallsNamed({"Play"});
    if (c.expectsNativePlay) {
        // The start position 5.0f prints as 5. Full screen on the iPhone platform gives "Play(1,
        // 1, 5)", and Android without full screen gives "Play(1, 0, 5)".
        EXPECT_EQ(nativePlays, std::vector<std::string>{"Play(1, " + std::to_string(c.fullScreen ? 1 : 0) + ", 5)"});
    } else {
        EXPECT_TRUE(nativePlays.empty());
    }
    player.Deinit();
}

// The movie call needs Android and full screen together. In the second row no name was set, so
// Play answers false and starts neither player. The fifth row shows that the native branch has no
// such condition: it is called, and succeeds, without a name.
INSTANTIATE_TEST_SUITE_P(Platforms, PlayBranch, ::testing::Values(
    PlayCase{engine::RuntimePlatform::Android, true, true, true, true, false},
    PlayCase{engine::RuntimePlatform::Android, true, false, false, false, false},
    PlayCase{engine::RuntimePlatform::Android, false, true, true, false, true},
    PlayCase{engine::RuntimePlatform::IPhonePlayer, true, true, true, false, true},
    PlayCase{engine::RuntimePlatform::IPhonePlayer, false, false, true, false, true},
    PlayCase{engine::RuntimePlatform::OSXEditor, true, true, true, false, true}));

// A name stands for a file inside the resource folder by its real path,
// links followed; a file URL is such a name too.
class ConfinedNameTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        root_ = fs::temp_directory_path() / ("wrapper-resources-" + std::to_string(::getpid()));
        outside_ = root_.string() + "-outside";
        fs::create_directories(root_ / "Videos");
        fs::create_directories(outside_);
        std::ofstream(root_ / "Videos" / "a.mp4") << "clip";
        std::ofstream(outside_ / "b.mp4") << "clip";
        media::SetResourceFolder(root_.string());
    }
    void TearDown() override {
        media::SetResourceFolder("");
        fs::remove_all(root_);
        fs::remove_all(outside_);
        WrapperTest::TearDown();
    }

    fs::path root_;
    fs::path outside_;
};

TEST_F(ConfinedNameTest, LoadRefusesANameWhoseFileLeavesTheResourceFolder) {
    fs::create_symlink(outside_ / "b.mp4", root_ / "Videos" / "out.mp4");
    fs::create_directory_symlink(outside_, root_ / "Videos" / "up");
    fs::create_symlink("a.mp4", root_ / "Videos" / "in.mp4");
    fs::create_symlink(outside_ / "later.mp4", root_ / "Videos" / "dangling.mp4");
    const std::string inside = "file://" + (root_ / "Videos" / "a.mp4").string();
    struct Case {
        std::string name;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"a.mp4", true},
        {"in.mp4", true},
        {"missing.mp4", true},  // the native load reports it
        {"out.mp4", false},
        {"up/b.mp4", false},
        {"dangling.mp4", false},
        {inside, true},
        {"file://" + (outside_ / "b.mp4").string(), false},
        {"file://" + (root_ / "Videos" / ".." / ".." / "etc" / "passwd").string(), false},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"file://Videos/a.mp4", false},  // no absolute path
        {"FILE:///etc/passwd", false},
        {"http://host/a.mp4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakeplayer::Reset();
        NativeVideoPlayer player;
        ASSERT_TRUE(player.Init());
        EXPECT_EQ(player.Load(c.name, VideoType::TextureAndFullscreen, false, 0), c.accepted);
        EXPECT_EQ(fakeplayer::CallsNamed({"Load"}).size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(NativeVideoPlayer::NameProblem(c.name).empty(), c.accepted) << NativeVideoPlayer::NameProblem(c.name);
        player.Deinit();
    }
}

// Full-screen playback opens the file again, so the name is checked again.
TEST_F(ConfinedNameTest, FullScreenPlayRefusesAFileReplacedByALinkLeadingOut) {
    for (const auto platform : {engine::RuntimePlatform::IPhonePlayer, engine::RuntimePlatform::Android}) {
        engine::Application::SetPlatform(platform);
        fakeplayer::Reset();
        std::ofstream(root_ / "Videos" / "swap.mp4") << "clip";
        NativeVideoPlayer player;
        ASSERT_TRUE(player.Init());
        fakeplayer::Get(1).state = 4;
        ASSERT_TRUE(player.Load("swap.mp4", VideoType::TextureAndFullscreen, false, 0));
        fs::remove(root_ / "Videos" / "swap.mp4");
        fs::create_symlink(outside_ / "b.mp4", root_ / "Videos" / "swap.mp4");
        EXPECT_FALSE(player.Play(true, 0));
        EXPECT_TRUE(fakeplayer::CallsNamed({"Play"}).empty());
        EXPECT_TRUE(engine::Handheld::MovieCalls().empty());
        player.Play(false, 0);
        EXPECT_EQ(fakeplayer::CallsNamed({"Play"}).size(), 1u) << "texture playback reads the file the load opened";
        player.Deinit();
        fs::remove(root_ / "Videos" / "swap.mp4");
        engine::Engine::Reset();
    }
}

// The movie branch bypasses Load, so it has to apply the name check itself; without it a name
// leaving the folder would reach the engine's movie call.
TEST_F(WrapperTest, AndroidFullScreenRefusesANameTheLoadWouldRefuse) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    NativeVideoPlayer player;
    player.SetFilename("../outside.mp4");
    EXPECT_FALSE(player.Play(true, 0));
    EXPECT_TRUE(engine::Handheld::MovieCalls().empty());
}

}  // namespace
