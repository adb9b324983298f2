#include "flow/scene_transition.h"

#include "flow/loading_screen.h"
#include "frame/config_manager.h"
#include "frame/game_utils.h"
#include "frame/utilities.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/trace/trace.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"
#include "platform/core/singleton.h"

using namespace zs;
using SceneTransitionType = ENumCollection::SceneTransitionType;

namespace {
const char* const kWaveSlot = "Loading_Quelo/Effect_Nuoc2";
bool gCreating = false;  // the template's own creation may ask for the service again

Routine WaitThen(float delay, Action then) {
  // Zero waits a frame, so a scene's first-run request lands after that frame.
  if (delay > 0) co_await WaitForSeconds{delay};
  else co_await NextFrame{};
  then();
}
}  // namespace

// ---- CSceneTransitionController ----

void CSceneTransitionController::Init() {
  m_TransitionManager = CSceneTransitionManager::m_Instance;
  if (!m_TransitionManager || m_TransitionAnimator) return;
  if (Transform* layers = transform()->Find("Layers")) {
    if (layers->parent() == transform()) m_TransitionAnimator = layers->gameObject()->GetComponent<Animator>();
  }
}

void CSceneTransitionController::Play(TransitionAnim anim) {
  Animator* a = m_TransitionAnimator.get();
  if (!a) return;
  TraceEvent("transition").Str("type", EnumName(m_TransitionType)).Str("state", EnumName(anim)).Emit();
  a->Play(EnumName(anim));
}

void CSceneTransitionController::Fields(FieldList<CSceneTransitionController>& f) {
  f.add("m_TransitionType", &CSceneTransitionController::m_TransitionType);
}

// ---- CSceneTransitionFlash ----

void CSceneTransitionFlash::OnCreate() {
  Transform* layers = transform()->Find("Layers");
  auto direct = [&](const char* name) -> Image* {
    // The circles sit under "Layers" so its animations can move them; directly under the
    // controller is accepted as well.
    for (Transform* parent : {layers, transform()}) {
      if (!parent) continue;
      if (GameObject* go = Utilities::FindObjectChild(parent->gameObject(), name))
        if (Image* img = go->GetComponent<Image>()) return img;
    }
    return nullptr;
  };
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
  if (!m_TransitionManager) return;
  Image* imgs[] = {m_CircleFollowerImg.get(), m_CircleFollowerFadeImg.get(), m_CircleStartImg.get(),
                   m_CircleFadeImg.get(), m_FullCircleImg.get()};
  for (Image* i : imgs)
    if (!i) return;
  for (Image* i : imgs) i->color(color);
}

void CSceneTransitionFlash::Fields(FieldList<CSceneTransitionFlash>& f) {
  f.add("m_TransitionType", &CSceneTransitionController::m_TransitionType);
}

// ---- CSceneTransitionEvent ----

void CSceneTransitionEvent::OnCompleteTransition() {
  if (auto* m = CSceneTransitionManager::Instance()) m->TriggerTransitionComplete();
}
void CSceneTransitionEvent::OnDisableUserInput() { EventSystem::SetEnabled(false); }
void CSceneTransitionEvent::OnEnableUserInput() { EventSystem::SetEnabled(true); }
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
  if (gCreating) return nullptr;
  CConfigManager* cfg = CConfigManager::Instance();
  CGeneralGameConfig* config = cfg ? cfg->GeneralGameConfig() : nullptr;
  if (!config) return nullptr;
  const std::string& path = config->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH();
  if (path.empty()) return nullptr;
  auto prefab = Resources::Load(path);  // a missing file is logged by the loader
  if (!prefab) return nullptr;
  gCreating = true;
  GameObject* root = Instantiate(prefab);
  gCreating = false;
  if (root && !m_Instance) {
    Log::Error("Transition template '" + path + "' has no CSceneTransitionManager on its root");
    Destroy(root);
  }
  return m_Instance.get();
}

void CSceneTransitionManager::Awake() {
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  Init();
  // The game opens covered by the windscreen, which lifts by itself after a second.
  LoopSceneTransition(SceneTransitionType::Windscreen);
  StartCoroutine(WaitThen(1.f, Bind(this, [this] {
    m_EnterMenuFirst = false;
    CloseSceneTransition(SceneTransitionType::Windscreen);
  })));
  InitLoadingState();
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
    m_TransitionControllerList.push_back(c);
  }
}

void CSceneTransitionManager::InitLoadingState() {
  Transform* loading = transform()->Find("LoadingState");
  if (!loading || loading->parent() != transform()) return;
  GameObject* threatsGo = Utilities::FindObjectChild(loading->gameObject(), "Threats");
  if (!threatsGo) return;
  m_ThreatsGO = threatsGo;
  Transform* threats = threatsGo->transform();
  m_ThreatControllerList.clear();
  for (Transform* t : threats->children()) {
    GameObject* ctrlGo = Utilities::FindObjectChild(t->gameObject(), "Controller");
    GameObject* pathGo = Utilities::FindObjectChild(t->gameObject(), "Path");
    auto* threat = ctrlGo ? ctrlGo->GetComponent<CLoadingThreatController>() : nullptr;
    auto* line = pathGo ? pathGo->GetComponent<UILineRenderer>() : nullptr;
    if (!threat || !line) continue;
    threat->SetPathPoints(line->points());
    m_ThreatControllerList.push_back(threat);
  }
  GameObject* mainChar = Utilities::FindObjectChild(loading->gameObject(), "MainChar");
  m_MarlowinController = mainChar ? mainChar->GetComponent<CLoadingCharController>() : nullptr;
  if (!m_MarlowinController) return;
  GameObject* marlowin = Utilities::FindObjectChild(mainChar, "Marlowin");
  m_MarlowinSkeGraphic = marlowin ? marlowin->GetComponent<SkeletonGraphic>() : nullptr;
}

void CSceneTransitionManager::Start() {
  if (m_MarlowinWaveSlot < 0) {
    SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
    if (Skeleton* sk = g ? g->skeleton() : nullptr) {
      for (size_t i = 0; i < sk->slots().size(); ++i)
        if (sk->slots()[i].name() == kWaveSlot) m_MarlowinWaveSlot = int(i);
    }
  }
  HideThreat();
  HideChar();
}

Slot* CSceneTransitionManager::MarlowinWaveSlot() const {
  SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
  Skeleton* sk = g ? g->skeleton() : nullptr;
  if (!sk || m_MarlowinWaveSlot < 0 || m_MarlowinWaveSlot >= int(sk->slots().size())) return nullptr;
  Slot& s = sk->slots()[size_t(m_MarlowinWaveSlot)];
  return s.name() == kWaveSlot ? &s : nullptr;
}

void CSceneTransitionManager::DeloyTransition(Action action, SceneTransitionType transitionType) {
  if (m_IsTransiting) return;  // a second tap, or another request mid-way: dropped
  m_OnTransitionComplete = std::move(action);
  m_IsTransiting = true;
  PlaySceneTranstion(transitionType);
}

void CSceneTransitionManager::CloseAllTransitions(float delay) {
  if (m_EnterMenuFirst || m_TransitionControllerList.empty()) return;
  StartCoroutine(WaitThen(delay, Bind(this, [this] {
    if (CSceneTransitionController* c = m_CurTransitionController.get()) c->PlayCloseTransition();
  })));
}

CSceneTransitionController* CSceneTransitionManager::Find(SceneTransitionType type) const {
  for (const auto& c : m_TransitionControllerList)
    if (c && c->TransitionType() == type) return c.get();
  return nullptr;
}

void CSceneTransitionManager::PlaySceneTranstion(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    m_CurTransitionController = c;
    c->PlayExpandTransition();
  }
}

void CSceneTransitionManager::LoopSceneTransition(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    m_CurTransitionController = c;
    c->PlayLoopTransition();
  }
}

void CSceneTransitionManager::CloseSceneTransition(SceneTransitionType type) {
  if (CSceneTransitionController* c = Find(type)) {
    m_CurTransitionController = c;
    c->PlayCloseTransition();
  }
}

void CSceneTransitionManager::TriggerTransitionComplete() {
  m_IsTransiting = false;
  // Taken out before it runs: a second completion event must not load the scene twice.
  Action action = std::move(m_OnTransitionComplete);
  m_OnTransitionComplete.reset();
  if (action) action();
}

void CSceneTransitionManager::ShowThreat() {
  GameObject* threats = m_ThreatsGO.get();
  if (!threats) return;
  threats->SetActive(true);
  for (const auto& t : m_ThreatControllerList)
    if (t) t->EnableGO(false);
  int n = int(m_ThreatControllerList.size());
  if (n > 0) {
    m_ThreatIndex = (m_ThreatIndex + 1) % n;
    if (CLoadingThreatController* t = m_ThreatControllerList[size_t(m_ThreatIndex)].get()) t->EnableGO(true);
  }
  if (CLoadingCharController* ch = m_MarlowinController.get()) {
    GameUtils::DelayCallBackGlobal(0.5f, Bind(ch, [ch] { ch->ChangeAnim(ENumCollection::MarlowinAnim::Bot_Swim_Scare, true); }));
  }
  SetWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::HideThreat() {
  if (GameObject* threats = m_ThreatsGO.get()) threats->SetActive(false);
}

void CSceneTransitionManager::SetCharVisible(bool visible) {
  SkeletonGraphic* g = m_MarlowinSkeGraphic.get();
  if (!g) return;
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
  SetWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::HideChar() { SetCharVisible(false); }

void CSceneTransitionManager::RandomFlashTransitionColor() {
  auto* flash = dynamic_cast<CSceneTransitionFlash*>(m_CurTransitionController.get());
  if (!flash) return;
  int n = int(m_TransitionColorArr.size());
  Color c = n > 0 ? m_TransitionColorArr[size_t(Random::Range(0, n))] : Color::White();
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
#define ZS_TRANSITION_EVENT_(name) Messages::Register<CSceneTransitionEvent>(#name, &CSceneTransitionEvent::name)
[[maybe_unused]] const bool gEventsRegistered = ZS_TRANSITION_EVENT_(OnCompleteTransition) && ZS_TRANSITION_EVENT_(OnDisableUserInput) &&
                               ZS_TRANSITION_EVENT_(OnEnableUserInput) && ZS_TRANSITION_EVENT_(OnShowThreat) &&
                               ZS_TRANSITION_EVENT_(OnHideThreat) && ZS_TRANSITION_EVENT_(OnShowCharAnim) &&
                               ZS_TRANSITION_EVENT_(OnHideCharAnim) && ZS_TRANSITION_EVENT_(RandomFlashTransitionColor);
#undef ZS_TRANSITION_EVENT_
}  // namespace
