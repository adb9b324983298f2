// Scene transitions: one persistent overlay that covers the old scene, runs a callback (the
// scene load) while covered, and uncovers the new scene when its manager asks.
//
//   CSceneTransitionManager::LoadSceneWithTransition("Zestrels_Menu");  // a scene change
//   // in the next scene's manager, when first run:
//   CSceneTransitionManager::Instance()->CloseAllTransitions(0);
//
// A scene change carries the scene's name, so it does not depend on its requester's life
// (DeloyTransition with a callback does: a callback whose owner died during the cover is
// dropped, with a warning, and the screen uncovers).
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
// Never stuck behind the cover: a scene load that fails (reported by the world) uncovers the
// screen and gives input back; with no scene left the game goes to "Zestrels_Menu", then to
// "Zestrels_Intro" (each tried once). A transition the template cannot play (no controller of
// the type, no "Layers" with an Animator, no Expand or Close state) is reported once and the
// request runs at once, input left on. A missing template gives no service: scene changes
// then load directly.
//
// Every state a controller plays is traced: {"ev":"transition","type":T,"state":S}; so are
// switches of user input {"ev":"user_input","on":B}, requests run without a transition
// {"ev":"transition_skipped","type":T} and fallbacks {"ev":"scene_fallback","from":F,"name":N}.
#pragma once

#include <string>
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

/// Object and slot names of the template layout above, as the code looks them up.
namespace TransitionLayout {
inline constexpr const char* Layers = "Layers";
inline constexpr const char* LoadingState = "LoadingState";
inline constexpr const char* Threats = "Threats";
inline constexpr const char* ThreatController = "Controller";
inline constexpr const char* ThreatPath = "Path";
inline constexpr const char* MainChar = "MainChar";
inline constexpr const char* Marlowin = "Marlowin";
/// The slot of the boat's wave that takes the transition colour.
inline constexpr const char* WaveSlot = "Loading_Quelo/Effect_Nuoc2";
}  // namespace TransitionLayout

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
  /// Why this controller cannot play its transition ("" when it can): checked when the
  /// template is built.
  std::string CannotPlayReason() const;
  bool CanPlay() const { return CannotPlayReason().empty(); }
  /// True from Expand (or Loop) until Close: the screen is covered or being covered.
  bool IsCovering() const { return m_IsCovering; }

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
  bool m_IsCovering = false;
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
  /// The scene-change request: ignored while a transition runs; otherwise user input goes off
  /// at once and `action` runs once the screen is covered. A type the template cannot play
  /// runs `action` at once instead.
  void DeloyTransition(zs::Action action, SceneTransitionType transitionType);
  /// The same request for a scene load that carries the scene's name: once covered, the
  /// service itself loads `sceneName`, whatever became of the requester.
  void DeloyTransitionToScene(const std::string& sceneName, SceneTransitionType transitionType);
  /// What scene changes call: through the service when there is one, else a direct load.
  static void LoadSceneWithTransition(const std::string& sceneName,
                                      SceneTransitionType transitionType = SceneTransitionType::Fade);
  /// A scene load failed (the world reported it): uncovers the screen and switches input
  /// back on, unless a request is still covering (its own outcome decides).
  void RecoverFromFailedLoad();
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

  /// Switches the UI event system, tracing each change.
  static void SetUserInput(bool on);

 private:
  void Init();
  /// Accepts or drops a request; `sceneName` or `action` is what runs once covered.
  void Request(zs::Action action, std::string sceneName, SceneTransitionType type);
  /// Plays Close on the current controller when it is covering, and switches input on.
  void Uncover();
  /// The end of the opening second: the windscreen lifts, and a cover requested meanwhile is kept.
  void EndOpening();
  /// The template file in log lines.
  std::string TemplateName() const;
  void InitLoadingState();
  void SetCharVisible(bool visible);
  void SetWaveColor(zs::Color c);
  /// First controller of the type; null when the template has none.
  CSceneTransitionController* Find(SceneTransitionType type) const;

  std::string m_TemplatePath;                        // resource path this service was built from ("" when unknown)
  std::string m_PendingScene;                        // the scene a request loads once covered
  bool m_HasRequest = false;                         // an accepted request awaits its covered screen
  std::vector<SceneTransitionType> m_ReportedTypes;  // unplayable types already logged
};

ZS_ENUM_TRAITS(CSceneTransitionController::TransitionAnim, ZS_TRANSITION_ANIM_LIST)
