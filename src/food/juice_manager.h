// MakeJuiceManager: the juice activity ("Zestrels_MNG_Juice"). The child drags the fruit plate
// into the first machine (the fruit drops in and is prepared), taps the blender, then drags the
// jug to the glass that hopped into place; the juice is poured, the decorated drink appears,
// the camera glides to it while a voice names it, and the fruit's storyboard follows.
//
// No state enumeration: the activity advances through trigger contacts, one press and
// animation completions: plate in -> AddFruit -> Fruit with the blender shown -> blender
// pressed -> MayQuay (first machine hidden 2 s later) -> glass set-up -> jug to glass ->
// Pouring -> finished drink; the storyboard 11 s after the pour starts.
//
// Scene content sets the reference fields; missing ones skip their step silently.
#pragma once

#include <string>

#include "food/dish_manager.h"
#include "platform/core/callback.h"
#include "platform/core/ref.h"

class JuiceMachineCtr;
class JuiceMachineCtr2;
class GlassCtr;
class MakeJuiceDecorCtr;
class PlateCtr;

class MakeJuiceManager : public DishManager {
 public:
  MakeJuiceManager() : DishManager(SceneSelf) {}

  static inline zs::Ref<MakeJuiceManager> ST_Instance;

  // Scenes, clips, bone names.
  static inline const std::string SceneSelf = "Zestrels_MNG_Juice";
  static inline const std::string ClipAward = "Award";
  static inline const std::string ClipVoice = "Voice-Juice";
  static inline const std::string BoneCup = "Cup";
  static inline const std::string BoneMachine = "Machine";
  static inline const std::string BoneGlass = "Ly_Sau";
  /// The fruit that LoadNext and LoadBack step over.
  static inline const std::string FruitSkipped = "Banana";

  // Timings (seconds) and distances (world units).
  static constexpr float kHideMachine1Delay = 2.f;
  static constexpr float kMoveMachineSeconds = 1.f;
  static constexpr float kGlassJumpHeight = 300.f;
  static constexpr float kGlassJumpSeconds = 1.f;
  static constexpr float kZoomBlenderSpeed = 1.f;
  static constexpr float kFinalDelay = 6.f;
  static constexpr float kMoveCamEndSpeed = 2.f;
  static constexpr float kLeaveAfterMove = 5.f;

  // ---- set in the scene ----
  zs::Ref<zs::GameObject> m_JuiceMachine1, m_JuiceMachine2;
  zs::Ref<zs::GameObject> m_JuicePouring;
  zs::Ref<PlateCtr> m_PlateCtr;
  zs::Ref<zs::GameObject> m_JuiceDecor;
  zs::Ref<zs::GameObject> m_BGFinish;
  zs::Ref<zs::Transform> m_TransPosMove;
  zs::Ref<zs::Transform> m_TransPosCamera;
  zs::Ref<zs::Transform> m_TransPosCameraEnd;
  /// Camera sizes at scene start and when the blender appears.
  float m_ValueZoomCam1 = 620;
  float m_ValueZoomCam2 = 510;
  // m_ListPointTutorialDarg (drag hints): [0] plate to the first machine, [1] jug to the glass.
  zs::Ref<zs::Transform> m_TransPosClick;
  /// Scale of the final background on screens of the Ipad class / of the other classes.
  zs::Vec2 m_SizeBGFnIpad{1, 1}, m_SizeBGFnNotIpad{1, 1};

  // ---- looked up when the glass is set up ----
  zs::Ref<zs::Transform> m_transCupTarget1, m_transMachineTarget;
  zs::Ref<zs::Transform> m_transCupTarget2, m_transGlassTarget;

  // ---- found at creation ----
  zs::Ref<JuiceMachineCtr> m_JuiceMachineCtr;
  zs::Ref<JuiceMachineCtr2> m_JuiceMachineCtr2;
  zs::Ref<GlassCtr> m_GlassCtr;
  zs::Ref<MakeJuiceDecorCtr> m_MakeJuiceDecorCtr;

  // ---- steps ----
  /// The fruit is prepared: the blender shows, the camera frames it, the hand taps it.
  void SetUpMachine();
  /// Hides the first machine after `_Timer` seconds.
  void DeActiveAddFruits(float _Timer);
  /// The glass hops in and the blender's jug becomes the pouring jug.
  void SetupPourIntoGlass();
  /// Pouring ended: the glass goes, the finished drink shows.
  void EndJuicePouring();
  /// The final countdown, started with the pour.
  void ActiveFinalGame();
  void EndGame();
  void ActiveTutorialClick();
  void MoveAndZoomCam(zs::Transform* _Target, float _Size, float _Speed);
  /// Camera glide to `_Target`; the voice names the drink on arrival.
  void MoveCam(zs::Transform* _Target, float _Speed);
  void SetSizeCam(float _Size);
  void SetSizeBGFinsh(zs::Vec2 _Size);
  /// "Award" and "Appear-3".
  void PlayAudioFinal();

  // ---- scene changes (fades; the rest are DishManager's) ----
  void LoadNext();
  void LoadBack();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MakeJuiceManager>& f);

 private:
  /// One step to the neighbouring fruit, a second one when it lands on FruitSkipped.
  void StepFruit(bool next);
};
