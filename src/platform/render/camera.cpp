/*
 * Keeps a process-wide list of enabled cameras and converts points between world, viewport and
 * screen space for an orthographic view. Enabling and disabling edit the list and bump a counter,
 * which RenderSystem::SortedCameras compares to tell whether its cached list still holds. Screen
 * conversions go through the viewport ones, which rest on size_ and aspect().
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/world.h"

namespace zs {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> v;
  return v;
}

uint64_t gEnabledGen = 0;
}  // namespace

void Camera::OnEnable() {
  Enabled().push_back(this);
  ++gEnabledGen;
}
void Camera::OnDisable() {
  std::erase(Enabled(), this);
  ++gEnabledGen;
}
uint64_t Camera::EnabledGeneration() { return gEnabledGen; }

Vec2 Camera::ScreenSize() {
  const auto& c = World::Get().config();
  return {float(c.screenWidth), float(c.screenHeight)};
}
float Camera::aspect() const {
  Vec2 s = ScreenSize();
  float h = s.y * viewport_.h;
  // A zero-height screen or viewport gives 1 instead of dividing by zero.
  return h > 0 ? (s.x * viewport_.w) / h : 1.f;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  Vec3 c = transform()->position();
  float halfH = size_, halfW = size_ * aspect();
  // Maps 0..1 to -1..1 around the camera: with size 5 and aspect 2, vp.x = 1 lands 10 units right
  // of it. z is a distance from the camera, not scaled.
  return {c.x + (vp.x * 2 - 1) * halfW, c.y + (vp.y * 2 - 1) * halfH, c.z + vp.z};
}
Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec3 c = transform()->position();
  float halfH = size_, halfW = size_ * aspect();
  return {((w.x - c.x) / halfW + 1) / 2, ((w.y - c.y) / halfH + 1) / 2, w.z - c.z};
}
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec2 sz = ScreenSize();
  Vec3 vp{(s.x / sz.x - viewport_.x) / viewport_.w, (s.y / sz.y - viewport_.y) / viewport_.h, s.z};
  return ViewportToWorldPoint(vp);
}
Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec2 sz = ScreenSize();
  Vec3 vp = WorldToViewportPoint(w);
  return {(vp.x * viewport_.w + viewport_.x) * sz.x, (vp.y * viewport_.h + viewport_.y) * sz.y, vp.z};
}

Camera* Camera::main() {
  Camera* first = nullptr;
  World* w = World::Current();
  for (Camera* c : Enabled()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->world() != w) continue;  // another world alive at the same time (tests)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Without a tagged camera, the one enabled earliest wins, as OnEnable appends.
    if (!first) first = c;
  }
  return first;
}

void Camera::Fields(FieldList<Camera>& f) {
  // A size of 0 (or below) shows nothing at all: refused at load, the default size stays.
  f.add("orthographicSize", &Camera::size_, field_rules::Positive)
      .add("backgroundColor", &Camera::background_)
      .add("depth", &Camera::depth_)
      .add("clear", &Camera::clear_)
      .add("cullingMask", &Camera::cullingMask);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::Camera, Camera)
