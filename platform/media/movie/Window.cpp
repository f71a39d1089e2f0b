/*
 * Keeps both sides of the window and view link in step: the window owns its views through shared
 * pointers, while a view points back weakly, so the two never keep each other alive.
 */
#include "platform/media/movie/Window.h"

#include <algorithm>

namespace media {

void View::RemoveFromSuperview() {
    if (auto window = superview_.lock()) window->RemoveSubview(this);
    superview_.reset();
}

void Window::AddSubview(const std::shared_ptr<View>& view) {
    if (!view) return;
    // Detaching first also covers a view already here: with [A, B], adding A gives [B] and then
    // [B, A].
    if (auto previous = view->superview_.lock()) previous->RemoveSubview(view.get());
    subviews_.push_back(view);
    view->superview_ = weak_from_this();
}

void Window::RemoveSubview(const View* view) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(),
                              [view](const std::shared_ptr<View>& v) { return v.get() == view; });
    if (found == subviews_.end()) return;
    // Keep the view alive until its back-link is cleared.
    std::shared_ptr<View> removed = *found;
    subviews_.erase(found);
    removed->superview_.reset();
}

Application::Application() : keyWindow_(std::make_shared<Window>()) {}

Application& Application::Shared() {
    static Application application;
    return application;
}

}  // namespace media
