/*
 * Implements the tools the child holds, the targets they work on and the timers that decide when a
 * task is solved. A press or release reaches ItemTakecareCtr through its click event, and its two
 * handler lists pass it on to the sprinkler, atomizer and umbrella parts. Spray contacts are found
 * by polling particles against item bounds, and each hit weakens a drop or mark until it is
 * reported to the manager. The umbrella's cover time makes the manager move the rain on, while the
 * hold check reads the tool's active flag directly and runs the action given to its Init.
 */
#include "treecare/care_tools.h"

#include <algorithm>

#include "audio/stb_sound_player.h"
#include "components/spine_controll.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "treecare/manager_takecare.h"

using namespace zs;

namespace {
// May be null, so each use tests the result before calling it.
ManagerTakecare* Manager() { return ManagerTakecare::Instan(); }
}  // namespace

// ---- a tool -----------------------------------------------------------------------------

void ItemTakecareCtr::Fields(FieldList<ItemTakecareCtr>& f) {
  f.add("m_IsUmbrella", &ItemTakecareCtr::m_IsUmbrella)
      .add("m_ClickEvent", &ItemTakecareCtr::m_ClickEvent)
      .add("m_Particle", &ItemTakecareCtr::m_Particle)
      .add("m_IsRotateActive", &ItemTakecareCtr::m_IsRotateActive)
      .add("m_ValueRotateActive", &ItemTakecareCtr::m_ValueRotateActive)
      .add("m_ValueRotateStart", &ItemTakecareCtr::m_ValueRotateStart)
      .add("m_Size", &ItemTakecareCtr::m_Size);
}

void ItemTakecareCtr::Start() {
  if (ClickEvent* click = m_ClickEvent.get()) {
    click->Down += Bind(this, [this] { Down(); });
    click->Up += Bind(this, [this] { Up(); });
    click->Drag += Bind<Vec3>(this, [this](Vec3 p) { Drag(p); });
  }
}

// Takes x and y from the pointer but keeps the tool's own z, so dragging doesn't change its depth.
void ItemTakecareCtr::Drag(Vec3 _Pos) {
  Vec3 p = transform()->position();
  transform()->position({_Pos.x, _Pos.y, p.z});
}

// m_IsActive is set at the press, before the tilt ends, so CheckOnTreeTakecare already counts the
// 0.5 s of tilting. Spray and p_ActionActive wait for the tilt, or follow at once when the tool
// doesn't rotate.
void ItemTakecareCtr::ActiveItem() {
  Tweens::Kill(transform());
  m_IsActive = true;
  if (!m_IsRotateActive) {
    AfterPress();
    return;
  }
  Tweens::DOLocalRotate(transform(), {0, 0, m_ValueRotateActive}, kTiltSeconds).OnComplete(Bind(this, [this] {
    AfterPress();
  }));
}

void ItemTakecareCtr::AfterPress() {
  ShowEffectPrayer();
  p_ActionActive();
}

// Kills a tilt still in progress before turning back, so the two rotations don't compete. The
// release handlers run whether or not the tilt had finished.
void ItemTakecareCtr::DeActiveItem() {
  Tweens::Kill(transform());
  m_IsActive = false;
  if (m_IsRotateActive) Tweens::DOLocalRotate(transform(), {0, 0, m_ValueRotateStart}, kUntiltSeconds);
  if (GameObject* spray = m_Particle.get()) spray->SetActive(false);
  p_ActionDeActive();
  // The umbrella is left out because its handlers start no water sound.
  if (!m_IsUmbrella)
    if (ManagerTakecare* m = Manager()) m->StopAudiowaterTheTree();
}

void ItemTakecareCtr::ShowEffectPrayer() {
  GameObject* spray = m_Particle.get();
  if (!spray) return;
  // The object has to be active before its particle system is told to play.
  spray->SetActive(true);
  if (auto* ps = spray->GetComponent<ParticleSystem>()) ps->Play();
}

// Puts the tool at rest at once, without tweens and without running p_ActionDeActive, so listeners
// aren't told. Its position stays as it was.
void ItemTakecareCtr::Reset() {
  Tweens::Kill(transform());
  m_IsActive = false;
  if (GameObject* spray = m_Particle.get()) spray->SetActive(false);
  transform()->localEulerAngles({0, 0, m_ValueRotateStart});
  transform()->localScale(m_Size);
}

// ---- sprinkler and atomizer -------------------------------------------------------------

void AnimSprinklerCtr::Fields(FieldList<AnimSprinklerCtr>& f) {
  f.add("m_ItemTakeCtr", &AnimSprinklerCtr::m_ItemTakeCtr).add("m_Particle", &AnimSprinklerCtr::m_Particle);
}

// Handlers are added with +=, so they share the lists with other listeners of the same tool.
void AnimSprinklerCtr::Start() {
  ItemTakecareCtr* item = m_ItemTakeCtr.get();
  if (!item) return;
  item->p_ActionActive += Bind(this, [] {
    if (ManagerTakecare* m = Manager()) m->PlayAudiowaterTheTree();
  });
  item->p_ActionDeActive += Bind(this, [] {
    if (ManagerTakecare* m = Manager()) m->StopAllSoundST();
  });
}

void AnimAtomizerCtr::Fields(FieldList<AnimAtomizerCtr>& f) {
  f.add("m_ItemTakeCtr", &AnimAtomizerCtr::m_ItemTakeCtr)
      .add("m_AnimCtr", &AnimAtomizerCtr::m_AnimCtr)
      .add("m_SoundCtr", &AnimAtomizerCtr::m_SoundCtr)
      .add("m_Particle", &AnimAtomizerCtr::m_Particle)
      .add("m_BurstCount", &AnimAtomizerCtr::m_BurstCount);
}

void AnimAtomizerCtr::Start() {
  if (ItemTakecareCtr* item = m_ItemTakeCtr.get()) {
    // Speed 0 on release holds the animation at its current pose, and speed 1 on the next press
    // carries on from there.
    item->p_ActionActive += Bind(this, [this] {
      if (SpineControll* a = m_AnimCtr.get()) a->SetSpeed(1);
    });
    item->p_ActionDeActive += Bind(this, [this] {
      if (SpineControll* a = m_AnimCtr.get()) a->SetSpeed(0);
    });
  }
  // The spray bursts with each puff the animation sounds.
  if (StbSoundPlayerFruits* s = m_SoundCtr.get())
    s->OnPlaySound = Bind(this, [this] {
      if (ParticleSystem* ps = m_Particle.get()) ps->Emit(m_BurstCount);
    });
}

// ---- dew drops and sickness marks -------------------------------------------------------

void ItemCrossAndDewCtr::Fields(FieldList<ItemCrossAndDewCtr>& f) {
  f.add("m_IsDew", &ItemCrossAndDewCtr::m_IsDew)
      .add("m_ValueAbatement", &ItemCrossAndDewCtr::m_ValueAbatement)
      .add("m_RD", &ItemCrossAndDewCtr::m_RD);
}

// A drop records its resting scale and position before the first Drip, since every cycle starts
// from them. A sickness mark needs neither, as it doesn't move.
void ItemCrossAndDewCtr::Start() {
  m_ValueCheck = 1;
  m_IsCheck = true;
  if (!m_IsDew) return;
  m_sizeStart = transform()->localScale();
  m_PosStart = transform()->position();
  Drip();
}

// One cycle falls and shrinks to 0.9, falls further while vanishing, then pauses; its completion
// starts the next with new random times. The three parts last 0.3 to 0.6, 0.1 to 0.3 and 0.3 to
// 0.6 s, so a cycle takes between 0.7 and 1.5 s. A cleared m_IsCheck ends the chain.
void ItemCrossAndDewCtr::Drip() {
  if (!m_IsCheck) return;
  float d1 = Random::Range(0.3f, 0.6f), d2 = Random::Range(0.1f, 0.3f), d3 = Random::Range(0.3f, 0.6f);
  Transform* t = transform();
  t->localScale(m_sizeStart);
  t->position(m_PosStart);
  Tweens::NewSequence()
      .Append(Tweens::DOScale(t, 0.9f, d1).SetEase(Ease::Linear))
      .Join(Tweens::DOLocalMoveY(t, -60, d1).SetEase(Ease::Linear))
      .Append(Tweens::DOLocalMoveY(t, -90, d2).SetEase(Ease::Linear))
      .Join(Tweens::DOScale(t, 0.f, d2).SetEase(Ease::Linear))
      .AppendInterval(d3)
      .SetTarget(t)
      .OnComplete(Bind(this, [this] { Drip(); }));
}

// The strength doubles as the picture's alpha. With 0.1 lost per hit it goes 0.9, 0.8 and so on,
// and the seventh hit brings it to about 0.3 and removes the item.
void ItemCrossAndDewCtr::OnParticleCollision(GameObject*) {
  if (!m_IsCheck) return;
  m_ValueCheck -= m_ValueAbatement;
  if (m_ValueCheck > 0)
    if (SpineControll* rd = m_RD.get()) rd->ChangeColorSpine(Color{1, 1, 1, m_ValueCheck});
  if (m_ValueCheck > 0.3f) return;
  if (SpineControll* rd = m_RD.get()) rd->ChangeColorSpine(Color{1, 1, 1, 0});
  // Cleared before the manager is told, so the item no longer counts as live during that check and
  // can't be reported twice.
  m_IsCheck = false;
  if (ManagerTakecare* m = Manager()) m->CheckCompleteAtomizerOrSprinkler();
  Reset();
}

// Killing the tweens also breaks the drip chain, which would otherwise keep moving a hidden drop.
void ItemCrossAndDewCtr::Reset() {
  Tweens::Kill(transform());
  m_IsCheck = false;
  gameObject()->SetActive(false);
}

// ---- spray contacts ---------------------------------------------------------------------

void SprayHits::Fields(FieldList<SprayHits>& f) {
  f.add("m_Particle", &SprayHits::m_Particle)
      .add("m_ParticleRadius", &SprayHits::m_ParticleRadius)
      .add("m_HitInterval", &SprayHits::m_HitInterval);
}

void SprayHits::Update() {
  const float dt = Time::deltaTime();
  for (auto& c : m_Cooling) c.wait -= dt;
  // Drops entries whose wait has run out, which lets the item be hit again, and entries whose item
  // no longer exists.
  std::erase_if(m_Cooling, [](const Cool& c) { return c.wait <= 0 || !c.item; });
  ParticleSystem* ps = m_Particle.get();
  if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) return;
  // Particles simulated in local space must be converted to world space before they are compared
  // with collider bounds.
  const bool local = ps->simulationSpace == SimulationSpace::Local;
  Transform* at = ps->transform();
  for (ItemCrossAndDewCtr* item : World::Get().FindObjectsOfType<ItemCrossAndDewCtr>()) {
    if (!item->m_IsCheck) continue;
    if (std::any_of(m_Cooling.begin(), m_Cooling.end(), [&](const Cool& c) { return c.item.get() == item; })) continue;
    auto* col = item->gameObject()->GetComponent<Collider2D>();
    if (!col || !col->isActiveAndEnabled()) continue;
    Rect b = col->bounds();
    // Growing the box by the particle radius on each side lets a plain point test stand in for a
    // circle. With radius 8, a 100 by 100 box becomes 116 by 116, its corner moved by -8 on both
    // axes.
    b = {b.x - m_ParticleRadius, b.y - m_ParticleRadius, b.w + 2 * m_ParticleRadius, b.h + 2 * m_ParticleRadius};
    bool hit = false;
    for (const Particle& p : ps->particles()) {
      Vec3 w = local ? at->TransformPoint(p.position) : p.position;
      if (b.Contains({w.x, w.y})) {
        hit = true;
        break;
      }
    }
    if (!hit) continue;
    // One touching particle is enough, and the wait starts before the item is notified. At 0.1 s
    // between hits, a dense spray can't remove an item in a single frame.
    m_Cooling.push_back({item, m_HitInterval});
    item->OnParticleCollision(gameObject());
  }
}

// ---- the rain ---------------------------------------------------------------------------

void RainCtr::Fields(FieldList<RainCtr>& f) {
  f.add("m_TransStartLeft", &RainCtr::m_TransStartLeft)
      .add("m_TransStartRight", &RainCtr::m_TransStartRight)
      .add("m_ListTransPosActive", &RainCtr::m_ListTransPosActive)
      .add("m_BoxCheckUmbrella", &RainCtr::m_BoxCheckUmbrella)
      .add("m_TransPosTutorial", &RainCtr::m_TransPosTutorial)
      .add("m_TransPosEnd", &RainCtr::m_TransPosEnd);
}

void RainCtr::SetBox(bool on) {
  if (BoxCollider2D* box = m_BoxCheckUmbrella.get()) box->enabled(on);
}

// Starts at the right and counts m_Index down from the list size. With three spots the cloud
// visits indices 2, 1 and 0; with an empty list it goes straight to EndRain.
void RainCtr::Init() {
  gameObject()->SetActive(true);
  m_IsFinal = false;
  if (Transform* right = m_TransStartRight.get()) transform()->position(right->position());
  if (m_TransStartLeft) m_TransPosEnd = m_TransStartLeft;  // it leaves through the other side
  m_Index = int(m_ListTransPosActive.size());
  MoveRainNext();
}

void RainCtr::MoveRainNext() {
  // The box stays off during travel and comes back only when the cloud has stopped, so it marks a
  // spot that can be covered.
  SetBox(false);
  m_IsMove = true;
  if (ManagerTakecare* m = Manager()) m->DeActiveTutorial();
  if (m_IsFinal || m_Index <= 0) {
    EndRain();
    return;
  }
  --m_Index;
  // Index 0 is the last spot, so the next call leaves instead of moving on.
  if (m_Index == 0) m_IsFinal = true;
  Transform* spot = m_ListTransPosActive[size_t(m_Index)].get();
  // An empty spot reference keeps the cloud in place, but the tween still runs and enables the box
  // as usual.
  Vec3 to = spot ? spot->position() : transform()->position();
  Tweens::DOMove(transform(), to, kMoveSeconds).OnComplete(Bind(this, [this] {
    SetBox(true);
    if (p_ActionTutorial) {
      // Runs a copy, so the action may replace p_ActionTutorial without destroying the function
      // being executed.
      Action once = p_ActionTutorial;
      once();
    }
    m_IsMove = false;
  }));
}

// m_IsMove is false during the exit, so p_IsMove doesn't report this last trip. The manager hears
// of the end only once the cloud has arrived, just before it is hidden.
void RainCtr::EndRain() {
  if (ManagerTakecare* m = Manager()) m->DeActiveTutorial();
  m_IsMove = false;
  Vec3 to = m_TransPosEnd ? m_TransPosEnd->position() : transform()->position();
  Tweens::DOMove(transform(), to, kMoveSeconds).OnComplete(Bind(this, [this] {
    if (ManagerTakecare* m = Manager()) m->EndTakecare();
    gameObject()->SetActive(false);
  }));
}

// ---- the umbrella -----------------------------------------------------------------------

void UmbrellaCtr::Fields(FieldList<UmbrellaCtr>& f) {
  f.add("m_NameBoxCheckRain", &UmbrellaCtr::m_NameBoxCheckRain)
      .add("m_ValueCheckComplete", &UmbrellaCtr::m_ValueCheckComplete);
}

void UmbrellaCtr::Awake() {
  m_ItemCtr = GetComponent<ItemTakecareCtr>();
  m_Collider = GetComponent<CircleCollider2D>();
  if (ItemTakecareCtr* item = m_ItemCtr.get()) {
    // Plain assignment discards handlers added before this point; other listeners of the umbrella
    // must be added afterwards.
    item->p_ActionActive = Bind(this, [this] { ActiveUmbrella(); });
    item->p_ActionDeActive = Bind(this, [this] { DeActiveUmbrella(); });
  }
}

// The collider is solid while held and a trigger when released.
void UmbrellaCtr::ActiveUmbrella() {
  m_IsActive = true;
  if (CircleCollider2D* c = m_Collider.get()) c->isTrigger = false;
}

void UmbrellaCtr::DeActiveUmbrella() {
  m_IsActive = false;
  if (CircleCollider2D* c = m_Collider.get()) c->isTrigger = true;
}

void UmbrellaCtr::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->gameObject()->name() == m_NameBoxCheckRain) m_IsCheckUpdate = true;
}

void UmbrellaCtr::OnTriggerExit2D(Collider2D* other) {
  if (other && other->gameObject()->name() == m_NameBoxCheckRain) m_IsCheckUpdate = false;
}

// Time adds up only while the umbrella is both held and inside the rain's box, and a pause keeps
// the total. The frame that reaches 3 s only adds its time; the next covered frame clears the
// total and moves the rain.
void UmbrellaCtr::Update() {
  if (!m_IsCheckUpdate || !m_IsActive) return;
  if (m_ValueCheck < m_ValueCheckComplete) {
    m_ValueCheck += Time::deltaTime();
    return;
  }
  m_ValueCheck = 0;
  if (ManagerTakecare* m = Manager()) m->MoveRainNext();
}

// ---- the hold check ---------------------------------------------------------------------

void CheckOnTreeTakecare::Fields(FieldList<CheckOnTreeTakecare>& f) {
  f.add("m_TimeCheckEnd", &CheckOnTreeTakecare::m_TimeCheckEnd);
}

void CheckOnTreeTakecare::Awake() {
  m_BoxItem = GetComponent<BoxCollider2D>();
  m_ItemTakecareCtr = GetComponentInParent<ItemTakecareCtr>();
}

// Arms the check from zero and enables the tree's box; until this is called, Update does nothing.
void CheckOnTreeTakecare::Init(BoxCollider2D* _BoxTree, Action _ActionComplete) {
  m_BoxTree = _BoxTree;
  m_ActionComplete = std::move(_ActionComplete);
  if (BoxCollider2D* box = m_BoxTree.get()) box->enabled(true);
  m_TimeWait = 0;
  m_ActiveCheck = true;
}

void CheckOnTreeTakecare::Complete() {
  // The box goes off before the action runs, so a box that the action enables stays enabled.
  if (BoxCollider2D* box = m_BoxTree.get()) box->enabled(false);
  if (m_ActionComplete) m_ActionComplete();
}

// Needs the tool held and both boxes overlapping in every frame. With a limit of 4 s, one frame
// away after 3.9 s starts the count again from 0, unlike the umbrella's running total.
void CheckOnTreeTakecare::Update() {
  if (!m_ActiveCheck) return;
  ItemTakecareCtr* item = m_ItemTakecareCtr.get();
  BoxCollider2D* mine = m_BoxItem.get();
  BoxCollider2D* tree = m_BoxTree.get();
  if (item && item->p_IsActive() && mine && tree && mine->bounds().Overlaps(tree->bounds())) {
    m_TimeWait += Time::deltaTime();
    if (m_TimeWait >= m_TimeCheckEnd) {
      // Disarmed before Complete, so one hold finishes the task once.
      m_ActiveCheck = false;
      Complete();
    }
    return;
  }
  m_TimeWait = 0;
}

ZS_COMPONENT(ItemTakecareCtr)
ZS_COMPONENT(AnimSprinklerCtr)
ZS_COMPONENT(AnimAtomizerCtr)
ZS_COMPONENT(ItemCrossAndDewCtr)
ZS_COMPONENT(SprayHits)
ZS_COMPONENT(RainCtr)
ZS_COMPONENT(UmbrellaCtr)
ZS_COMPONENT(CheckOnTreeTakecare)
