// Orthographic camera. The view is 2*orthographicSize world units tall, centred on the
// camera's position; width follows the screen's aspect. Screen points are pixels with the
// origin at the bottom-left and y up, as the game's content positions assume.
#pragma once

#include "platform/core/component.h"

namespace zs {

class Camera : public Component {
 public:
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  /// Half the view height in world units.
  float orthographicSize() const { return size_; }
  void orthographicSize(float s) { size_ = s; }
  Color backgroundColor() const { return background_; }
  void backgroundColor(Color c) { background_ = c; }
  /// Cameras draw in increasing depth.
  float depth() const { return depth_; }
  void depth(float d) { depth_ = d; }
  bool clearColor() const { return clear_; }
  /// Viewport rectangle in 0..1 of the screen.
  Rect viewport() const { return viewport_; }
  /// Bitmask of layers drawn (all by default).
  uint32_t cullingMask = 0xffffffffu;

  /// Screen size in pixels (the window, or --screen when headless).
  static Vec2 ScreenSize();
  float aspect() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 vp) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  /// The enabled camera tagged "MainCamera" (else the first enabled camera); null when none.
  static Camera* main();
  /// Changes whenever any camera is enabled or disabled (lets per-frame camera lists be kept).
  static uint64_t EnabledGeneration();
  static void Fields(FieldList<Camera>& f);

 private:
  float size_ = 5;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  float depth_ = -1;
  bool clear_ = true;
  Rect viewport_{0, 0, 1, 1};
};

}  // namespace zs
