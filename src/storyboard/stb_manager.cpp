/*
 * Runs the storyboard scene from loading a story to leaving for the next scene. STBManagerMain
 * loads the story template and instantiates it; the STBManager on it activates one page at a time,
 * giving each a callback for its end. A chain page steps through its animations on the skeleton's
 * completion events and calls back after the last one, which activates the next page or, when none
 * is left, ends the story through STBManagerMain. Page work is mostly put off to the end of the
 * frame, so callbacks capture what they need by value.
 */
#include "storyboard/stb_manager.h"

#include "audio/audio_mn.h"
#include "components/spine_controll.h"
#include "flow/scene_transition.h"
#include "frame/boot/global_define.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/resources.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/skeleton/animation_state.h"
#include "platform/trace/trace.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// Buttons of the scene's content reach the manager by these names.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<STBManagerMain>("LoadMenu", &STBManagerMain::LoadMenu) &&
    Messages::Register<STBManagerMain>("LoadTV", &STBManagerMain::LoadTV) &&
    Messages::Register<STBManagerMain>("LoadMenuCooking", &STBManagerMain::LoadMenuCooking) &&
    Messages::Register<STBManagerMain>("LoadTakecare", &STBManagerMain::LoadTakecare) &&
    Messages::Register<STBManagerMain>("LoadNextScene", &STBManagerMain::LoadNextScene) &&
    Messages::Register<STBManagerMain>("LoadNextSceneSTB", &STBManagerMain::LoadNextSceneSTB) &&
    Messages::Register<STBManagerMain>("ResetScene", &STBManagerMain::ResetScene) &&
    Messages::Register<STBManagerMain>("AddUIChooseGL", &STBManagerMain::AddUIChooseGL) &&
    Messages::Register<STBManagerMain>("Init", &STBManagerMain::Init);

}  // namespace

// ---- STBFruitControll ----

void STBFruitControll::Awake() { m_RdMesh = GetComponent<Renderer>(); }

// Passes on the completion callback already held, since ActiveSTB may have set one before Start
// runs; an empty callback here would stop the chain from stepping.
void STBFruitControll::Start() {
  // Captions follow the "Text" events of the page's own animations.
  ListenToSkeleton(m_OnComplete);
}

void STBFruitControll::OnDestroy() { StopListening(); }

SkeletonAnimation* STBFruitControll::SpineSkeAnim() const {
  if (SpineControll* s = m_SpineControll.get()) return s->p_Skele.get();
  return nullptr;
}

// Replaces this page's listener on the skeleton's current animation state, and keeps the
// completion callback so that Start can join again with it.
void STBFruitControll::ListenToSkeleton(Callback<TrackEntry&> complete) {
  m_OnComplete = std::move(complete);
  SkeletonAnimation* ske = SpineSkeAnim();
  if (!ske) return;
  ske->Initialize();
  AnimationState* st = ske->state();
  if (!st) return;
  // Still the state joined before: the old listener goes first, or one "Text" event would reveal
  // two captions. On a rebuilt state the old id means nothing.
  if (st->serial() == m_ListenedSerial) st->RemoveListener(m_ListenerId);
  AnimationListeners l;
  l.event = Bind<TrackEntry&, const Event&>(this, [this](TrackEntry&, const Event& e) {
    if (e.name() == m_NameEventText) ActiveText();
  });
  l.complete = m_OnComplete;
  m_ListenerId = st->AddListener(std::move(l));
  m_ListenedSerial = st->serial();
}

void STBFruitControll::StopListening() {
  SkeletonAnimation* ske = SpineSkeAnim();
  // Only the state joined: one rebuilt since may have handed the same id to another listener.
  if (ske && ske->state() && ske->state()->serial() == m_ListenedSerial) ske->state()->RemoveListener(m_ListenerId);
  // Back to the initial value, which stands for no state joined.
  m_ListenedSerial = 0;
}

void STBFruitControll::ActiveSTB() {
  // Activation comes before the renderer is switched off, because ActiveRender does nothing until
  // Awake has filled m_RdMesh.
  gameObject()->SetActive(true);
  ActiveRender(false);
  AtEndOfFrame(Bind(this, [this] { ActiveRender(true); }));
}

void STBFruitControll::AtEndOfFrame(Action a) { StartCoroutine(GameUtils::AtEndOfFrame(std::move(a))); }

void STBFruitControll::ChangeAnim(const std::string& _NameAnim, bool _Loop) {
  // The name is captured by value: the caller's string may be gone by the end of the frame.
  AtEndOfFrame(Bind(this, [this, _NameAnim, _Loop] {
    if (SpineControll* s = m_SpineControll.get()) s->ChangeAnim(_NameAnim, _Loop);
  }));
}

void STBFruitControll::AddAnim(const std::string& _NameAnim, bool _Loop) {
  AtEndOfFrame(Bind(this, [this, _NameAnim, _Loop] {
    if (SpineControll* s = m_SpineControll.get()) s->AddAnim(_NameAnim, _Loop);
  }));
}

// Adds to the skeleton's single action slot rather than replacing it, so repeated calls build up a
// sequence that runs oldest first. Without a skeleton control the callback is dropped.
void STBFruitControll::AddActionEndAnim(Callback<std::string> _OnEndAnim) {
  SpineControll* s = m_SpineControll.get();
  if (!s) return;
  Callback<std::string> before = s->p_Action();
  if (!before) {
    s->p_Action(std::move(_OnEndAnim));
    return;
  }
  // Both run, the earlier first, as one action.
  s->p_Action(Bind<std::string>(this, [before, _OnEndAnim](const std::string& name) {
    before(name);
    _OnEndAnim(name);
  }));
}

void STBFruitControll::EndSTB() {
  if (m_OnCallEndSTB) m_OnCallEndSTB();
}

void STBFruitControll::SeActiveAllObjText() {
  for (auto& t : m_ListText)
    if (GameObject* go = t.get()) go->SetActive(false);
}

void STBFruitControll::ActiveRender(bool _Value) {
  if (Renderer* r = m_RdMesh.get()) r->visible = _Value;
}

// ---- STBChainControll ----

void STBChainControll::ActiveSTB() {
  STBFruitControll::ActiveSTB();
  // Read again at each activation, so the chain follows the field's present contents.
  m_Chain = ChainNames();
  m_Ended = false;
  if (!m_Chain.empty()) {
    ChangeAnim(m_Chain.front(), false);
    // Only a chain with a second animation needs stepping; the end of a single one is caught by
    // EndAllAnim alone.
    if (m_Chain.size() > 1) ListenToSkeleton(Bind<TrackEntry&>(this, [this](TrackEntry&) { StepChain(); }));
  }
  m_NameAnimEnd = m_Chain.empty() ? std::string() : m_Chain.back();
  AddActionEndAnim(Bind<std::string>(this, [this](const std::string& name) { EndAllAnim(name); }));
  if (m_Chain.empty()) {
    // Nothing to play would never end: the page reports its end at once so the story goes on.
    Log::Warning("STB: page '" + gameObject()->name() + "' has no animations; skipped");
    // Put off because STBManager is still inside its call to ActiveSTB; ending now would switch
    // pages in the middle of that call.
    AtEndOfFrame(Bind(this, [this] { EndSTB(); }));
  }
}

// Called on each completion; looks up track 0's current animation in the chain and schedules the
// one after it. With the chain A, B, C, completing B finds i = 1 and plays C; completing C
// schedules nothing, and EndAllAnim closes the page.
void STBChainControll::StepChain() {
  SkeletonAnimation* ske = SpineSkeAnim();
  if (!ske || !ske->state()) return;
  TrackEntryPtr cur = ske->state()->GetCurrent(0);
  if (!cur) return;
  // The place is found by name, so the names in a chain must differ: in A, B, A the end of the
  // first A would already match the last name and end the page.
  for (size_t i = 0; i < m_Chain.size(); ++i) {
    if (m_Chain[i] != cur->animationName()) continue;
    if (i + 1 < m_Chain.size()) {
      // A copy, since m_Chain may be rebuilt before the end of the frame.
      const std::string next = m_Chain[i + 1];
      AtEndOfFrame(Bind(this, [this, next] {
        // The finished entry is cleared before the next animation is set, so nothing of it remains
        // on the tracks.
        if (SkeletonAnimation* s = SpineSkeAnim())
          if (s->state()) s->state()->ClearTracks();
        if (SpineControll* sc = m_SpineControll.get()) sc->ChangeAnim(next, false);
      }));
    }
    return;  // only the first match counts
  }
}

void STBChainControll::EndAllAnim(const std::string& _NameAnim) {
  // The empty test matters for an empty chain, whose m_NameAnimEnd is empty too. m_Ended also
  // absorbs the extra calls that arise when a page is activated again, as each activation adds
  // another EndAllAnim.
  if (_NameAnim.empty() || _NameAnim != m_NameAnimEnd || m_Ended) return;
  // A finished, non-looping animation reports one end; the page ends once.
  m_Ended = true;
  EndSTB();
}

void STBChainControll::ActiveText() {
  // "Text" events beyond the last caption are ignored. An empty entry in the list still uses up
  // one event.
  if (m_IndexText >= int(m_ListText.size())) return;
  if (GameObject* go = m_ListText[size_t(m_IndexText)].get()) go->SetActive(true);
  ++m_IndexText;
}

// ---- STBManager ----

void STBManager::Init() {
  // ActiveNextSTB increments before it looks up the page, so -1 leads to page 0.
  m_indexActive = -1;
  if (m_ListSTBControll.empty()) {
    // No page would never end; the story ends at once so the child is not left waiting.
    Log::Warning("STB: the story '" + gameObject()->name() + "' has no pages");
    EndAllSTB();
    return;
  }
  ActiveNextSTB();
}

void STBManager::ActiveNextSTB() {
  ++m_indexActive;
  STBFruitControll* page = GetSTBFruitControllActive(m_indexActive);
  m_STBControllActive = page;
  // An empty entry is passed over: with the list (null, P), index 0 finds nothing, CheckEndAllSTB
  // sees 1 < 2 and comes back here for P. If no page follows, the story ends.
  if (!page) {
    CheckEndAllSTB();
    return;
  }
  TraceEvent("story_page")
      .Str("story", gameObject()->name())
      .Int("page", m_indexActive)
      .Str("obj", page->gameObject()->name())
      .Emit();
  // Set before the page starts, so its end has somewhere to report.
  page->p_OnCallEndSTB(Bind(this, [this] { EndSTB(); }));
  page->ActiveSTB();
}

STBFruitControll* STBManager::GetSTBFruitControllActive(int _IndexStb) const {
  if (_IndexStb < 0 || _IndexStb >= int(m_ListSTBControll.size())) return nullptr;
  return m_ListSTBControll[size_t(_IndexStb)].get();
}

void STBManager::EndSTB() { CheckEndAllSTB(); }

void STBManager::CheckEndAllSTB() {
  // With three pages, index 1 gives 2 < 3 and moves on; index 2 gives 3 < 3, which is false, and
  // the story ends.
  if (m_indexActive + 1 < int(m_ListSTBControll.size())) {
    DeActiveSTB();
    ActiveNextSTB();
    return;
  }
  EndAllSTB();  // the last page stays shown under the fade
}

void STBManager::DeActiveSTB() {
  if (STBFruitControll* page = m_STBControllActive.get()) page->gameObject()->SetActive(false);
}

void STBManager::EndAllSTB() {
  TraceEvent("story_end").Str("story", gameObject()->name()).Emit();
  // The scene change is requested first, then OnFinishCallback runs; either may be absent.
  if (STBManagerMain* main = STBManagerMain::ST_Instance.get()) main->EndAllSTB();
  if (OnFinishCallback) OnFinishCallback();
}

void STBManager::Fields(FieldList<STBManager>& f) { f.add("m_ListSTBControll", &STBManager::m_ListSTBControll); }

// ---- STBManagerMain ----

void STBManagerMain::Awake() {
  // The first manager to wake keeps the slot.
  if (!ST_Instance) ST_Instance = this;
}

void STBManagerMain::OnDestroy() {
  // Only the holder clears the slot, so destroying a second manager leaves the first reachable.
  if (ST_Instance.get() == this) ST_Instance = {};
}

void STBManagerMain::Start() {
  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    ui->DeActiveAllBtn();
    // The home button leads where the story's own end does: to the TV when playing from there,
    // otherwise to the menu. The choice is made at the click, not here.
    ui->ActiveHome(Bind(this, [this] {
      DataCtr* hub = DataCtr::ST_Instance();
      if (hub && hub->IsPlayingTV)
        LoadTV();
      else
        LoadMenu();
    }));
  }
  Init();
  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->StopMusicBG();
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
}

void STBManagerMain::Init() { StartCoroutine(LoadData()); }

Routine STBManagerMain::LoadData() {
  DataCtr* hub = DataCtr::ST_Instance();
  if (!hub) co_return;
  std::shared_ptr<Prefab> loaded;
  bool done = false;
  // The callback writes to locals by reference; they live in the coroutine's frame and so outlast
  // the suspension at co_await.
  co_await hub->LoadGameObjSTB(Bind<std::shared_ptr<Prefab>>(this, [&loaded, &done](std::shared_ptr<Prefab> p) {
    loaded = std::move(p);
    done = true;
  }));
  // Covers both a callback that never ran and one that delivered no prefab.
  if (!done || !loaded) {
    // Nothing plays; the home button still leads out.
    Log::Warning("STB: no story for '" + hub->GetNameFruit() + "'");
    co_return;
  }
  // Instantiating is what sets the story going: STBManager's Start calls its Init, which activates
  // the first page.
  m_Story = Instantiate(loaded);
}

void STBManagerMain::EndAllSTB() {
  DataCtr* hub = DataCtr::ST_Instance();
  if (hub && hub->IsPlayingTV)
    LoadTV();
  else
    LoadMenu();
}

void STBManagerMain::LoadMenu() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenu); }
void STBManagerMain::LoadTV() { CSceneTransitionManager::LoadSceneWithTransition(SceneTV); }
void STBManagerMain::LoadMenuCooking() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenuCooking); }
void STBManagerMain::LoadTakecare() { CSceneTransitionManager::LoadSceneWithTransition(SceneTakecare); }

void STBManagerMain::LoadNextScene() {
  using GT = GlobalDefine::Game_Type;
  if (GlobalDefine::GameType == GT::GAME_TAKECARE)
    LoadMenu();
  else
    LoadMenuCooking();
}

void STBManagerMain::LoadNextSceneSTB() {
  // Saved before the reload, because the reloaded scene asks DataCtr again for the story to play.
  if (DataCtr* hub = DataCtr::ST_Instance()) hub->SaveFruitNext();
  ResetScene();
}

// Reloads the active scene directly, without the transition the other exits use.
void STBManagerMain::ResetScene() { GameUtils::LoadScene(World::Get().activeSceneName()); }

void STBManagerMain::AddUIChooseGL() {
  if (DataCtr* hub = DataCtr::ST_Instance()) hub->SaveStatus(DataCtr::FRUIT_SCENE::Zestrels_Storyboard);
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
}

ZS_COMPONENT(STBManager)
ZS_COMPONENT(STBManagerMain)
