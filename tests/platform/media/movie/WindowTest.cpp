/*
 * Checks how views move between windows and how a host finds the player of the topmost movie on
 * screen. A window lists its views from bottom to top, and each view knows the window that holds
 * it. The search walks from the application's key window through those views to a movie view, and
 * from there to its player. The application object is shared by all tests, so the fixture replaces
 * its key window around each one.
 */
#include "platform/media/movie/Window.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/media/movie/MoviePlayerController.h"

namespace {

using media::Application;
using media::View;
using media::Window;

// Puts a fresh key window in place for each test and leaves one behind.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Shared().SetKeyWindow(std::make_shared<Window>()); }
    void TearDown() override { Application::Shared().SetKeyWindow(std::make_shared<Window>()); }
};

TEST_F(WindowTest, TheApplicationStartsWithAKeyWindowThatCanBeRemoved) {
    ASSERT_NE(Application::Shared().KeyWindow(), nullptr);
    Application::Shared().SetKeyWindow(nullptr);
    EXPECT_EQ(Application::Shared().KeyWindow(), nullptr);
    // With no key window the search must give null instead of failing.
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), nullptr);
}

TEST_F(WindowTest, ViewsKnowTheirWindowAndLeaveIt) {
    auto window = Application::Shared().KeyWindow();
    auto first = std::make_shared<View>();
    auto second = std::make_shared<View>();
    window->AddSubview(first);
    window->AddSubview(second);
    ASSERT_EQ(window->Subviews().size(), 2u);
    EXPECT_EQ(window->Subviews().back(), second);
    EXPECT_EQ(first->Superview(), window);

    first->RemoveFromSuperview();
    EXPECT_EQ(window->Subviews(), (std::vector<std::shared_ptr<View>>{second}));
    EXPECT_EQ(first->Superview(), nullptr);
    first->RemoveFromSuperview();  // no window: nothing happens
    EXPECT_EQ(window->Subviews().size(), 1u);
}

TEST_F(WindowTest, AddingAViewAgainMovesItOnTopOrToTheOtherWindow) {
    auto window = Application::Shared().KeyWindow();
    auto other = std::make_shared<Window>();
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    window->AddSubview(a);
    window->AddSubview(b);
    // Adding a view that is already there does not list it twice: it leaves its place, and a, b
    // becomes b, a.
    window->AddSubview(a);
    EXPECT_EQ(window->Subviews(), (std::vector<std::shared_ptr<View>>{b, a}));
    // A view has one window at a time, so this also takes it out of the first.
    other->AddSubview(b);
    EXPECT_EQ(window->Subviews(), (std::vector<std::shared_ptr<View>>{a}));
    EXPECT_EQ(b->Superview(), other);
}

TEST_F(WindowTest, AHostFindsTheTopmostMovieWhosePlayerStillExists) {
    auto window = Application::Shared().KeyWindow();
    auto older = media::MoviePlayerController::Create();
    auto newer = media::MoviePlayerController::Create();
    window->AddSubview(older->View());
    window->AddSubview(newer->View());
    // The plain view lies on top of both movies and must be skipped, not end the search.
    window->AddSubview(std::make_shared<View>());  // not a movie
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), newer);

    auto orphan = newer->View();
    // Drops the last reference to the player while the window still holds its view. The view must
    // not keep its player alive, and the search passes over it to the older movie below.
    newer.reset();  // its view stays in the window, its player is gone
    EXPECT_EQ(orphan->MoviePlayer(), nullptr);
    EXPECT_EQ(media::FindMoviePlayerInKeyWindow(), older);
}

}  // namespace
