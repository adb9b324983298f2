// The in-game control layer shared by every scene, and two small menu-screen components.
//
// UIControllFruits sits on the root "UI_Controll" of the layer (template "UI_Controll"): a
// canvas with a home, a skip and a reset button and the end-of-activity group. The first layer
// made persists across scene loads; a later copy destroys itself at creation. Each scene's
// manager hides every control when it starts, then shows the home button with its own action.
//
// The home button needs two taps: the first arms it (armed picture, "home 1") for 3 seconds;
// a tap while armed plays "home 2" and runs the scene's home action.
//
// Content sets: m_BtnSkip, m_BtnHome, m_BtnReset, m_BtnGroupGL, m_SpriteBtnHomeActive; the home
// button's Image carries the normal picture.
#pragma once

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"

namespace zs {
class Canvas;
class Image;
}  // namespace zs

class UIControllFruits : public zs::Component {
 public:
  /// Name of the layer's root object (and of its template).
  static inline const std::string ObjectName = "UI_Controll";
  // Clips: the home button's two taps (sound service) and the button sound (persistent bank).
  static inline const std::string ClipHomeArm = "home 1";
  static inline const std::string ClipHomeGo = "home 2";
  static inline const std::string ClipBtn = "Bonus-Item";
  /// Seconds the home button stays armed after a first tap.
  static constexpr float kHomeArmSeconds = 3.f;

  static inline zs::Ref<UIControllFruits> m_Instance;
  /// The registered layer; else the scene object "UI_Controll"; else a template from the data
  /// hub. Null when none exists (callers then skip their UI set-up).
  static UIControllFruits* Instance();

  /// What the skip, home and reset buttons do (set by the scene manager; replaced on each set).
  zs::Action p_OnSkip, p_OnHome, p_OnReset;

  zs::Ref<zs::GameObject> m_BtnSkip, m_BtnHome, m_BtnReset;
  /// The end-of-activity group (the activity-choice panel).
  zs::Ref<zs::GameObject> m_BtnGroupGL;
  /// The home button's armed picture, shown after the first tap.
  zs::SpritePtr m_SpriteBtnHomeActive;
  /// The home button's normal picture, taken from its image at creation.
  zs::SpritePtr m_SpriteBtnHomeClick;
  zs::Ref<zs::Image> m_ImageBtnHome;
  /// True while the home button is armed.
  bool m_IsWaitActiveBtnHome = false;
  zs::Ref<zs::Canvas> m_Canvas;

  void ActiveHome(zs::Action _OnHome);
  void ActiveSkip(zs::Action _OnSkip);
  void ActiveReset(zs::Action _OnReset);
  /// Shows the end-of-activity group, then silences the persistent bank's pooled sounds.
  void ActiveGroupBtnGL();
  void DeActiveBtnHome();
  void DeActiveBtnSkip();
  void DeActiveBtnReset();
  void DeActiveGroupBtnGL();
  /// Hides all four controls and points the canvas at the scene's main camera.
  void DeActiveAllBtn();
  void ResetCanvasCamera();

  /// Two-tap home (see the header comment).
  void ClickBtnHome();
  void ClickBtnSkip();
  void ClickBtnReset();
  /// "Bonus-Item" once through the persistent bank.
  void PlayAudioBtn();
  void ChaneImageBtnHome(zs::SpritePtr _SpriteBnt);
  /// Runs `callback` after `delay` seconds (a routine on the layer).
  zs::RoutineHandle WaitCallAction(float delay, zs::Action callback);
  /// Drops the pictures, clears the instance and destroys the layer, then the assets that
  /// nothing references any more (the layer's once it is freed at the end of the frame).
  void FreeMemory();

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<UIControllFruits>& f);

 private:
  static void Show(zs::GameObject* go, bool on);
};

/// A caption that pops in (0.7 s), settles (0.3 s), waits m_TimerHide and shrinks away (0.7 s),
/// then deactivates itself.
class TextControll : public zs::Component {
 public:
  /// Seconds the caption rests at its size before shrinking (set in the scene).
  float m_TimerHide = 0.5f;
  /// Local scale recorded when first run.
  zs::Vec3 m_Size{1, 1, 1};

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<TextControll>& f);
};

/// Marks storyboard content; no behaviour of its own.
class HideHomeBtnSTB : public zs::Component {
 public:
  bool WantsUpdate() const override { return false; }
};
