// ManagerTakecare: the tree-care scene's manager. The chosen fruit's tree grows in three
// stages, then the child solves three problems in a row, each with its own tool; balloons fly
// between tasks, and at the end the activity is recorded as played and the end-of-activity
// group of the control layer is shown.
//
//   task         problem on screen                 tool (Part of this folder)
//   Sprinkler    sun, steam, dew drops             sprinkler held over the tree  (care_tools.h)
//   Umbrella     dark cloud, moving rain           umbrella held under the rain  (care_tools.h)
//   CatchInsect  six insects on the tree           the hand picks them off       (pests.h)
//   CatchBird    birds pecking the tree            the hand chases them off      (pests.h)
//   Atomizer     sickness marks                    atomizer sprayed on the tree  (care_tools.h)
//
// The first task of a run is the stored "IndexTakecare" (default CatchInsect); two more are
// drawn at random, all three distinct. Status: None (growing) -> Play (a task is open) -> End
// (between tasks and after the last) -> Play ...
//
// Content sets the scene references listed under "scene" below; every one may be missing
// (the step that needs it is skipped). Helpers of this folder report through Instan().
#pragma once

#include <string>
#include <vector>

#include "frame/enum_collection_fruit.h"
#include "frame/timer.h"
#include "platform/audio/source.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace zs {
class Camera;
}
class TreeControll;
class Insect;
class Bird;
class ItemCrossAndDewCtr;
class RainCtr;
class EffectBBManager;

#define ZS_TAKECARE_LIST(X) X(Sprinkler) X(Umbrella) X(CatchInsect) X(CatchBird) X(Atomizer)
#define ZS_TAKECARE_ANIM_FRUITS_LIST(X) X(Hot) X(Cold) X(Bug) X(Bird) X(Benh) X(Fun)
#define ZS_TAKECARE_STATUS_LIST(X) X(None) X(Play) X(End)

class ManagerTakecare : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;
  /// The tasks; the value also indexes p_ListTakecareof.
  ZS_ENUM_NESTED(Takecare, ZS_TAKECARE_LIST)
  /// Moods of the fruit icon; the name is part of the icon's animation name.
  ZS_ENUM_NESTED(AnimFruits, ZS_TAKECARE_ANIM_FRUITS_LIST)
  ZS_ENUM_NESTED(Status, ZS_TAKECARE_STATUS_LIST)

  /// Store key (int) of the task that opens the next run.
  static inline const std::string NameTestIndexTakecare = "IndexTakecare";
  static constexpr int kDefaultIndexTakecare = 2;
  static constexpr int kSumInsect = 6;
  /// Seconds: balloons fly this long; the next task opens, or the end group shows, after these.
  static constexpr float kBubbleFlight = 6, kWaitNextTask = 7, kWaitEndGroup = 5;
  /// Share of a music clip's length after which the next loop copy starts.
  static constexpr float kOpenLoopShare = 0.913f, kLoopShare = 0.954f;
  /// Seconds after the end of the bird task at which the birds still flying are hidden.
  static constexpr float kHideBirdsAfter = 6;

  // Clip names.
  static inline const std::string ClipFruitPrefix = "Fruit-";
  static inline const std::string ClipInitTree = "Get-Item-1";
  static inline const std::string ClipTreeGrows = "Boost-Feel-Good";
  static inline const std::string ClipRain = "Raining";
  static inline const std::string ClipWater = "Water-Spray-Short-2";
  static inline const std::string ClipThrow = "Throw";
  static inline const std::string ClipJump = "jump-01";
  static inline const std::string ClipWoodpeckerSquek = "Woodpecker-Squeak";
  static inline const std::string ClipWoodpeckerHappy = "Woodpecker-Happy-Short-1";
  static inline const std::string ClipWoodpeckerScare = "Woodpecker-Scare-High";
  static inline const std::string ClipFinal = "Magic-Chime";
  static inline const std::string ClipEndGame = "Victory-Trumpet";
  static inline const std::string ClipBubble1 = "Balloon-bang";
  static inline const std::string ClipBubble2 = "Gold-Leprechauns-3";
  // Child names looked up on the tree and on the tools.
  static inline const std::string NameBoxCheckComplete = "BoxCheckComplete";
  static inline const std::string NameCheck = "Check";

  /// The scene's manager (the first made keeps it; cleared when it is destroyed).
  static ManagerTakecare* Instan() { return s_Instan.get(); }
  /// Insects still to remove, birds still to chase off (shared with the pests).
  static inline int tp_SumInsecth = 0;
  static inline int tp_SumBird = 0;

  // ---- scene ----
  std::vector<zs::Ref<zs::GameObject>> p_ListTakecareof;
  zs::Ref<zs::GameObject> p_Sun, p_Vaporize;
  zs::Ref<zs::GameObject> p_WhiteCloud, p_DarkCloud, p_Phutoi;
  zs::Ref<zs::AudioSource> soundBgOpen, soundBgLoop_1, soundBGLoop_2;
  zs::Ref<zs::Transform> m_TargetTree;
  std::vector<zs::Ref<Insect>> m_ListInsect;
  std::vector<zs::Ref<Bird>> m_ListBird;
  zs::Ref<zs::GameObject> m_RoundWatermelon;
  std::vector<zs::Ref<ItemCrossAndDewCtr>> m_ListDews, m_ListCross;
  zs::Ref<RainCtr> m_RainCtr;
  zs::Ref<zs::Transform> m_TrPosInitItemTakecare;
  /// Idle seconds after a release before the hint hand shows again.
  float m_TimerActiveTutorial = 4;
  zs::Ref<EffectBBManager> m_EffectBBManager;

  // ---- run state ----
  Fruit_Name p_Fruit = Fruit_Name::Banana;
  Status m_Sta = Status::None;
  Takecare m_Takecare = Takecare::CatchInsect;
  /// Index of the current task: 0, 1, 2; 3 after the last.
  int m_Level = 0;
  /// The three task kinds of this run, in order.
  std::vector<int> m_listRD;
  zs::Ref<zs::GameObject> m_TreeObj;
  zs::Ref<TreeControll> m_treeCrl;
  zs::Ref<zs::GameObject> m_TakecareActive;
  std::vector<zs::Ref<zs::Transform>> m_ListPosInsectOrBird;
  /// Removals of drops or marks counted so far, and the number placed minus one.
  int m_IndexCheckCrossOrSprinkle = 0, m_CountCheckCrossOrSprinkle = 0;
  /// Removes every placed drop or mark (one handler per item).
  std::vector<zs::Action> m_ActionCompleteAllCrossAndDews;
  float m_TimerCheckTutorial = 0;
  bool m_IsCheckTutorial = false;
  Timer soundBgTimer;
  zs::Ref<zs::Camera> m_Camera;

  // ---- flow ----
  /// After the fruit's name is spoken: loads and grows the tree.
  void StartGameplay();
  zs::Routine TreeGrows();
  /// Waits `_Time` seconds, chooses the three tasks and opens the first.
  zs::Routine WaitForScene(float _Time);
  /// The three task kinds for a stored first kind (out of range: the default).
  static std::vector<int> ChooseTasks(int first);
  void OpenScene(Takecare _Kind);
  void ChangeAnimIconFruit(AnimFruits _Anim);
  void AddTakecare(Takecare _Kind);
  void ActiveCheckCompleteWait();
  void SetupDews();
  void LightCrooss();
  void ActiveInsect();
  void ActiveBird();
  void EndTakecare();
  void CheckCompleteAtomizerOrSprinkler();
  void MoveRainNext();
  /// Runs `_Callback` after `_Delay` seconds on this manager's routines.
  zs::RoutineHandle WaitCallAction(float _Delay, zs::Action _Callback);

  // ---- hints ----
  void ActiveTutorial();
  void DeActiveTutorial();
  void StartCheckTutorial();

  // ---- sounds ----
  void PlayFruitVoice();
  void PlayAudioInitTree();
  void PlayAudioTreeGrows();
  void PlayAudioRain();
  void StopAudioRain(float _Speed);
  void PlayAudiowaterTheTree();
  void StopAudiowaterTheTree();
  void PlayAudioThrow();
  void StopAudioThrow();
  void PlayAudioJump();
  void PlayAudioWoodpeckerSquek(float _TimerPlay, int _Count);
  void PlayAudioWoodpeckerHappy();
  void PlayAudioWoodpeckerScareHight();
  void PlayAudioFinal();
  void PlayAudioEndGame();
  void PlayAudioBubble();
  void StopAllSoundST();

  // ---- buttons of the scene ----
  void LoadSceneMenu();
  void LoadSceneSTB();
  void ResetScene();
  void NextTakecare();
  void BackTakecare();
  void LoadSun();
  void LoadRain();
  void LoadInsect();
  void LoadBird();
  void LoadAtomizer();
  void TestEndTakecare();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<ManagerTakecare>& f);

 private:
  static inline zs::Ref<ManagerTakecare> s_Instan;
  void SetBackground(int r, int g, int b);
  void UpdateMusic();
  void UpdateTutorial();
  void EndActivity();
  /// Stores the first task of the next run, then reloads the scene.
  void LoadTask(Takecare _Kind);
  void PlaceCrossOrDews(const std::vector<zs::Ref<ItemCrossAndDewCtr>>& list);
  void DragHintToTree();
  void UmbrellaHint();
  zs::Vec3 ToolPosition() const;
};

ZS_ENUM_TRAITS(ManagerTakecare::Takecare, ZS_TAKECARE_LIST)
ZS_ENUM_TRAITS(ManagerTakecare::AnimFruits, ZS_TAKECARE_ANIM_FRUITS_LIST)
ZS_ENUM_TRAITS(ManagerTakecare::Status, ZS_TAKECARE_STATUS_LIST)
