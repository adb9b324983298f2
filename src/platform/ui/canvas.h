// Canvases: the roots of UI trees. A canvas lays its RectTransform out over the screen and
// draws every Graphic below it, in hierarchy order (later siblings on top).
//
// Render modes:
//   ScreenSpaceCamera  the canvas sits on the plane of `worldCamera` and fills its view: canvas
//                      units map to world units of that camera (one canvas unit is
//                      scaleFactor screen pixels); drawn in world space. Without a camera it
//                      behaves as an overlay.
//   ScreenSpaceOverlay the canvas is in screen pixels and drawn after every camera.
//   WorldSpace         the RectTransform is left as it is and drawn in world space.
// The canvas size follows the screen (WorldConfig screenWidth/Height, pixels) divided by the
// scale factor of a CanvasScaler on the same object (1 without one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw.h"
#include "platform/tween/tween.h"

namespace zs {

class Camera;
class Graphic;

namespace ui_enums {
#define ZS_UI_RENDER_MODE(X) X(ScreenSpaceOverlay) X(ScreenSpaceCamera) X(WorldSpace)
ZS_ENUM_NESTED(RenderMode, ZS_UI_RENDER_MODE)
#define ZS_UI_SCALE_MODE(X) X(ConstantPixelSize) X(ScaleWithScreenSize)
ZS_ENUM_NESTED(ScaleMode, ZS_UI_SCALE_MODE)
}  // namespace ui_enums
using RenderMode = ui_enums::RenderMode;
using ScaleMode = ui_enums::ScaleMode;

/// Scale factor of a canvas from the screen size: content is authored at a reference
/// resolution and scaled by the screen's width, height or a mix of both (log-space blend).
class CanvasScaler : public Component {
 public:
  bool WantsUpdate() const override { return false; }
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// Authoring resolution in canvas units.
  Vec2 referenceResolution{1024, 768};
  /// 0: follow the width, 1: follow the height, between: blend.
  float matchWidthOrHeight = 0;
  /// Used by ConstantPixelSize.
  float scaleFactor = 1;

  /// Screen pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  static void Fields(FieldList<CanvasScaler>& f);
};

class Canvas : public Component {
 public:
  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  RenderMode renderMode() const { return mode_; }
  void renderMode(RenderMode m) {
    mode_ = m;
    Refresh();
  }
  /// The camera a ScreenSpaceCamera canvas sits in front of (re-pointable at any time).
  Camera* worldCamera() const;
  void worldCamera(Camera* c) {
    camera_ = c;
    Refresh();
  }
  /// Distance in front of the camera along z, world units.
  float planeDistance() const { return planeDistance_; }
  void planeDistance(float d) {
    planeDistance_ = d;
    Refresh();
  }
  const std::string& sortingLayerName() const { return sortingLayer_; }
  void sortingLayerName(const std::string& n) { sortingLayer_ = n; }
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int o) { sortingOrder_ = o; }
  /// Nested canvases use their parent's sorting unless this is set.
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool on) { overrideSorting_ = on; }

  /// Screen pixels per canvas unit (the CanvasScaler's factor; 1 without one).
  float scaleFactor() const;
  /// True when no enabled canvas is above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  /// Camera used to map screen points: worldCamera in ScreenSpaceCamera and WorldSpace (main
  /// camera when unset in WorldSpace); null for overlays.
  Camera* EventCamera() const;
  /// Draw space of this canvas' geometry.
  DrawSpace space() const;
  /// Sort key of this canvas (the nearest canvas with its own sorting decides). Among canvases
  /// of equal sorting the root canvas nearer the camera draws on top, as presses rank them.
  DrawKey Key() const;
  /// World z of the plane this canvas' root draws on (0 for overlays), world units.
  float planeZ() const;
  /// (layer order, sorting order) of the canvas that decides this one's sorting.
  std::pair<int, int> SortRank() const;

  /// Lays the root RectTransform out over the screen and camera. Called every frame before
  /// input and before drawing; call it after moving a camera to read fresh UI positions.
  void Refresh();
  /// Screen pixels -> the canvas plane (world units, or pixels for overlays). False when the
  /// canvas cannot map points (no camera in world space).
  bool ScreenToWorld(Vec2 screen, Vec3& out) const;
  /// A point of this canvas' tree (world units, or pixels for overlays) -> screen pixels.
  Vec2 WorldToScreen(Vec3 world) const;
  /// Submits this canvas' graphics (root canvases only).
  void Submit(DrawList& list);

  /// Enabled canvases in the current world, in enable order.
  static std::vector<Canvas*> All();

  static void Fields(FieldList<Canvas>& f);

 private:
  void Walk(Transform* t, float alpha, const DrawKey& key, DrawList& list);
  RenderMode mode_ = RenderMode::ScreenSpaceCamera;
  Ref<Camera> camera_;
  float planeDistance_ = 100;
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

/// Fades and gates a subtree: alpha multiplies every Graphic below; interactable and
/// blocksRaycasts combine down nested groups (until a group that ignores its parents).
class CanvasGroup : public Component, public ColorTarget {
 public:
  bool WantsUpdate() const override { return false; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Alpha of everything under `go` (product of the enabled groups from `go` up).
  static float AlphaOf(const GameObject* go);
  /// False when an enabled group on `go` or above is not interactable.
  static bool InteractableOf(const GameObject* go);
  /// False when an enabled group on `go` or above does not block raycasts.
  static bool BlocksRaycastsOf(const GameObject* go);

  // Fade tweens drive the alpha (white with the group's alpha; only alpha is written).
  Color GetColor() const override { return {1, 1, 1, alpha}; }
  void SetColor(Color c) override { alpha = c.a; }
  static void Fields(FieldList<CanvasGroup>& f);
};

/// Keeps canvases laid out, draws them and answers UI raycasts. Made on first use.
class UIRaycaster;
class UISystem : public System {
 public:
  UISystem();
  ~UISystem() override;
  /// The current world's system, installed (raycaster and drawing) on first use.
  static UISystem* Get();
  /// Joins the input system (raycaster) and the render system (drawing); once.
  void Install();
  int Order() const override { return -1000; }  // before input dispatch reads UI positions
  void PreUpdate() override;
  void LateUpdate() override;
  /// Lays out every canvas (done each frame; call after a screen-size change for fresh values).
  void RefreshAll();

 private:
  std::shared_ptr<UIRaycaster> raycaster_;
  bool installed_ = false;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::ui_enums::RenderMode, ZS_UI_RENDER_MODE)
ZS_ENUM_TRAITS(zs::ui_enums::ScaleMode, ZS_UI_SCALE_MODE)
