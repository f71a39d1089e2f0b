// QuitOnCancel against the engine's frame loop: a quit request ends the
// loop after the frame that made it.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "scripts/flow/QuitOnCancel.h"

namespace {

class QuitOnCancelTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(QuitOnCancelTest, OnlyTheCancelButtonEndsTheRunInItsFrame) {
    struct Case {
        const char* button;
        bool quits;
    };
    for (const Case c : {Case{"Cancel", true}, Case{"cancel", false}, Case{"Submit", false}}) {
        SCOPED_TRACE(c.button);
        engine::Engine::Reset();
        // Made from its scene name, as the scene data names it.
        ASSERT_TRUE(engine::GameObject::Create("Root")->AddComponent("QuitOnCancel"));
        ASSERT_EQ(engine::Engine::RunFrames(3), 3);
        ASSERT_FALSE(engine::Application::isQuitRequested());

        engine::Input::InjectButtonDown(c.button);
        const int ran = engine::Engine::RunFrames(10);
        EXPECT_EQ(engine::Engine::QuitRequested(), c.quits);
        EXPECT_EQ(ran, c.quits ? 1 : 10) << "the loop ends after the frame the button went down in";
    }
}

}  // namespace
