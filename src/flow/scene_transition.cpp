/*
 * Covers the screen, changes the scene or runs an action behind the cover, and uncovers it again.
 * A request is stored and starts a controller's Expand animation; the completion event then takes
 * the stored scene or action out and runs it. The service is built from a template when first
 * asked for, and without one scenes load directly. One flag admits a single request at a time, and
 * user input is switched off when a covering request starts. A watcher in each world hears of
 * failed loads and has the service uncover the screen or tries a fallback scene.
 */
#include "flow/scene_transition.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "flow/loading_screen.h"
#include "frame/boot/global_define.h"
#include "frame/config_manager.h"
#include "frame/game_utils.h"
#include "frame/utilities.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/trace/trace.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;
using SceneTransitionType = ENumCollection::SceneTransitionType;

namespace {
bool gCreating = false;     // the template's own creation may ask for the service again
std::string gCreatingPath;  // the template being built, for the new service's log lines

// Listens to the world's scene loads for the service; one per world, so what it remembers
// ends with its world.
class SceneLoadWatch : public System {
 public:
  /// The template could not be had (logged once): scene changes load directly.
  bool noTemplate = false;

  // One good load clears the record, so the fallback scenes can be tried again after a later
  // failure.
  void OnSceneLoaded(const std::string&) override { tried_.clear(); }
  void OnSceneLoadFailed(const std::string& name) override;

 private:
  std::vector<std::string> tried_;  // scenes that failed since the last good load
};

void SceneLoadWatch::OnSceneLoadFailed(const std::string& name) {
  // Read directly and not through Instance(), so a failed load does not build the service. It may
  // be null here.
  CSceneTransitionManager* service = CSceneTransitionManager::m_Instance.get();
  if (!world->activeSceneName().empty()) {  // the current scene is still there: show it again
    tried_.clear();
    if (service) service->RecoverFromFailedLoad();
    return;
  }
  // Nothing left to show: the main menu, then the intro, each tried once.
  tried_.push_back(name);
  // If the menu fails with no scene left, tried_ holds the menu, so the intro is loaded. If that
  // fails too, both names are found and the loop ends at the error below.
  for (const std::string* next : {&GlobalDefine::ZESTRELS_MENU, &GlobalDefine::ZESTRELS_INTRO}) {
    if (std::find(tried_.begin(), tried_.end(), *next) != tried_.end()) continue;
    // Recorded before the load, because a failure can call this method again before LoadScene
    // returns.
    tried_.push_back(*next);
    Log::Warning("No scene is left after '" + name + "' failed to load; going to '" + *next + "'");
    TraceEvent("scene_fallback").Str("from", name).Str("name", *next).Emit();
    world->LoadScene(*next);  // a failure comes back here, to the next one
    return;
  }
  Log::Error("No scene could be loaded (the last one tried was '" + name + "')");
  // Even with no scene to show, the cover is lifted and input comes back.
  if (service) service->RecoverFromFailedLoad();
}

// Asked of the current world on each call and not kept in a static, because the watcher belongs to
// one world.
SceneLoadWatch* Watch() { return World::Get().Sys<SceneLoadWatch>(); }
}  // namespace

// ---- CSceneTransitionController ----

void CSceneTransitionController::Init() {
  // The manager must have claimed m_Instance before this runs; its Awake does so before it calls
  // Init. Without a manager no animator is set and the controller cannot play.
  m_TransitionManager = CSceneTransitionManager::m_Instance;
  if (!m_TransitionManager || m_TransitionAnimator) return;
  if (Transform* layers = transform()->Find(TransitionLayout::Layers)) {
    // Find may return a deeper match, so the parent is compared to accept only a direct child.
    if (layers->parent() == transform()) m_TransitionAnimator = layers->gameObject()->GetComponent<Animator>();
  }
}

void CSceneTransitionController::Play(TransitionAnim anim) {
  Animator* a = m_TransitionAnimator.get();
  if (!a) return;
  TraceEvent("transition").Str("type", EnumName(m_TransitionType)).Str("state", EnumName(anim)).Emit();
  // True from the start of Expand or Loop, not from the moment the screen is fully covered. Close
  // sets it back to false, and Uncover relies on that to avoid closing twice.
  m_IsCovering = anim == TransitionAnim::Expand || anim == TransitionAnim::Loop;
  a->Play(EnumName(anim));
}

// Gives the text for the log, and an empty string when the transition can play. The missing child
// is told apart from the missing animator, because they are mended in different places.
std::string CSceneTransitionController::CannotPlayReason() const {
  Animator* a = m_TransitionAnimator.get();
  if (!a) {
    Transform* layers = transform()->Find(TransitionLayout::Layers);
    if (!layers || layers->parent() != transform()) return "it has no child \"Layers\"";
    return "its child \"Layers\" has no Animator";
  }
  // Expand must cover and Close uncover; Loop only holds the cover.
  for (TransitionAnim needed : {TransitionAnim::Expand, TransitionAnim::Close})
    if (!a->HasState(EnumName(needed))) return "its animator has no state \"" + EnumName(needed) + "\"";
  return "";
}

void CSceneTransitionController::Fields(FieldList<CSceneTransitionController>& f) {
  f.add("m_TransitionType", &CSceneTransitionController::m_TransitionType);
}

// ---- CSceneTransitionFlash ----

void CSceneTransitionFlash::OnCreate() {
  Transform* layers = transform()->Find(TransitionLayout::Layers);
  auto direct = [&](const char* name) -> Image* {
    // The circles sit under "Layers" so its animations can move them; directly under the
    // controller is accepted as well.
    for (Transform* parent : {layers, transform()}) {
      // "Layers" is searched first and wins when both places have an image of that name. It is
      // null when the controller has no such child.
      if (!parent) continue;
      if (GameObject* go = Utilities::FindObjectChild(parent->gameObject(), name))
        if (Image* img = go->GetComponent<Image>()) return img;
    }
    return nullptr;
  };
  // Unlike direct, this has no second place to look: without "Layers" the result is null.
  auto below = [&](const char* name) -> Image* {
    GameObject* go = layers ? Utilities::FindObject(layers->gameObject(), name) : nullptr;
    return go ? go->GetComponent<Image>() : nullptr;
  };
  m_CircleFollowerImg = direct("Circle Follower");
  m_CircleFollowerFadeImg = direct("Circle Follower Fade");
  m_FullCircleImg = direct("Full Circle");
  m_CircleStartImg = below("Circle Start");
  m_CircleFadeImg = below("Circle Fade");
}

void CSceneTransitionFlash::SetTransitionColor(Color color) {
  // Stays null until the controller's Init has found the manager, so colouring before that does
  // nothing.
  if (!m_TransitionManager) return;
  Image* imgs[] = {m_CircleFollowerImg.get(), m_CircleFollowerFadeImg.get(), m_CircleStartImg.get(),
                   m_CircleFadeImg.get(), m_FullCircleImg.get()};
  // All five images are checked before the first is coloured, so a template that lacks one keeps
  // its own colours instead of showing a mix.
  for (Image* i : imgs)
    if (!i) return;
  for (Image* i : imgs) i->color(color);
}

void CSceneTransitionFlash::Fields(FieldList<CSceneTransitionFlash>& f) {
  // The field belongs to the base class but is listed again here, because this class has its own
  // field list.
  f.add("m_TransitionType", &CSceneTransitionController::m_TransitionType);
}

// ---- CSceneTransitionEvent ----

void CSceneTransitionEvent::OnCompleteTransition() {
  if (auto* m = CSceneTransitionManager::Instance()) m->TriggerTransitionComplete();
}
void CSceneTransitionEvent::OnDisableUserInput() { CSceneTransitionManager::SetUserInput(false); }
void CSceneTransitionEvent::OnEnableUserInput() { CSceneTransitionManager::SetUserInput(true); }
void CSceneTransitionEvent::OnShowThreat() {
  if (auto* m = CSceneTransitionManager::Instance()) m->ShowThreat();
}
void CSceneTransitionEvent::OnHideThreat() {
  if (auto* m = CSceneTransitionManager::Instance()) m->HideThreat();
}
void CSceneTransitionEvent::OnShowCharAnim() {
  if (auto* m = CSceneTransitionManager::Instance()) m->ShowChar();
}
void CSceneTransitionEvent::OnHideCharAnim() {
  if (auto* m = CSceneTransitionManager::Instance()) m->HideChar();
}
void CSceneTransitionEvent::RandomFlashTransitionColor() {
  if (auto* m = CSceneTransitionManager::Instance()) m->RandomFlashTransitionColor();
}

// ---- CSceneTransitionManager ----

CSceneTransitionManager* CSceneTransitionManager::Instance() {
  if (auto* live = m_Instance.get()) return live;
  // While the template is being instantiated its own components may ask for the service. They get
  // null instead of starting a second build.
  if (gCreating) return nullptr;
  SceneLoadWatch* watch = Watch();
  if (watch->noTemplate) return nullptr;  // reported once already
  CConfigManager* cfg = CConfigManager::Instance();
  CGeneralGameConfig* config = cfg ? cfg->GeneralGameConfig() : nullptr;
  if (!config) return nullptr;  // the configuration reports its own file
  const std::string& path = config->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH();
  const std::string key = CConfigManager::GENERAL_GAME_CONFIG_PATH + ": SCREEN_TRANSITION_PREFAB_RESOURCE_PATH";
  // Marks the template as unusable, so later calls return early and the warning appears once. An
  // empty reason means the cause has already been logged.
  auto without = [&](const std::string& why) -> CSceneTransitionManager* {
    watch->noTemplate = true;
    if (!why.empty()) Log::Warning(key + " " + why + "; scenes change without a transition");
    return nullptr;
  };
  if (path.empty()) return without("is empty");
  std::error_code ec;
  // Tested before loading so the log can name the configuration key. The error code overload
  // reports a file system error as false instead of throwing. A path "A/B" is looked up as
  // "Resources/A/B.json".
  if (!std::filesystem::is_regular_file(Resources::AssetPath("Resources/" + path + ".json"), ec))
    return without("names '" + path + "', which is not in the content pack");
  auto prefab = Resources::Load(path);
  if (!prefab) return without("");  // the loader said why
  gCreating = true;
  gCreatingPath = path;
  // The new manager's Awake reads gCreatingPath, so both globals are set before this call and
  // cleared right after it.
  GameObject* root = Instantiate(prefab);
  gCreating = false;
  gCreatingPath.clear();
  // An object came out but no manager claimed the instance, so the object is of no use and is
  // removed again.
  if (root && !m_Instance) {
    Log::Error("Transition template '" + path + "' has no CSceneTransitionManager on its root");
    Destroy(root);
    return without("");
  }
  return m_Instance.get();
}

void CSceneTransitionManager::LoadSceneWithTransition(const std::string& sceneName, SceneTransitionType type) {
  if (CSceneTransitionManager* m = Instance()) return m->DeloyTransitionToScene(sceneName, type);
  // No service (reported when it was looked for): the game still moves on.
  TraceEvent("transition_skipped").Str("type", EnumName(type)).Emit();
  Utilities::LoadSceneByName(sceneName);
}

void CSceneTransitionManager::Awake() {
  // A second manager stops here and sets up nothing, so it does not cover the screen or start
  // another opening.
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  // Empty when the manager was not built by Instance(); TemplateName then falls back to the
  // object's name.
  m_TemplatePath = gCreatingPath;
  Watch();  // failed scene loads reach the service from now on
  // Fills the controller list, which the opening windscreen below is looked up in.
  Init();
  // The game opens covered by the windscreen, which lifts by itself after a second.
  LoopSceneTransition(SceneTransitionType::Windscreen);
  StartCoroutine(GameUtils::DelayCallBack(1.f, Bind(this, [this] { EndOpening(); })));
  InitLoadingState();
  // The loading extras show only under a covering transition, never over the first frame.
  HideThreat();
  HideChar();
}

void CSceneTransitionManager::EndOpening() {
  // Cleared first, because Uncover leaves the screen covered while this is true.
  m_EnterMenuFirst = false;
  CSceneTransitionController* other = m_CurTransitionController.get();
  // Closing the windscreen makes it the current controller, so another one is remembered here and
  // put back below. Example: a flash request at 0.4 s makes the flash current; at 1 s the
  // windscreen closes and the flash becomes current again.
  if (other && other->TransitionType() == SceneTransitionType::Windscreen) other = nullptr;
  CloseSceneTransition(SceneTransitionType::Windscreen);
  if (!other) return;
  // A request made during the opening second covers with its own transition: the later uncover
  // belongs to it, and a scene that already asked to be uncovered (refused then) is uncovered now.
  m_CurTransitionController = other;
  // While the request is still covering, its completion event has yet to come and the cover must
  // stay.
  if (!m_IsTransiting && other->IsCovering()) Uncover();
}

std::string CSceneTransitionManager::TemplateName() const {
  if (m_TemplatePath.empty()) return "transition template '" + gameObject()->name() + "'";
  return Resources::AssetPath("Resources/" + m_TemplatePath + ".json");
}

void CSceneTransitionManager::Init() {
  m_EnterMenuFirst = true;
  m_IsTransiting = false;
  m_ThreatIndex = 0;
  m_TransitionControllerList.clear();
  for (Transform* child : transform()->children()) {
    auto* c = child->gameObject()->GetComponent<CSceneTransitionController>();
    if (!c) continue;
    c->Init();
    // Checked once here, so a request never waits for a cover that cannot come.
    if (std::string why = c->CannotPlayReason(); !why.empty())
      Log::Error(TemplateName() + ": the " + EnumName(c->TransitionType()) + " transition on '" +
                 c->gameObject()->Path() + "' cannot play (" + why + "); its requests run without it");
    // A controller that cannot play is kept in the list too. Request then finds it, sees that it
    // cannot play, and goes on directly without reporting the type as missing.
    m_TransitionControllerList.push_back(c);
  }
}

// Collects the optional loading extras. A missing part ends the setup or skips one threat, its
// reference stays null, and the show and hide methods pass over it.
void CSceneTransitionManager::InitLoadingState() {
  Transform* loading = transform()->Find(TransitionLayout::LoadingState);
  if (!loading || loading->parent() != transform()) return;
  GameObject* threatsGo = Utilities::FindObjectChild(loading->gameObject(), TransitionLayout::Threats);
  if (!threatsGo) return;
  m_ThreatsGO = threatsGo;
  Transform* threats = threatsGo->transform();
  m_ThreatControllerList.clear();
  for (Transform* t : threats->children()) {
    GameObject* ctrlGo = Utilities::FindObjectChild(t->gameObject(), TransitionLayout::ThreatController);
    GameObject* pathGo = Utilities::FindObjectChild(t->gameObject(), TransitionLayout::ThreatPath);
    auto* threat = ctrlGo ? ctrlGo->GetComponent<CLoadingThreatController>() : nullptr;
    auto* line = pathGo ? pathGo->GetComponent<UILineRenderer>() : nullptr;
    // A threat needs both its controller and its path line; an entry with just one is left out and
    // so takes no turn in ShowThreat.
    if (!threat || !line) continue;
    threat->SetPathPoints(line->points());
    m_ThreatControllerList.push_back(threat);
  }
  GameObject* mainChar = Utilities::FindObjectChild(loading->gameObject(), TransitionLayout::MainChar);
  m_MarlowinController = mainChar ? mainChar->GetComponent<CLoadingCharController>() : nullptr;
  if (!m_MarlowinController) return;
  GameObject* marlowin = Utilities::FindObjectChild(mainChar, TransitionLayout::Marlowin);
  m_MarlowinSkeGraphic = marlowin ? marlowin->GetComponent<SkeletonGraphic>() : nullptr;
}

void CSceneTransitionManager::Start() {
  // A negative index means the slot has not been found yet. If several slots have the name, the
  // last one is kept.
  if (m_MarlowinWaveSlot < 0) {
    SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
    if (Skeleton* sk = g ? g->skeleton() : nullptr) {
      for (size_t i = 0; i < sk->slots().size(); ++i)
        if (sk->slots()[i].name() == TransitionLayout::WaveSlot) m_MarlowinWaveSlot = int(i);
    }
  }
  HideThreat();
  HideChar();
}

Slot* CSceneTransitionManager::MarlowinWaveSlot() const {
  SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
  Skeleton* sk = g ? g->skeleton() : nullptr;
  // Range and name are checked on each call, so an index taken from a different skeleton gives
  // null instead of colouring another slot.
  if (!sk || m_MarlowinWaveSlot < 0 || m_MarlowinWaveSlot >= int(sk->slots().size())) return nullptr;
  Slot& s = sk->slots()[size_t(m_MarlowinWaveSlot)];
  return s.name() == TransitionLayout::WaveSlot ? &s : nullptr;
}

void CSceneTransitionManager::DeloyTransition(Action action, SceneTransitionType transitionType) {
  Request(std::move(action), {}, transitionType);
}

void CSceneTransitionManager::DeloyTransitionToScene(const std::string& sceneName, SceneTransitionType transitionType) {
  Request(nullptr, sceneName, transitionType);
}

// Both public forms end here, with either a scene or an action filled in. The direct path below
// runs it at once and leaves the transition flag and user input alone.
void CSceneTransitionManager::Request(Action action, std::string sceneName, SceneTransitionType type) {
  if (m_IsTransiting) return;  // a second tap, or another request mid-way: dropped
  CSceneTransitionController* c = Find(type);
  if (!c || !c->CanPlay()) {
    // A controller that cannot play was reported when the template was built.
    if (!c && std::find(m_ReportedTypes.begin(), m_ReportedTypes.end(), type) == m_ReportedTypes.end()) {
      m_ReportedTypes.push_back(type);
      Log::Error(TemplateName() + ": no " + EnumName(type) + " transition under '" + gameObject()->name() +
                 "'; its requests run without it");
    }
    TraceEvent("transition_skipped").Str("type", EnumName(type)).Emit();
    if (!sceneName.empty())
      Utilities::LoadSceneByName(sceneName);
    else if (action)
      action();
    return;
  }
  // Stored before the animation starts, because its completion event is what takes these out.
  m_OnTransitionComplete = std::move(action);
  m_PendingScene = std::move(sceneName);
  // Lets the completion tell a request whose action has vanished from an event that belongs to no
  // request.
  m_HasRequest = true;
  m_IsTransiting = true;
  // At once, not from the animation's first event: that comes after this frame's input, and
  // a second tap in the same frame must not get through.
  SetUserInput(false);
  PlaySceneTranstion(type);
}

void CSceneTransitionManager::SetUserInput(bool on) {
  // Repeated calls with the same state end here, so the trace holds one event per change.
  if (EventSystem::IsEnabled() == on) return;
  EventSystem::SetEnabled(on);
  TraceEvent("user_input").Bool("on", on).Emit();
}

void CSceneTransitionManager::Uncover() {
  // The opening windscreen lifts by itself.
  if (!m_EnterMenuFirst)
    if (CSceneTransitionController* c = m_CurTransitionController.get(); c && c->IsCovering()) c->PlayCloseTransition();
  // Runs even when no controller is closed, so a call during the opening still gives input back.
  SetUserInput(true);
}

void CSceneTransitionManager::RecoverFromFailedLoad() {
  if (m_IsTransiting) return;  // still covering for a request: its own outcome follows
  Uncover();
}

void CSceneTransitionManager::CloseAllTransitions(float delay) {
  // During the opening this does nothing; EndOpening lifts the windscreen and then uncovers what a
  // request has left covered.
  if (m_EnterMenuFirst || m_TransitionControllerList.empty()) return;
  Action close = Bind(this, [this] {
    // The current controller is read when the delay ends, not when the close is asked for.
    if (CSceneTransitionController* c = m_CurTransitionController.get()) c->PlayCloseTransition();
  });
  // Zero waits a frame, so a scene's first-run request lands after that frame.
  StartCoroutine(delay > 0 ? GameUtils::DelayCallBack(delay, std::move(close))
                           : GameUtils::DelayOneFrameCallback(std::move(close)));
}

// The first controller of a type wins; destroyed ones are skipped.
CSceneTransitionController* CSceneTransitionManager::Find(SceneTransitionType type) const {
  for (const auto& c : m_TransitionControllerList)
    if (c && c->TransitionType() == type) return c.get();
  return nullptr;
}

void CSceneTransitionManager::PlaySceneTranstion(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    // Recorded as current, because the later uncover closes the current controller and is not told
    // a type.
    m_CurTransitionController = c;
    c->PlayExpandTransition();
  }
}

void CSceneTransitionManager::LoopSceneTransition(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    m_CurTransitionController = c;
    // Goes straight to the held cover without Expand, so the game opens already covered.
    c->PlayLoopTransition();
  }
}

void CSceneTransitionManager::CloseSceneTransition(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    // The closed controller becomes the current one as well, which is why EndOpening has to put
    // another back.
    m_CurTransitionController = c;
    c->PlayCloseTransition();
  }
}

void CSceneTransitionManager::TriggerTransitionComplete() {
  // Cleared before the scene loads: RecoverFromFailedLoad ignores a failure while this is true,
  // and an action run below may start a new request of its own.
  m_IsTransiting = false;
  // Taken out before they run: a second completion event must not load the scene twice.
  const bool requested = m_HasRequest;
  m_HasRequest = false;
  Action action = std::move(m_OnTransitionComplete);
  // Reset explicitly, since a moved-from object need not be empty. The scene name is swapped with
  // an empty string for the same reason.
  m_OnTransitionComplete.reset();
  std::string scene;
  scene.swap(m_PendingScene);
  if (!scene.empty()) {
    Utilities::LoadSceneByName(scene);  // a failure comes back through the world's report
  } else if (action) {
    // Works on the local copy, so an action that makes a new request can store it without
    // disturbing the one being run.
    action();
  } else if (requested) {
    CSceneTransitionController* c = m_CurTransitionController.get();
    Log::Warning(
        "The " + (c ? EnumName(c->TransitionType()) : std::string("scene")) +
        " transition covered the screen but its action is gone (empty, or its owner was destroyed); uncovering");
    // Nothing will run behind this cover, so no new scene would ask for it to be lifted. An event
    // without a request reaches no branch and changes nothing.
    Uncover();
  }
}

void CSceneTransitionManager::ShowThreat() {
  GameObject* threats = m_ThreatsGO.get();
  if (!threats) return;
  threats->SetActive(true);
  // All are switched off first, so the threat from the last showing does not stay beside the new
  // one.
  for (const auto& t : m_ThreatControllerList)
    if (t) t->EnableGO(false);
  int n = int(m_ThreatControllerList.size());
  if (n > 0) {
    // Advances before showing, so with three threats the order from index 0 is 1, 2, 0. With one
    // threat the result is 0 each time.
    m_ThreatIndex = (m_ThreatIndex + 1) % n;
    if (CLoadingThreatController* t = m_ThreatControllerList[size_t(m_ThreatIndex)].get()) t->EnableGO(true);
  }
  if (CLoadingCharController* ch = m_MarlowinController.get()) {
    // Bound to the character and not to the service, since the callback uses only the character.
    GameUtils::DelayCallBackGlobal(
        0.5f, Bind(ch, [ch] { ch->ChangeAnim(ENumCollection::MarlowinAnim::Bot_Swim_Scare, true); }));
  }
  SetWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::HideThreat() {
  if (GameObject* threats = m_ThreatsGO.get()) threats->SetActive(false);
}

void CSceneTransitionManager::SetCharVisible(bool visible) {
  SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
  if (!g) return;
  // Hides by zero alpha and zero scale and leaves the objects active. Showing sets alpha to 1 and
  // scale to one, so other values they had before are not restored.
  for (Graphic* r : g->gameObject()->GetComponentsInChildren<Graphic>(true)) {
    Color c = r->color();
    c.a = visible ? 1.f : 0.f;
    r->color(c);
    r->transform()->localScale(visible ? Vec3::One() : Vec3::Zero());
  }
}

void CSceneTransitionManager::ShowChar() {
  if (!m_MarlowinSkeGraphic) return;
  SetCharVisible(true);
  if (CLoadingCharController* ch = m_MarlowinController.get()) {
    ch->ChangeAnim(ENumCollection::MarlowinAnim::Bot_Swim, true);
    ch->RandomSkin();
  }
  // Uses the colour last picked by RandomFlashTransitionColor, so the wave matches the flash.
  SetWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::HideChar() { SetCharVisible(false); }

void CSceneTransitionManager::RandomFlashTransitionColor() {
  // With another kind of controller current, nothing is picked and the previous colour stays in
  // use.
  auto* flash = dynamic_cast<CSceneTransitionFlash*>(m_CurTransitionController.get());
  if (!flash) return;
  int n = int(m_TransitionColorArr.size());
  // White when the colour list is empty, which also avoids drawing from an empty range.
  Color c = n > 0 ? m_TransitionColorArr[size_t(Random::Range(0, n))] : Color::White();
  // Kept because the threat and the character may be shown after this event, and both read it
  // then.
  m_MainTransitionColor = c;
  flash->SetTransitionColor(c);
  for (const auto& t : m_ThreatControllerList)
    if (t) t->SetWaterChunkColor(c);
  SetWaveColor(c);
}

void CSceneTransitionManager::SetWaveColor(Color c) {
  if (Slot* s = MarlowinWaveSlot()) s->color = c;
}

void CSceneTransitionManager::Fields(FieldList<CSceneTransitionManager>& f) {
  f.add("m_TransitionColorArr", &CSceneTransitionManager::m_TransitionColorArr);
}

ZS_COMPONENT(CSceneTransitionController)
ZS_COMPONENT(CSceneTransitionFlash)
ZS_COMPONENT(CSceneTransitionEvent)
ZS_COMPONENT(CSceneTransitionManager)

namespace {
// The event string is made from the method's own name, so renaming a method also renames the event
// that animations must send.
#define ZS_TRANSITION_EVENT_(name) Messages::Register<CSceneTransitionEvent>(#name, &CSceneTransitionEvent::name)
[[maybe_unused]] const bool gEventsRegistered =
    ZS_TRANSITION_EVENT_(OnCompleteTransition) && ZS_TRANSITION_EVENT_(OnDisableUserInput) &&
    ZS_TRANSITION_EVENT_(OnEnableUserInput) && ZS_TRANSITION_EVENT_(OnShowThreat) &&
    ZS_TRANSITION_EVENT_(OnHideThreat) && ZS_TRANSITION_EVENT_(OnShowCharAnim) &&
    ZS_TRANSITION_EVENT_(OnHideCharAnim) && ZS_TRANSITION_EVENT_(RandomFlashTransitionColor);
#undef ZS_TRANSITION_EVENT_
}  // namespace
