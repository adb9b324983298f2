// The baking activity ("Zestrels_MNG_Baking"): the child fills a pie crust with pieces of the
// fruit, taps the pie so its top crust fades on, opens the oven door with a downward swipe,
// closes it with an upward one and watches the oven bake; the grown pie and a voice end it.
//
//   BakingManager     the scene's controller and state machine (this file)
//   BakingFruitCtr    on the per-fruit pie template: the pieces and the crust (baking_parts.h)
//   MachineBakingCtr  the oven, a skeleton driven through SpineControll (baking_parts.h)
//   CheckDragCtr      the ordered swipe check over the oven door (baking_parts.h)
//
// Only Apple and Banana bake: every other fruit gets the Apple pie and the Apple oven skin.
//
// Content sets: m_MachineCtr, m_ListTransPosCam (at least 1 stop for the close-up, 3 for the
// oven), m_PosZoomCamFinal, m_BGFinish, the hint points and m_TimerActiveTutorial.
#pragma once

#include <string>
#include <vector>

#include "frame/data_ctr.h"
#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace zs {
class Camera;
}
class BakingFruitCtr;
class MachineBakingCtr;

// clang-format off
#define ZS_BAKING_STATUS_LIST(X) \
  X(None)                        \
  X(WaitClickGetFruit)           \
  X(EndGetFruit)                 \
  X(WaitClickCake)               \
  X(WaitOpenMachine)             \
  X(WaitCloseMachine)            \
  X(RunMachine)                  \
  X(WaitOpenMachineEnd)
// clang-format on

class BakingManager : public zs::Component {
 public:
  /// The activity's state. Only None to WaitOpenMachine are ever entered.
  ZS_ENUM_NESTED(Status, ZS_BAKING_STATUS_LIST)
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  // Clips (all through the scene's bank except the voice).
  static inline const std::string ClipTake = "Take";
  static inline const std::string ClipCombo = "Combo-";  ///< followed by 1 to 10
  static inline const std::string ClipGoodJob = "Good-Job-B";
  static inline const std::string ClipCrust = "Boost-Positive";
  static inline const std::string ClipHeaven = "heaven";
  static inline const std::string ClipAppear = "Appear-3";
  static inline const std::string ClipVoice = "Voice-Pie";
  static constexpr int kComboCount = 10;
  /// Seconds from the final step to the move to the storyboard.
  static constexpr float kFinishSeconds = 5.f;
  /// Seconds of the top crust's fade to white.
  static constexpr float kCrustSeconds = 1.5f;
  /// Seconds of the camera's move from stop [1] to stop [2].
  static constexpr float kMoveToMachineSeconds = 1.f;

  /// The scene's manager (set at creation when none is set, cleared when destroyed).
  static inline zs::Ref<BakingManager> ST_Instance;

  Status p_Status = Status::None;
  zs::Ref<zs::GameObject> m_BakingFruit;
  zs::Ref<MachineBakingCtr> m_MachineCtr;
  /// [0] the pie close-up, [1] and [2] the two points of the move to the oven.
  std::vector<zs::Ref<zs::Transform>> m_ListTransPosCam;
  zs::Ref<zs::Transform> m_PosZoomCamFinal;
  zs::Ref<zs::GameObject> m_BGFinish;
  /// Camera size of the pie close-up.
  float m_ValueZoomCameCake = 430;
  PointStartEnd m_PosPointTutorialDragMachineOpen;
  PointStartEnd m_PosPointTutorialDragMachineClose;
  zs::Ref<zs::Transform> m_PosTutorialClickCake;
  /// One drag hint per piece, built from the pie's pieces at scene start.
  std::vector<PointStartEnd> m_ListPointTutorialDragFruit;
  /// Idle seconds after which the drag hint comes back.
  float m_TimerActiveTutorial = 5;
  float m_TimerCheckTutorial = 0;
  bool m_IsCheckTutorial = false;
  bool m_IsCheckTutorialDragFruits = false;
  zs::Ref<BakingFruitCtr> m_BakingFruitCtr;
  zs::Ref<zs::Camera> m_MainCam;
  /// Number of the next "Combo-" sound.
  int m_IndexSoundCombo = 1;

  // ---- called by the activity's own components ----
  void PlayAudioTake();
  /// The pie was pressed: in WaitClickCake, enters None, runs `_Action` (the crust fade) and
  /// plays the crust sound; otherwise nothing.
  void ClickBaking(zs::Action _Action);
  /// A piece has landed: after the last one, all pieces are placed; else back to waiting.
  void EndGetFruit();
  /// The camera reached the oven: WaitOpenMachine, the door armed for a downward swipe.
  void InitMachine();
  /// "Combo-1" to "Combo-10", then silence.
  void PlayAudioCombo();
  /// The door was swiped down: the oven opens.
  void OpenMachine();
  /// The door was swiped up: the oven closes, bakes and shows the pie.
  void CloseMachine();
  /// The oven is open: the door armed for an upward swipe.
  void WaitCloseMachine();
  /// The finished pie: zoom, voice, fanfare and the move to the storyboard.
  void FinalMachine();
  /// The crust has faded on: the camera moves to the oven (needs 3 camera stops).
  void MoveToMachine();

  // ---- for buttons ----
  void ResetScene();
  /// Stores the other baking fruit (Apple becomes Banana, any other fruit Apple), then resets.
  void ChangeFruits();
  void LoadMenuCooking();
  void LoadMenu();
  void AddUIChooseGL();
  void WaitClickCake();
  void StartCheckActiveTutorialDragFruits();
  void StopCheckActiveTutorialDragFruits();
  zs::RoutineHandle WaitCallAction(float _Timer, zs::Action _Action);
  /// Fade, then load `sceneName` (dropped while a transition runs).
  void LoadScene(const std::string& sceneName);

  // ---- tutorial ----
  /// The hand glides from the first piece still on the plate to its place.
  void ActiveTutorialDragFruit();
  void DeActiveTutorial();

  /// The fruit whose pie and oven skin are used for `fruit`.
  static Fruit_Name BakingFruitFor(Fruit_Name fruit);
  /// The fruit ChangeFruits stores after `fruit`.
  static Fruit_Name OtherBakingFruit(Fruit_Name fruit);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<BakingManager>& f);

 private:
  void OnTemplate(const std::shared_ptr<zs::Prefab>& tpl);
  void AllPiecesPlaced();
  void PlayAudio(const std::string& clip);
};

ZS_ENUM_TRAITS(BakingManager::Status, ZS_BAKING_STATUS_LIST)
