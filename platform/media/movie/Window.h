#pragma once
// The application's window and its views, reduced to what a headless host
// needs: a key window that may be absent, an ordered list of views in it
// (the last one on top) that a host or a test can inspect, and views that
// know which window holds them. Main thread only.

#include <memory>
#include <utility>
#include <vector>

namespace media {

class Window;

class View {
public:
    View() = default;
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The window that holds the view, or none.
    std::shared_ptr<Window> Superview() const { return superview_.lock(); }
    // Takes the view out of its window; nothing happens when it has none.
    void RemoveFromSuperview();

private:
    friend class Window;
    std::weak_ptr<Window> superview_;
};

class Window : public std::enable_shared_from_this<Window> {
public:
    // Adds the view on top. A view that is in another window moves here; one
    // already here moves to the top.
    void AddSubview(const std::shared_ptr<View>& view);
    void RemoveSubview(const View* view);
    const std::vector<std::shared_ptr<View>>& Subviews() const { return subviews_; }

private:
    std::vector<std::shared_ptr<View>> subviews_;
};

class Application {
public:
    static Application& Shared();

    // The key window, or none when the application has no window.
    std::shared_ptr<Window> KeyWindow() const { return keyWindow_; }
    // Replaces the key window (none removes it).
    void SetKeyWindow(std::shared_ptr<Window> window) { keyWindow_ = std::move(window); }

private:
    Application();
    std::shared_ptr<Window> keyWindow_;
};

}  // namespace media
