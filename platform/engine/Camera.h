#pragma once
// Camera: looks along its transform's +Z with +Y up; a vertical field of
// view in degrees; the aspect is the screen's.
// Screen points are pixels from the BOTTOM-left corner (as Input gives them).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void set_nearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void set_farClipPlane(float d) { far_ = d; }
    float aspect() const;

    // A ray from the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // Pixels from the bottom-left; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // View (camera looks along -Z, GL style) and projection matrices for drawing.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Ref<Camera> main();

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
};

}  // namespace engine
