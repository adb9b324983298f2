// Scene transitions: one persistent overlay that covers the old scene, runs a callback (the
// scene load) while covered, and uncovers the new scene when its manager asks.
//
//   CSceneTransitionManager::Instance()->DeloyTransition(
//       Bind(this, [] { Utilities::LoadSceneByName("Zestrels_Menu"); }),
//       ENumCollection::SceneTransitionType::Fade);
//   // in the next scene's manager, when first run:
//   CSceneTransitionManager::Instance()->CloseAllTransitions(0);
//
// The overlay is the template named by the configuration's
// SCREEN_TRANSITION_PREFAB_RESOURCE_PATH. Layout (names exact):
//   root                      CSceneTransitionManager
//     <type>                  CSceneTransitionController (or CSceneTransitionFlash), one per type
//       Layers                Animator with states Idle, Expand, Loop, Close; CSceneTransitionEvent
//     LoadingState
//       Threats/<threat>      children "Controller" (CLoadingThreatController) and "Path" (UILineRenderer)
//       MainChar              CLoadingCharController, child "Marlowin" (SkeletonGraphic)
// Animation contract: Expand fires OnCompleteTransition once when the screen is covered; Loop
// keeps it covered; Close uncovers it and leaves input switched on.
//
// Every state a controller plays is traced: {"ev":"transition","type":T,"state":S}.
#pragma once

#include <vector>

#include "frame/boot/enum_collection.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"

class CSceneTransitionManager;
class CLoadingThreatController;
class CLoadingCharController;

#define ZS_TRANSITION_ANIM_LIST(X) X(Idle) X(Expand) X(Loop) X(Close)

/// Plays one transition type through the animator on its child "Layers".
class CSceneTransitionController : public zs::Component {
 public:
  /// Animator state names; Idle is never played by code.
  ZS_ENUM_NESTED(TransitionAnim, ZS_TRANSITION_ANIM_LIST)

  /// Set in the template.
  ENumCollection::SceneTransitionType m_TransitionType = ENumCollection::SceneTransitionType::Fade;
  ENumCollection::SceneTransitionType TransitionType() const { return m_TransitionType; }

  /// Binds to the service and takes the animator of the child "Layers" (once).
  void Init();
  void PlayExpandTransition() { Play(TransitionAnim::Expand); }
  void PlayLoopTransition() { Play(TransitionAnim::Loop); }
  void PlayCloseTransition() { Play(TransitionAnim::Close); }

  zs::Animator* animator() const { return m_TransitionAnimator.get(); }

  void Awake() override { OnCreate(); }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CSceneTransitionController>& f);

 protected:
  /// The at-creation step; subclasses find their parts here.
  virtual void OnCreate() {}
  zs::Ref<CSceneTransitionManager> m_TransitionManager;
  zs::Ref<zs::Animator> m_TransitionAnimator;

 private:
  void Play(TransitionAnim anim);
};

/// The flash transition: five circle images take the transition colour.
class CSceneTransitionFlash : public CSceneTransitionController {
 public:
  zs::Ref<zs::Image> m_CircleFollowerImg;
  zs::Ref<zs::Image> m_CircleFollowerFadeImg;
  zs::Ref<zs::Image> m_CircleStartImg;
  zs::Ref<zs::Image> m_CircleFadeImg;
  zs::Ref<zs::Image> m_FullCircleImg;

  /// Colours all five; nothing unless the service and all five images are there.
  void SetTransitionColor(zs::Color color);
  static void Fields(zs::FieldList<CSceneTransitionFlash>& f);

 protected:
  void OnCreate() override;
};

/// Receives the transition animations' events (on the animated "Layers" object).
class CSceneTransitionEvent : public zs::Component {
 public:
  bool WantsUpdate() const override { return false; }
  void OnCompleteTransition();
  void OnDisableUserInput();
  void OnEnableUserInput();
  void OnShowThreat();
  void OnHideThreat();
  void OnShowCharAnim();
  void OnHideCharAnim();
  void RandomFlashTransitionColor();
};

class CSceneTransitionManager : public zs::Component {
 public:
  using SceneTransitionType = ENumCollection::SceneTransitionType;

  static inline zs::Ref<CSceneTransitionManager> m_Instance;

  /// The live service; on first access loads and instantiates the configured template. Null
  /// when the template path is not configured or names nothing.
  static CSceneTransitionManager* Instance();

  // ---- state ----
  std::vector<zs::Ref<CSceneTransitionController>> m_TransitionControllerList;
  zs::Ref<CSceneTransitionController> m_CurTransitionController;
  zs::Ref<zs::GameObject> m_ThreatsGO;
  std::vector<zs::Ref<CLoadingThreatController>> m_ThreatControllerList;
  zs::Ref<zs::SkeletonGraphic> m_MarlowinSkeGraphic;
  /// Index of the wave slot in the character's skeleton; -1 while unknown.
  int m_MarlowinWaveSlot = -1;
  zs::Ref<CLoadingCharController> m_MarlowinController;
  zs::Action m_OnTransitionComplete;
  zs::Color m_MainTransitionColor = zs::Color::Clear();
  bool m_EnterMenuFirst = false;
  int m_ThreatIndex = 0;
  bool m_IsTransiting = false;
  /// Set in the template: the colours a flash transition picks from.
  std::vector<zs::Color> m_TransitionColorArr;

  /// The wave slot, or null when unknown or the character has no skeleton.
  zs::Slot* MarlowinWaveSlot() const;

  // ---- operations ----
  /// The scene-change request: ignored while a transition runs; otherwise `action` runs once
  /// the screen is covered.
  void DeloyTransition(zs::Action action, SceneTransitionType transitionType);
  /// Uncovers the screen `delay` seconds from now (refused during the opening transition).
  void CloseAllTransitions(float delay);
  void PlaySceneTranstion(SceneTransitionType type);
  void LoopSceneTransition(SceneTransitionType type);
  void CloseSceneTransition(SceneTransitionType type);
  /// Clears the running flag, then runs the stored action if any.
  void TriggerTransitionComplete();
  void ShowThreat();
  void HideThreat();
  void ShowChar();
  void HideChar();
  void RandomFlashTransitionColor();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CSceneTransitionManager>& f);

 private:
  void Init();
  void InitLoadingState();
  void SetCharVisible(bool visible);
  void SetWaveColor(zs::Color c);
  /// First controller of the type; null when the template has none.
  CSceneTransitionController* Find(SceneTransitionType type) const;
};

ZS_ENUM_TRAITS(CSceneTransitionController::TransitionAnim, ZS_TRANSITION_ANIM_LIST)
