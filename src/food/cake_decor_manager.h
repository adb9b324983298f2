// The cake decoration ("Zestrels_MNG_Cake"): a cake of the chosen fruit is decorated in a short,
// fruit-specific row of steps, each a cream step (the piping bag glides to each spot, a tap
// pipes a dollop) or a fruit step (pieces dragged from a plate hop into their places). After
// each kind of step the fruit's decorator may play a flourish; then the finished cake is shown
// and the story follows.
//
//   CakeDecorManager   the scene controller and step runner (this file)
//   PastryBagCtr, GetFruitsDecorCtr, CakeDecorCtr and its decorators, AnimShowDecor
//                      in cake_decor_parts.h
//
// Apple decorates the Banana cake, and so does every fruit without a cake of its own.
// Content sets: m_PastryBagCtr, m_GetFruitsDecorCtr, m_TransPosCamEnd, m_BgFinish.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/data_ctr.h"
#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class ClickEvent;
class CakeDecorCtr;
class GetFruitsDecorCtr;
class PastryBagCtr;

class CakeDecorManager : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  static inline const std::string ClipCream = "Ut";
  static inline const std::string ClipCreamEnd = "Time-past";
  static inline const std::string ClipCombo = "Combo-";  ///< followed by 1 to 10
  static inline const std::string ClipFinalMusic = "Melody-Swells";
  static inline const std::string ClipAppear = "Appear-3";
  static inline const std::string ClipGoodJob = "Good-Job-B";
  static inline const std::string ClipVoice = "Food-Cake";
  static constexpr int kComboCount = 10;
  /// Seconds between the end of a flourish and the next step.
  static constexpr float kAfterFlourishSeconds = 0.7f;
  /// Seconds from the last step to the final zoom.
  static constexpr float kFinalZoomDelay = 1.f;
  /// Seconds from the final zoom's start to the move to the storyboard.
  static constexpr float kFinalWaitSeconds = 7.f;

  static inline zs::Ref<CakeDecorManager> ST_Instance;

  zs::Ref<zs::GameObject> m_BgFinish;
  zs::Ref<PastryBagCtr> m_PastryBagCtr;
  zs::Ref<GetFruitsDecorCtr> m_GetFruitsDecorCtr;
  zs::Ref<CakeDecorCtr> m_CakeDecorCtr;
  /// The decoration steps, in order (supplied by the decorator).
  std::vector<zs::Action> m_ListAction;
  int m_IndexAction = 0;
  int m_IndexSoundCombo = 1;
  zs::Ref<zs::Transform> m_TransPosCamEnd;

  /// Runs the next step and advances the index; after the last, the final.
  void ActiveAction();
  /// Sets the step list and starts again from its first step.
  void CreateAction(std::vector<zs::Action> _ListAction);
  void ActiveDecorCream(const std::vector<zs::Ref<zs::GameObject>>& _ListCream);
  void ActiveDecorFruits(const std::vector<PointStartEnd>& _ListFruits, zs::Ref<ClickEvent> _ClickEvent);
  /// The bag / the plate finished its step: the decorator's flourish.
  void FinalCreateCream();
  void FinalDecorFruit();
  /// The decorator's flourish is done: the next step after 0.7 s.
  void EndDecorAllCream();
  void EndDecorAllFruit();
  void WaitClickCreateCream();
  void ClickCreateCream();
  void WaitClickGetFruit();
  void PlayAudioCream();
  void PlayAudioCreamEnd();
  void PlayAudioCombo();
  void PlayAudioFinal();
  void PlayAudioFinalGetFruit();
  void StopAudioCreamEnd();

  void ResetScene();
  void LoadMenuCooking();
  void LoadMenu();
  void LoadSTBScene();
  void Next();
  void Back();
  void AddUIChooseGL();

  /// The fruit whose cake is decorated for `fruit` (Apple: Banana).
  static Fruit_Name CakeFruitFor(Fruit_Name fruit);
  /// What Next / Back store for the neighbour `fruit` of the hub's order: Apple is replaced
  /// by Banana going forward and by Watermelon going back.
  static Fruit_Name NeighbourFruit(Fruit_Name fruit, bool next);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CakeDecorManager>& f);

 private:
  void OnTemplate(const std::shared_ptr<zs::Prefab>& tpl);
  void ActiveFinalGame();
  void PlayAudio(const std::string& clip);
  zs::RoutineHandle WaitCallAction(float seconds, zs::Action action);
};
