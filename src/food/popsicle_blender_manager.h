// PopsicleBlenderManager: the popsicle activity ("Zestrels_MNG_Popsicle"). The child drags the
// fruit plate and then the milk into the blender, presses its start button, drags the jug to
// the mould tray, opens the fridge, puts the tray in, closes it, waits for the thermometer and
// the frost, opens it again, and the finished popsicle grows while a voice names it; then the
// fruit's storyboard follows.
//
// The step order lives in the components' own states (the blender's colliders, the tray's and
// the fridge's Status): each step switches on only the input of the next one, so the order
// plate -> milk -> start -> jug -> fridge open -> tray in -> fridge closed -> fridge open -> end
// cannot be broken. Every sound but the voice and "Idea2" goes through the scene's bank as a
// plain one-shot pooled play.
//
// Scene content sets every reference field below; missing ones skip their step silently.
#pragma once

#include <string>
#include <vector>

#include "food/dish_manager.h"
#include "frame/enum_collection_fruit.h"
#include "platform/core/callback.h"
#include "platform/core/enum.h"
#include "platform/core/ref.h"

class PopsicleBlenderCtr;
class ShelfPopsicleCtr;
class RefrigeratorCtr;

#define ZS_POPSICLE_STATUS_LIST(X) \
  X(AddFruits) X(AddMilk) X(PopsicleBlender) X(JuicePouring) X(Refrigerator) X(FinalGame) X(EndGame)
#define ZS_POPSICLE_SKIN_LIST(X) \
  X(Apple) X(Banana) X(Cherries) X(Grape) X(Mango) X(Orange) X(Pineapple) X(Strawberry) X(Watermelon)

class PopsicleBlenderManager : public DishManager {
 public:
  PopsicleBlenderManager() : DishManager(SceneSelf) {}

  /// Declared stages; no step stores them (progress lives in the components' states).
  ZS_ENUM_NESTED(Status, ZS_POPSICLE_STATUS_LIST)
  /// The fruits in Fruit_Name order; the activity uses the fruit's name directly.
  ZS_ENUM_NESTED(Skin, ZS_POPSICLE_SKIN_LIST)

  static inline zs::Ref<PopsicleBlenderManager> ST_Instance;

  // Scenes and clips.
  static inline const std::string SceneSelf = "Zestrels_MNG_Popsicle";
  static inline const std::string ClipIdea = "Idea2";
  static inline const std::string ClipHeaven = "heaven";
  static inline const std::string ClipVoice = "Voice-Popsicle";

  /// Seconds from the popsicle's growth to the finish background, and from there to the fade.
  static constexpr float kFinishBgDelay = 0.3f;
  static constexpr float kFinishLeaveDelay = 8.f;
  /// The finished popsicle's scale at the end, and the seconds it takes to grow there.
  static constexpr float kDecorScale = 2.4f;
  static constexpr float kDecorGrowSeconds = 0.7f;
  /// Sorting order of the finished popsicle (over the fridge).
  static constexpr int kDecorSortingOrder = 10;

  Status p_Status = Status::AddFruits;
  /// Not used.
  EnumCollectionFruit::Fruit_Name m_NameFruit = EnumCollectionFruit::Fruit_Name::Apple;

  // ---- set in the scene ----
  zs::Ref<zs::GameObject> m_Popsicle_Blender;
  zs::Ref<zs::GameObject> m_Milk;
  /// The jug's drag handle, named "Machine".
  zs::Ref<zs::GameObject> m_MachineTarget;
  zs::Ref<ShelfPopsicleCtr> m_ShelfPopsicleCtr;
  zs::Ref<RefrigeratorCtr> m_RefrigeratorCtr;
  /// Camera stops: [0] blender close-up, [1] fridge, [2] finished popsicle.
  std::vector<zs::Ref<zs::Transform>> m_ListTransPosCamera;
  /// Where the tray goes inside the fridge.
  zs::Ref<zs::Transform> m_TransPosActiveRefri;
  // m_ListPointTutorialDarg (drag hints): [0] plate to blender, [1] milk to blender, [2] jug to tray.
  /// Tap hints: [0] start button, [1] tray, [2] fridge door, [3] fridge (close).
  std::vector<zs::Ref<zs::Transform>> m_ListPointTutorialClick;
  zs::Ref<zs::GameObject> m_BgFinish;
  /// Camera sizes (world units) on screens of the other classes and of the Ipad class.
  float m_SizeScreenNotIpad = 615;
  float m_SizeScreenIpad = 700;

  /// Found at creation on m_Popsicle_Blender.
  zs::Ref<PopsicleBlenderCtr> m_PopsicleBlenderCtr;

  // ---- steps, called by the components ----
  /// The fruit is in: the milk may be dragged (hint [1]).
  void StartPopsicleBlender();
  /// Mixing ended: the tray waits for the jug, whose handle may now be dragged (hint [2]).
  void EndStartPopsicleBlender();
  /// The jug touched the tray: the blender goes, the tray pours.
  void JuicePouring();
  /// Pouring ended: camera to the fridge, tap hint on its door, fridge waits to be opened.
  void EndJuicePouring();
  /// The fridge is open: the tray may be dragged in (hint [1]).
  void WaitPutInTheCupboard();
  /// The tray was let go: it glides into the fridge, which then waits to be closed.
  void PutInTheCupboard();
  /// The thermometer has dropped: tap hint on the door again.
  void WaitStartRefrigerator();
  /// The popsicle grows, the voice repeats, and the storyboard follows.
  void FinalGame();
  /// Camera to stop `_Index` at the default size; skipped for a missing stop.
  void ZoomCamera(int _Index);
  void ActiveTutorialClick(int _Index);
  /// Switches the 2D box collider of `_Obj` (when it has one).
  void SetActiveBoxCollider(zs::GameObject* _Obj, bool _Active);

  // ---- scene changes (fades; the rest are DishManager's) ----
  void LoadNext();
  void LoadBack();

  // ---- entry points no step uses ----
  void AddFruits();
  void EndAddFruit();
  void EndAddMilk();
  void StartRefrigerator();
  void EndRefrigerator();

  /// The finished popsicle, instantiated at scene start (null without a template).
  zs::GameObject* Decor() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<PopsicleBlenderManager>& f);

 private:
  /// The voice of every completed cycle of the finished popsicle's animation.
  void OnDecorCycle();
  int m_DecorListener = 0;
};

ZS_ENUM_TRAITS(PopsicleBlenderManager::Status, ZS_POPSICLE_STATUS_LIST)
ZS_ENUM_TRAITS(PopsicleBlenderManager::Skin, ZS_POPSICLE_SKIN_LIST)
