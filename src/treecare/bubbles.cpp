/*
 * Runs the pop-able fruit balloons, a looping scale wobble and an object that keeps drifting left.
 * The group passes a fruit and then a flight to its balloons; each flight re-arms one balloon,
 * moves it with a tween and ends in ResetBB, which puts it back at the position stored in Awake. A
 * press cuts the flight short and reaches the same ResetBB after a delay. Init should come before
 * a flight, because the flight applies the stored fruit's skin again.
 */
#include "treecare/bubbles.h"

#include "components/spine_controll.h"
#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/particles.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "treecare/manager_takecare.h"

using namespace zs;

// ---- one balloon ------------------------------------------------------------------------

void EffectBBCtr::Fields(FieldList<EffectBBCtr>& f) {
  f.add("m_Skin", &EffectBBCtr::m_Skin)
      .add("m_AnimBBFruitCtr", &EffectBBCtr::m_AnimBBFruitCtr)
      .add("m_ParticleEffectFall", &EffectBBCtr::m_ParticleEffectFall)
      .add("m_EffectClick", &EffectBBCtr::m_EffectClick)
      .add("m_Point1", &EffectBBCtr::m_Point1)
      .add("m_Point2", &EffectBBCtr::m_Point2);
}

void EffectBBCtr::Awake() {
  // Taken as soon as the balloon exists: a flight may move it before its first frame.
  if (!m_HasStart) m_PosStart = transform()->position();
  m_HasStart = true;
  m_playable = true;
}

// Init and Fly both ask this, so a fruit moved between picture and skeleton changes in both places
// together.
bool EffectBBCtr::UsesPicture(Fruit_Name _FruitName) {
  return _FruitName == Fruit_Name::Cherries || _FruitName == Fruit_Name::Grape;
}

// The fruit is remembered even when the skeleton can't take its skin yet, so that Fly can repeat
// the change. Grape hides the skeleton and shows the child "GrapeBB"; a skeleton fruit such as
// Apple gets the skin "Balloon_Apple".
void EffectBBCtr::Init(Fruit_Name _FruitName) {
  const std::string fruit(EnumName(_FruitName));
  m_Fruit = _FruitName;
  m_HasFruit = true;
  if (!UsesPicture(_FruitName)) {
    if (SpineControll* anim = m_AnimBBFruitCtr.get()) {
      anim->gameObject()->SetActive(true);
      anim->ChangeSkin(SkinPrefix + fruit);
    }
    return;
  }
  if (SpineControll* anim = m_AnimBBFruitCtr.get()) anim->gameObject()->SetActive(false);
  if (GameObject* skin = m_Skin.get())
    if (Transform* pic = skin->transform()->Find(fruit + PictureSuffix)) pic->gameObject()->SetActive(true);
}

// Without a start point the flight begins where the balloon stands. Without an end point no tween
// is made, so nothing calls ResetBB, though the balloon can still be popped.
void EffectBBCtr::Fly(const PointStartEnd& path, float seconds, bool linear) {
  // A skeleton in a hidden group is built only once shown: the skin goes on again here.
  if (m_HasFruit && !UsesPicture(m_Fruit))
    if (SpineControll* anim = m_AnimBBFruitCtr.get()) anim->ChangeSkin(SkinPrefix + std::string(EnumName(m_Fruit)));
  StartEffectFall();
  m_playable = true;
  Transform* from = path.p_TransStart.get();
  Transform* to = path.p_TransEnd.get();
  if (from) transform()->position(from->position());
  if (!to) return;
  Tween t = Tweens::DOMove(transform(), to->position(), seconds).OnComplete(Bind(this, [this] { ResetBB(); }));
  if (linear) t.SetEase(Ease::Linear);
}

// The argument named _Speed is the flight's duration in seconds, so a larger value gives a slower
// balloon. The tween keeps its default ease here.
void EffectBBCtr::ActiveEffect1(float _Speed) { Fly(m_Point1, _Speed, false); }

// Shows the balloon and its skin itself, so it can be used without the group's ActiveEffect1.
void EffectBBCtr::ActiveEffect2(float _Speed) {
  gameObject()->SetActive(true);
  if (GameObject* skin = m_Skin.get()) skin->SetActive(true);
  Fly(m_Point2, _Speed, true);
}

void EffectBBCtr::OnPointerDown(const PointerEventData&) {
  if (m_playable) ClickBB();
}

void EffectBBCtr::ClickBB() {
  // Cleared first, so further presses do nothing until the next Fly.
  m_playable = false;
  if (GameObject* skin = m_Skin.get()) skin->SetActive(false);
  if (GameObject* pop = m_EffectClick.get()) pop->SetActive(true);
  ManagerTakecare* m = ManagerTakecare::Instan();
  if (m) m->PlayAudioBubble();
  StopEffectFall();
  // Stops the balloon where it was pressed; the object itself stays active, and only ResetBB moves
  // it home.
  Tweens::Kill(transform());
  Action reset = Bind(this, [this] { ResetBB(); });
  // The manager does the waiting when there is one; otherwise the balloon runs the same delay as
  // its own coroutine.
  if (m)
    m->WaitCallAction(kResetAfterPop, reset);
  else
    StartCoroutine(GameUtils::DelayCallBack(kResetAfterPop, reset));
}

// Reached from a finished flight and from a pop, so it undoes both: skin back, pop effect hidden,
// particles stopped. It leaves m_playable alone.
void EffectBBCtr::ResetBB() {
  if (GameObject* skin = m_Skin.get()) skin->SetActive(true);
  if (GameObject* pop = m_EffectClick.get()) pop->SetActive(false);
  StopEffectFall();
  transform()->position(m_PosStart);
}

void EffectBBCtr::StartEffectFall() {
  if (ParticleSystem* ps = m_ParticleEffectFall.get()) ps->Play();
}

void EffectBBCtr::StopEffectFall() {
  if (ParticleSystem* ps = m_ParticleEffectFall.get()) ps->Stop();
}

// ---- the group --------------------------------------------------------------------------

void EffectBBManager::Fields(FieldList<EffectBBManager>& f) { f.add("m_ListBBCtr", &EffectBBManager::m_ListBBCtr); }

void EffectBBManager::Init(EffectBBCtr::Fruit_Name _FruitName) {
  for (auto& bb : m_ListBBCtr)
    if (EffectBBCtr* b = bb.get()) b->Init(_FruitName);
}

void EffectBBManager::ActiveEffect1(float _Speed) {
  // The group must be visible before the flights start, because Fly sets skins on skeletons that
  // are built only once shown.
  gameObject()->SetActive(true);
  for (auto& bb : m_ListBBCtr)
    if (EffectBBCtr* b = bb.get()) b->ActiveEffect1(_Speed);
}

void EffectBBManager::StopEffect() { gameObject()->SetActive(false); }

// ---- wobble and aeroplane ---------------------------------------------------------------

void AnimBBCtr::Fields(FieldList<AnimBBCtr>& f) {
  f.add("m_Value", &AnimBBCtr::m_Value).add("m_Speed", &AnimBBCtr::m_Speed);
}

void AnimBBCtr::Start() {
  // m_Speed is the length of one half cycle; -1 repeats without end, and Yoyo plays every second
  // pass backwards.
  Tweens::DOScaleX(transform(), m_Value, m_Speed).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void maybay::Fields(FieldList<maybay>& f) { f.add("VTmay1", &maybay::VTmay1).add("VTmay2", &maybay::VTmay2); }

void maybay::Awake() { m_DSvtmay = {VTmay1, VTmay2}; }

// Movement scales with frame time: a 0.02 s frame shifts it 1 unit. Past the limit it takes the
// whole position of a randomly picked point, height included; if that reference is empty it drifts
// on and picks again next frame.
void maybay::Update() {
  Vec3 p = transform()->position();
  p.x -= kSpeed * Time::deltaTime();
  if (p.x < kRestartBelowX && !m_DSvtmay.empty()) {
    if (Transform* start = m_DSvtmay[size_t(Random::Range(0, int(m_DSvtmay.size())))].get()) p = start->position();
  }
  transform()->position(p);
}

ZS_COMPONENT(EffectBBCtr)
ZS_COMPONENT(EffectBBManager)
ZS_COMPONENT(AnimBBCtr)
ZS_COMPONENT(maybay)
