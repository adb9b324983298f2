#include "components/spine_controll.h"

#include <algorithm>

#include "frame/utilities.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"

using namespace zs;

namespace {
// Reference of the comparisons when no mask has stamped one on the material, as the skeleton's
// own mask interaction uses: where any sprite mask drew, the buffer holds its id (at least 1),
// elsewhere 0. So LessEqual draws inside masks and Greater outside them; with 0, Greater
// would draw nowhere and LessEqual everywhere.
constexpr float kMaskStencilRef = 1;
}  // namespace

void SpineControll::Awake() {
  p_Skele = GetComponent<SkeletonAnimation>();
  if (!p_Skele) p_SkeleGraphic = GetComponent<SkeletonGraphic>();
  m_SpineMeshRD = p_Skele ? static_cast<Renderer*>(p_Skele.get()) : GetComponent<Renderer>();
  m_MatToReplaceList.clear();
}

void SpineControll::Start() {
  m_Started = true;
  // A skeleton rebuilt later (asset reloaded) has a new state to listen to.
  if (SkeletonPlayer* p = Player())
    m_RebuiltId = p->stateRebuilt.Add(Bind<SkeletonPlayer&>(this, [this](SkeletonPlayer&) { Listen(); }));
  Listen();
}

void SpineControll::OnDestroy() {
  // Leave the state if the skeleton outlives this component (a dead listener would only be
  // skipped). Only the state the listener joined: a later one may reuse its id for another.
  SkeletonPlayer* p = Player();
  if (p && p->state() && p->state()->serial() == m_ListenedSerial) p->state()->RemoveListener(m_ListenerId);
  if (p && m_RebuiltId) p->stateRebuilt.Remove(m_RebuiltId);
  m_ListenedSerial = 0;
  m_RebuiltId = 0;
}

SkeletonPlayer* SpineControll::Player() const {
  if (auto* s = p_Skele.get()) return s;
  if (auto* g = p_SkeleGraphic.get()) return g;
  return nullptr;
}

AnimationState* SpineControll::State() {
  SkeletonPlayer* p = Player();
  if (!p || !p->state()) return nullptr;
  Listen();
  return p->state();
}

bool SpineControll::EnsureSkeleton() {
  SkeletonPlayer* p = Player();
  if (!p) return false;
  // An existing skeleton is kept. A missing asset is tried once (the loader logs it).
  if (!p->valid() && !p->skeletonDataAsset.empty() && p->skeletonDataAsset != m_TriedAsset) {
    m_TriedAsset = p->skeletonDataAsset;
    p->Initialize();
  }
  if (!p->valid()) return false;
  Listen();
  return true;
}

void SpineControll::Listen() {
  if (!m_Started) return;
  SkeletonPlayer* p = Player();
  AnimationState* st = p ? p->state() : nullptr;
  // By serial: a state rebuilt where a freed one lived has the same address but is new.
  if (!st || st->serial() == m_ListenedSerial) return;
  AnimationListeners l;
  l.complete = Bind<TrackEntry&>(this, [this](TrackEntry& e) { OnComplete(e); });
  m_ListenerId = st->AddListener(std::move(l));
  m_ListenedSerial = st->serial();
}

void SpineControll::OnComplete(TrackEntry&) {
  if (!m_Action) return;
  // The name current on track 0, not the completed entry's: an overlay on another track, or
  // an entry that already handed track 0 on, reports what track 0 plays (nothing: "").
  std::string name;
  if (SkeletonPlayer* p = Player(); p && p->state())
    if (auto cur = p->state()->GetCurrent(0)) name = cur->animationName();
  // A copy: the listener usually clears (or replaces) itself while it runs.
  auto action = m_Action;
  action(name);
}

void SpineControll::ChangeAnim(const std::string& _Name, bool _Loop) {
  AnimationState* st = State();
  if (!st) return;
  m_TrackEntry = st->SetAnimation(0, _Name, _Loop);
}

void SpineControll::ChangeAnimOther(const std::string& _Name, bool _Loop) {
  AnimationState* st = State();
  if (!st) return;
  if (auto cur = st->GetCurrent(0); cur && cur->animationName() == _Name) return;
  m_TrackEntry = st->SetAnimation(0, _Name, _Loop);
}

void SpineControll::AddAnim(const std::string& _Name, bool _Loop) {
  AnimationState* st = State();
  if (!st) return;
  // The delay is one cycle of the entry it follows, counted from that entry's start.
  float delay = m_TrackEntry ? m_TrackEntry->animation().duration : 0.f;
  if (auto e = st->AddAnimation(0, _Name, _Loop, delay)) m_TrackEntry = e;
}

void SpineControll::SetSpeed(float _Value) {
  if (SkeletonPlayer* p = Player()) p->timeScale = _Value;
}

float SpineControll::GetTime() const { return m_TrackEntry ? m_TrackEntry->AnimationTime() : 0.f; }

bool SpineControll::CompareAnimationName(const std::string& _Name) const {
  SkeletonPlayer* p = Player();
  if (!p || !p->state()) return false;
  auto cur = p->state()->GetCurrent(0);
  return cur && cur->animationName() == _Name;
}

void SpineControll::ChangeSkin(const std::string& _NameSkin) {
  if (!EnsureSkeleton()) return;
  Skeleton* s = Player()->skeleton();
  if (s->SetSkin(_NameSkin)) s->SetSlotsToSetupPose();
}

void SpineControll::ChangeSkin(int skinIndex) {
  SkeletonPlayer* p = Player();
  if (!p || !p->skeleton() || !p->skeletonData()) return;
  Skeleton* s = p->skeleton();
  if (s->SetSkin(skinIndex)) s->SetToSetupPose();
}

void SpineControll::ResetPose() {
  if (SkeletonPlayer* p = Player(); p && p->skeleton()) p->skeleton()->SetToSetupPose();
}

void SpineControll::ChangeColor(Color _Color) {
  if (!EnsureSkeleton()) return;
  for (Slot& slot : Player()->skeleton()->slots()) slot.color = _Color;
}

void SpineControll::ChangeColorSpine(Color _Color) {
  if (!EnsureSkeleton()) return;
  Player()->skeleton()->color = _Color;
}

void SpineControll::ChangeMaskInteraction(SpriteMaskInteraction maskInteraction, bool manual) {
  SkeletonAnimation* ske = p_Skele.get();
  if (!ske || !m_SpineMeshRD) return;
  switch (maskInteraction) {
    case SpriteMaskInteraction::VisibleOutsideMask:
      // Manual: the renderer itself stays unmasked and the materials test "greater".
      ske->maskInteraction = manual ? SpriteMaskInteraction::None : SpriteMaskInteraction::VisibleOutsideMask;
      if (manual) ChangeRenderMatsProperty(StencilComp::Greater);
      break;
    case SpriteMaskInteraction::VisibleInsideMask:
      ske->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
      if (manual) ChangeRenderMatsProperty(StencilComp::LessEqual);
      break;
    case SpriteMaskInteraction::None:
      ske->maskInteraction = SpriteMaskInteraction::None;
      if (manual) ChangeRenderMatsProperty(StencilComp::Always);
      break;
    default:
      break;
  }
}

void SpineControll::ChangeRenderMatsProperty(StencilComp stencilCompare) {
  Renderer* rd = m_SpineMeshRD.get();
  if (!rd) return;
  m_MatToReplaceList.clear();
  // Our renderers draw with one shared material. Without one of its own the skeleton draws
  // with the global default that every sprite shares: it gets its own copy first, so the
  // stencil reaches this skeleton and no one else.
  if (!rd->sharedMaterial() || rd->sharedMaterial() == Material::Default()) {
    MaterialPtr own = Material::Default()->Clone();
    own->name(own->name() + " (Instance)");
    rd->sharedMaterial(own);
  }
  std::vector<MaterialPtr> shared{rd->sharedMaterial()};
  for (auto& m : Utilities::RemoveCollectionDuplicate(shared)) m_MatToReplaceList.push_back(m);
  for (auto& m : m_MatToReplaceList) {
    m->SetFloat("_StencilComp", float(int(stencilCompare)));
    if (!(m->GetFloat("_Stencil") > 0)) m->SetFloat("_Stencil", kMaskStencilRef);  // a mask's own id stays
  }
}

ZS_COMPONENT(SpineControll)
