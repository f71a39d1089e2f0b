/*
 * Checks the order in which the resource folder is chosen (explicit setting, environment variable,
 * current directory) and how a file name is joined to it.
 */
#include "platform/media/ResourceFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ResourceFolderTest : public testing::Test {
protected:
    // Both settings belong to the whole process, so they are undone here or they would decide the
    // result of the next test.
    void TearDown() override {
        media::SetResourceFolder("");
        unsetenv("ARV_RESOURCES");
    }
};

TEST_F(ResourceFolderTest, ExplicitFolderWinsOverEnvironment) {
    setenv("ARV_RESOURCES", "/from/environment", 1);
    media::SetResourceFolder("/set/by/host");
    EXPECT_EQ(media::ResourceFolder(), "/set/by/host");
}

TEST_F(ResourceFolderTest, EnvironmentWhenNothingIsSet) {
    setenv("ARV_RESOURCES", "/from/environment", 1);
    EXPECT_EQ(media::ResourceFolder(), "/from/environment");
}

TEST_F(ResourceFolderTest, CurrentDirectoryLast) {
    unsetenv("ARV_RESOURCES");
    EXPECT_EQ(media::ResourceFolder(), std::filesystem::current_path().string());
}

TEST(AppendPathComponent, JoinsWithOneSlash) {
    struct Case {
        const char* folder;
        const char* component;
        const char* joined;
    };
    // Slashes on either side of the joint collapse into one: "/res//" and "/a.mp4" give
    // "/res/a.mp4". The root folder keeps its own slash, and slashes inside the component stay.
    for (const Case& c : {Case{"/res", "a.mp4", "/res/a.mp4"}, Case{"/res/", "a.mp4", "/res/a.mp4"},
                          Case{"/res", "videos/a.mp4", "/res/videos/a.mp4"},
                          Case{"/", "a.mp4", "/a.mp4"}, Case{"/res//", "/a.mp4", "/res/a.mp4"}}) {
        EXPECT_EQ(media::AppendPathComponent(c.folder, c.component), c.joined) << c.folder << " + " << c.component;
    }
}

}  // namespace
