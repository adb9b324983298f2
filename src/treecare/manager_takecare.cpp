// The manager's flow: set-up, growing the tree, choosing and opening tasks, ending them.
// Hints, sounds and the scene's buttons are in manager_takecare_more.cpp.
#include "treecare/manager_takecare.h"

#include <algorithm>

#include "audio/audio_mn.h"
#include "flow/scene_transition.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/trace/trace.h"
#include "treecare/bubbles.h"
#include "treecare/care_tools.h"
#include "treecare/pests.h"
#include "treecare/tree_controll.h"

using namespace zs;

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

template <class T>
void ShowItem(const Ref<T>& c, bool on) {
  if (T* t = c.get()) t->gameObject()->SetActive(on);
}
}  // namespace

void ManagerTakecare::Fields(FieldList<ManagerTakecare>& f) {
  f.add("p_ListTakecareof", &ManagerTakecare::p_ListTakecareof)
      .add("p_Sun", &ManagerTakecare::p_Sun)
      .add("p_Vaporize", &ManagerTakecare::p_Vaporize)
      .add("p_WhiteCloud", &ManagerTakecare::p_WhiteCloud)
      .add("p_DarkCloud", &ManagerTakecare::p_DarkCloud)
      .add("p_Phutoi", &ManagerTakecare::p_Phutoi)
      .add("soundBgOpen", &ManagerTakecare::soundBgOpen)
      .add("soundBgLoop_1", &ManagerTakecare::soundBgLoop_1)
      .add("soundBGLoop_2", &ManagerTakecare::soundBGLoop_2)
      .add("m_TargetTree", &ManagerTakecare::m_TargetTree)
      .add("m_ListInsect", &ManagerTakecare::m_ListInsect)
      .add("m_ListBird", &ManagerTakecare::m_ListBird)
      .add("m_RoundWatermelon", &ManagerTakecare::m_RoundWatermelon)
      .add("m_ListDews", &ManagerTakecare::m_ListDews)
      .add("m_ListCross", &ManagerTakecare::m_ListCross)
      .add("m_RainCtr", &ManagerTakecare::m_RainCtr)
      .add("m_TrPosInitItemTakecare", &ManagerTakecare::m_TrPosInitItemTakecare)
      .add("m_TimerActiveTutorial", &ManagerTakecare::m_TimerActiveTutorial)
      .add("m_EffectBBManager", &ManagerTakecare::m_EffectBBManager);
}

void ManagerTakecare::Awake() {
  if (!s_Instan) s_Instan = this;
  m_Camera = Camera::main();
  // Tree care comes after activities that leave big assets behind.
  Resources::UnloadUnusedAssets();
  // Only a bank that exists already (one left playing): asking for the instance here would
  // make a second bank before the scene's own has woken.
  if (AudioMNFruit* bank = AudioMNFruit::m_Instance.get()) bank->StopAllAudioST();
}

void ManagerTakecare::OnDestroy() {
  p_ListTakecareof.clear();
  m_ListInsect.clear();
  m_ListBird.clear();
  m_treeCrl = nullptr;
  m_TreeObj = nullptr;
  m_TakecareActive = nullptr;
  // Awake lets the first manager keep the static reference, so a second one being destroyed must
  // not clear it.
  if (s_Instan.get() == this) s_Instan = nullptr;
}

void ManagerTakecare::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  m_Sta = Status::None;
  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadSceneMenu(); }));
  }
  p_Fruit = DataCtr::ST_Instance()->GetNameFruitEnum();
  SetBackground(116, 241, 255);
  // The count is static and outlives this manager, so a value left by an earlier run has to be put
  // back.
  tp_SumInsecth = kSumInsect;
  m_Level = 0;
  if (p_Fruit == Fruit_Name::Watermelon) Show(m_RoundWatermelon, true);
  if (EffectBBManager* bb = m_EffectBBManager.get()) bb->Init(p_Fruit);

  soundBgTimer = Timer();
  soundBgTimer.IsEnabled(false);
  if (AudioSource* open = soundBgOpen.get()) {
    open->Play();
    if (open->clip()) {
      // A 10 second opening clip sets 9.13 seconds, so the first loop begins while the opening is
      // still ending.
      soundBgTimer.SetCountDown(kOpenLoopShare * open->clip()->length());
      soundBgTimer.IsEnabled(true);
    }
  }
  // Has to come last: without a voice clip this starts the tree at once, and TreeGrows reads
  // p_Fruit.
  PlayFruitVoice();
}

void ManagerTakecare::Update() {
  UpdateMusic();
  UpdateTutorial();
}

// Two loop sources take turns. When the timer ends, the first one that is not playing starts and
// re-arms the timer with 0.954 of its own clip length. A 20 second clip gives 19.08 seconds, when
// it is still sounding, so the next turn falls to the other source and the two overlap briefly.
void ManagerTakecare::UpdateMusic() {
  if (!soundBgTimer.IsEnabled()) return;
  soundBgTimer.Update(Time::deltaTime());
  if (!soundBgTimer.IsJustDone()) return;
  for (AudioSource* src : {soundBgLoop_1.get(), soundBGLoop_2.get()}) {
    if (!src || src->isPlaying()) continue;
    src->Play();
    if (src->clip()) soundBgTimer.SetCountDown(kLoopShare * src->clip()->length());
    return;
  }
}

void ManagerTakecare::SetBackground(int r, int g, int b) {
  if (Camera* cam = m_Camera.get()) cam->backgroundColor(Color{r / 255.f, g / 255.f, b / 255.f, 0});
}

RoutineHandle ManagerTakecare::WaitCallAction(float _Delay, Action _Callback) {
  return StartCoroutine(GameUtils::DelayCallBack(_Delay, std::move(_Callback)));
}

// ---- growing the tree -------------------------------------------------------------------

void ManagerTakecare::StartGameplay() { StartCoroutine(TreeGrows()); }

// Loads the prefab for p_Fruit, puts it under m_TargetTree and lets its TreeControll play the
// growth. The callback given to that component leads on to WaitForScene, so a failure before that
// point leaves the scene in Status::None with no task open.
Routine ManagerTakecare::TreeGrows() {
  std::shared_ptr<Prefab> tree;
  // The local tree lives in the coroutine's frame, so the callback can fill it while the routine
  // is suspended at the co_await below.
  auto take = Bind<std::shared_ptr<Prefab>>(this, [&tree](std::shared_ptr<Prefab> p) { tree = std::move(p); });
  co_await DataCtr::ST_Instance()->LoadGameObjectTree(std::string(EnumName(p_Fruit)), take);
  Transform* target = m_TargetTree.get();
  if (!tree || !target) co_return;  // no tree: no task opens
  GameObject* obj = Instantiate(tree, target);
  if (!obj) co_return;
  m_TreeObj = obj;
  m_treeCrl = obj->GetComponent<TreeControll>();
  PlayAudioInitTree();
  TreeControll* crl = m_treeCrl.get();
  if (!crl) co_return;
  crl->TreeGrows(Bind(this, [this] {
    if (TreeControll* t = m_treeCrl.get()) t->ChangeAnimGrows();
    StartCoroutine(WaitForScene(0));
  }));
}

// The stored kind comes first; further kinds are drawn and repeats thrown away until there are
// three. With first = 2 and draws 2, 4, 4, 0 the result is {2, 4, 0}. The loop can end because
// there are five kinds, more than the three wanted.
std::vector<int> ManagerTakecare::ChooseTasks(int first) {
  constexpr int kinds = int(EnumCount<Takecare>());
  if (first < 0 || first >= kinds) first = kDefaultIndexTakecare;
  std::vector<int> list{first};
  while (list.size() < 3) {
    int k = Random::Range(0, kinds);
    if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
  }
  return list;
}

Routine ManagerTakecare::WaitForScene(float _Time) {
  co_await WaitForSeconds{_Time};
  int first = Prefs::GetInt(NameTestIndexTakecare, kDefaultIndexTakecare);
  // ChooseTasks would also replace a bad value, but silently; checking here puts the wrong number
  // in the log.
  if (first < 0 || first >= int(EnumCount<Takecare>())) {
    Log::Warning("ManagerTakecare: stored \"" + NameTestIndexTakecare + "\" " + std::to_string(first) +
                 " names no task; opening with " + std::string(EnumName(Takecare(kDefaultIndexTakecare))));
    first = kDefaultIndexTakecare;
  }
  m_listRD = ChooseTasks(first);
  TraceEvent("takecare_tasks")
      .Str("first", EnumName(Takecare(m_listRD[0])))
      .Str("second", EnumName(Takecare(m_listRD[1])))
      .Str("third", EnumName(Takecare(m_listRD[2])))
      .Emit();
  if (TreeControll* t = m_treeCrl.get()) t->ActiveIcon(true);
  OpenScene(Takecare(m_listRD[0]));
}

// ---- tasks ------------------------------------------------------------------------------

void ManagerTakecare::OpenScene(Takecare _Kind) {
  // Shown for each task and hidden again by the Umbrella case. EndTakecare does not bring it back,
  // so the task after the rain relies on this line.
  Show(p_WhiteCloud, true);
  if (TreeControll* t = m_treeCrl.get()) t->AddSetupAutoPlaySound();
  m_Takecare = _Kind;
  TraceEvent("takecare_open").Str("task", EnumName(_Kind)).Int("level", m_Level).Emit();
  switch (_Kind) {
    case Takecare::Sprinkler:
      SetBackground(174, 235, 255);
      ChangeAnimIconFruit(AnimFruits::Hot);
      Show(p_Vaporize, true);
      // Sets m_TakecareActive and moves the tool to its start, so it must come before the hold
      // check and the drag hint, which both read that tool.
      AddTakecare(Takecare::Sprinkler);
      Show(p_Sun, true);
      ActiveCheckCompleteWait();
      SetupDews();
      DragHintToTree();
      break;
    case Takecare::Umbrella:
      SetBackground(74, 120, 188);
      ChangeAnimIconFruit(AnimFruits::Cold);
      if (RainCtr* rain = m_RainCtr.get()) rain->Init();
      AddTakecare(Takecare::Umbrella);
      Show(p_WhiteCloud, false);
      Show(p_DarkCloud, true);
      Show(p_Phutoi, true);
      UmbrellaHint();
      PlayAudioRain();
      break;
    case Takecare::CatchInsect:
      SetBackground(116, 241, 255);
      ChangeAnimIconFruit(AnimFruits::Bug);
      tp_SumInsecth = kSumInsect;
      AddTakecare(Takecare::CatchInsect);
      ActiveInsect();
      if (HandInsectCtr* hand = HandInsectCtr::ST_Instance()) hand->Init();
      // No hint is shown on opening here. The idle count starts instead, so the hand can appear
      // after m_TimerActiveTutorial seconds even without a first touch.
      m_IsCheckTutorial = true;
      break;
    case Takecare::CatchBird:
      SetBackground(255, 237, 222);
      ChangeAnimIconFruit(AnimFruits::Bird);
      ActiveBird();
      AddTakecare(Takecare::CatchBird);
      if (HandInsectCtr* hand = HandInsectCtr::ST_Instance()) hand->Init();
      m_IsCheckTutorial = true;
      break;
    case Takecare::Atomizer:
      SetBackground(221, 241, 170);
      ChangeAnimIconFruit(AnimFruits::Benh);
      AddTakecare(Takecare::Atomizer);
      LightCrooss();
      ActiveCheckCompleteWait();
      DragHintToTree();
      break;
  }
  // Set last: the hold check and the removal count end a task only in Play, so neither can end
  // this one while it is still being set up.
  m_Sta = Status::Play;
}

void ManagerTakecare::ChangeAnimIconFruit(AnimFruits _Anim) {
  TreeControll* t = m_treeCrl.get();
  if (!t) return;
  // Banana with Hot gives Zestrels_Banana_Takecare_Hot. The enum names are part of the content's
  // animation names, so renaming a value breaks the lookup.
  t->ChangeAnimIcon("Zestrels_" + std::string(EnumName(p_Fruit)) + "_Takecare_" + std::string(EnumName(_Anim)), true);
  t->ChangeAnimGrows();
}

void ManagerTakecare::AddTakecare(Takecare _Kind) {
  size_t i = size_t(_Kind);
  // The kind's number is the index, so the list's order must follow the enum. A list that is too
  // short leaves no active tool, and the hold check and the drag hint are then skipped.
  m_TakecareActive = i < p_ListTakecareof.size() ? p_ListTakecareof[i].get() : nullptr;
  GameObject* tool = m_TakecareActive.get();
  Transform* at = m_TrPosInitItemTakecare.get();
  if (!tool || !at) return;
  tool->transform()->position(at->position());
  tool->SetActive(true);
}

void ManagerTakecare::ActiveCheckCompleteWait() {
  GameObject* tree = m_TreeObj.get();
  GameObject* tool = m_TakecareActive.get();
  if (!tree || !tool) return;
  Transform* box = tree->transform()->Find(NameBoxCheckComplete);
  Transform* check = tool->transform()->Find(NameCheck);
  if (!box || !check) return;
  auto* boxTree = box->gameObject()->GetComponent<BoxCollider2D>();
  auto* checker = check->gameObject()->GetComponent<CheckOnTreeTakecare>();
  if (!checker) return;
  checker->Init(boxTree, Bind(this, [this] {
                  auto all = m_ActionCompleteAllCrossAndDews;
                  for (auto& a : all)
                    if (a) a();
                  // A handler may already have ended the task through
                  // CheckCompleteAtomizerOrSprinkler. Ending it twice would raise m_Level twice
                  // and skip a task.
                  if (m_Sta == Status::Play) EndTakecare();
                }));
}

// Puts item i on the tree's spot i, for as many pairs as both lists have, and builds one reset
// handler per placed item. Drops and marks share the handler list and both counters, so each call
// starts them afresh and only one of the two kinds can be in use at a time.
void ManagerTakecare::PlaceCrossOrDews(const std::vector<Ref<ItemCrossAndDewCtr>>& list) {
  m_ActionCompleteAllCrossAndDews.clear();
  int placed = 0;
  TreeControll* t = m_treeCrl.get();
  if (t) {
    const auto& spots = t->p_ListPosInsect();
    for (size_t i = 0; i < list.size() && i < spots.size(); ++i) {
      ItemCrossAndDewCtr* item = list[i].get();
      Transform* spot = spots[i].get();
      if (!item || !spot) continue;
      item->gameObject()->SetActive(true);
      item->transform()->SetParent(spot, false);
      item->transform()->localPosition({0, 0, 0});
      m_ActionCompleteAllCrossAndDews.push_back(Bind(item, [item] { item->Reset(); }));
      ++placed;
    }
  }
  // The count follows what was placed, so a tree with fewer spots can still be finished.
  m_IndexCheckCrossOrSprinkle = 0;
  m_CountCheckCrossOrSprinkle = placed - 1;
}

void ManagerTakecare::SetupDews() { PlaceCrossOrDews(m_ListDews); }
void ManagerTakecare::LightCrooss() { PlaceCrossOrDews(m_ListCross); }

void ManagerTakecare::CheckCompleteAtomizerOrSprinkler() {
  // With three items placed the target is 2: the first two calls raise the index to 1 and 2, and
  // the third finds them equal and ends the task.
  if (m_IndexCheckCrossOrSprinkle != m_CountCheckCrossOrSprinkle) {
    ++m_IndexCheckCrossOrSprinkle;
    return;
  }
  if (m_Sta != Status::Play) return;
  // Comes before EndTakecare, which plays the finishing sound; the other order would cut that
  // sound off.
  StopAllSoundST();
  EndTakecare();
}

void ManagerTakecare::ActiveInsect() {
  TreeControll* t = m_treeCrl.get();
  if (!t) return;
  m_ListPosInsectOrBird = t->p_ListPosInsect();
  // A random order of the spots, each once.
  std::vector<int> order(m_ListPosInsectOrBird.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Shuffles from the back: entry i is swapped with one from 0 to i, itself included. For three
  // spots, i = 2 with draw 0 turns {0, 1, 2} into {2, 1, 0}, then i = 1 with draw 1 leaves it so.
  // Swapping never repeats an entry, so two insects are not given the same one.
  for (int i = int(order.size()) - 1; i > 0; --i) std::swap(order[size_t(i)], order[size_t(Random::Range(0, i + 1))]);
  for (size_t i = 0; i < m_ListInsect.size() && i < order.size(); ++i) {
    Insect* insect = m_ListInsect[i].get();
    Transform* spot = m_ListPosInsectOrBird[size_t(order[i])].get();
    if (!insect || !spot) continue;
    insect->ResetInsect();
    insect->transform()->position(spot->position());
    insect->gameObject()->SetActive(true);
  }
}

void ManagerTakecare::ActiveBird() {
  int n = int(m_ListBird.size());
  if (n == 0) return;
  // At least two birds come when the list has them, and at most all: three birds give 2 or 3, one
  // bird gives 1. Being no more than n, the count also lets the loop of distinct draws below
  // finish.
  tp_SumBird = Random::Range(std::min(2, n), n + 1);
  std::vector<int> drawn;
  while (int(drawn.size()) < tp_SumBird) {
    int k = Random::Range(0, n);
    if (std::find(drawn.begin(), drawn.end(), k) == drawn.end()) drawn.push_back(k);
  }
  TreeControll* t = m_treeCrl.get();
  if (t) m_ListPosInsectOrBird = t->p_ListPosBird();
  size_t perch = 0;
  int k = 0;
  for (int index : drawn) {
    ++k;
    Bird* bird = m_ListBird[size_t(index)].get();
    if (!bird) continue;
    bird->gameObject()->SetActive(true);
    bird->p_IdBird = bird->transform()->position().x > 0 ? 2 : 1;
    Transform* target = nullptr;
    // The third bird of the list has the third perch to itself; the others take perches in the
    // order drawn. A draw of {2, 0, 1} gives bird 2 perch 2, bird 0 perch 0 and bird 1 perch 1, so
    // three birds do not share one.
    if (index == 2) {
      target = m_ListPosInsectOrBird.size() > 2 ? m_ListPosInsectOrBird[2].get() : nullptr;
    } else {
      target = perch < m_ListPosInsectOrBird.size() ? m_ListPosInsectOrBird[perch].get() : nullptr;
      ++perch;
    }
    if (target) bird->p_Position = target->position();
    bird->p_Chimbay = true;
    bird->BeginFlight();
    PlayAudioWoodpeckerSquek(float(k), Random::Range(1, 4));
  }
}

void ManagerTakecare::EndTakecare() {
  // Changed first, so the hold check and the removal count do nothing if the resets below call
  // back into them.
  m_Sta = Status::End;
  TraceEvent("takecare_end").Str("task", EnumName(m_Takecare)).Int("level", m_Level).Emit();
  ChangeAnimIconFruit(AnimFruits::Fun);
  // Pineapple and Watermelon have no fun animation on the tree, but a fourth grow state. This
  // follows ChangeAnimIconFruit because that call also sets the grow animation.
  if (p_Fruit != Fruit_Name::Pineapple && p_Fruit != Fruit_Name::Watermelon)
    if (TreeControll* t = m_treeCrl.get()) t->ChangeAnimFun();
  DeActiveTutorial();
  Show(m_TakecareActive, false);
  // Raised after the trace, which reports the level of the task just done, and before the test
  // below, where 3 means the last one is over.
  ++m_Level;
  m_IsCheckTutorial = false;
  for (auto& tool : p_ListTakecareof) {
    GameObject* go = tool.get();
    if (!go) continue;
    if (auto* item = go->GetComponent<ItemTakecareCtr>()) item->Reset();
    go->SetActive(false);
  }
  switch (m_Takecare) {
    case Takecare::Sprinkler:
      Show(p_Sun, false);
      Show(p_Vaporize, false);
      StopAudiowaterTheTree();
      break;
    case Takecare::Umbrella:
      StopAudioRain(4);
      SetBackground(116, 241, 255);
      Show(p_Phutoi, false);
      Show(p_DarkCloud, false);
      if (RainCtr* rain = m_RainCtr.get()) rain->gameObject()->SetActive(false);
      break;
    case Takecare::CatchInsect:
      for (auto& i : m_ListInsect) ShowItem(i, false);
      break;
    case Takecare::CatchBird:
      WaitCallAction(kHideBirdsAfter, Bind(this, [this] {
                       for (auto& b : m_ListBird) ShowItem(b, false);
                     }));
      break;
    case Takecare::Atomizer:
      StopAudiowaterTheTree();
      break;
  }
  if (m_Level > 2) {
    EndActivity();
    return;
  }
  PlayAudioFinal();
  if (EffectBBManager* bb = m_EffectBBManager.get()) bb->ActiveEffect1(kBubbleFlight);
  WaitCallAction(kWaitNextTask, Bind(this, [this] {
                   if (EffectBBManager* bb = m_EffectBBManager.get()) bb->StopEffect();
                   // m_Level is read when the wait ends. TestEndTakecare may have brought it to 4
                   // meanwhile; the size test then keeps the index in range and opens nothing.
                   if (m_Level < int(m_listRD.size())) OpenScene(Takecare(m_listRD[size_t(m_Level)]));
                 }));
}

void ManagerTakecare::EndActivity() {
  PlayAudioEndGame();
  if (EffectBBManager* bb = m_EffectBBManager.get()) bb->ActiveEffect1(kBubbleFlight);
  // Saved before the wait, so leaving during those 5 seconds still counts the activity as played.
  DataCtr::ST_Instance()->SaveStatus(DataCtr::FRUIT_SCENE::Zestrels_Takecare);
  WaitCallAction(kWaitEndGroup, Bind(this, [this] {
                   if (EffectBBManager* bb = m_EffectBBManager.get()) bb->StopEffect();
                   if (TreeControll* t = m_treeCrl.get()) t->StopAutoSoundAnimIcon();
                   if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
                 }));
}

void ManagerTakecare::MoveRainNext() {
  if (RainCtr* rain = m_RainCtr.get()) rain->MoveRainNext();
}

ZS_COMPONENT(ManagerTakecare)
