/*
 * Runs the loading screen's boat character and its sea threats. Init caches a threat's parts and
 * default positions, OnEnable prepares it each time it is shown, and UpdateMovement moves it every
 * frame towards the point at m_PathPointIndex, with m_MovementIndexDir giving the order of travel.
 * m_StartMovement holds it still until it may go. Without points from SetPathPoints a threat does
 * not travel. A dorsal fin's water becomes its sibling, so it has to be moved and shown
 * separately.
 */
#include "flow/loading_screen.h"

#include <cmath>

#include "flow/scene_transition.h"
#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/graphic.h"

using namespace zs;

// ---- CLoadingCharController ----

void CLoadingCharController::Init() {
  if (Transform* t = transform()->Find(TransitionLayout::Marlowin))
    m_SkeGraphic = t->gameObject()->GetComponent<SkeletonGraphic>();
}

void CLoadingCharController::ChangeAnim(ENumCollection::MarlowinAnim anim, bool isLoop) {
  SkeletonGraphic* g = m_SkeGraphic.get();
  if (!g || !g->state()) return;
  g->state()->SetAnimation(0, EnumName(anim), isLoop);
}

void CLoadingCharController::RandomSkin() {
  SkeletonGraphic* g = m_SkeGraphic.get();
  if (!g || !g->skeleton()) return;
  std::string name = EnumName(MarlowinSkin(Random::Range(0, EnumCount<MarlowinSkin>())));
  Skeleton* sk = g->skeleton();
  // A skeleton may lack some of the listed skins, so the name is checked before it is set.
  if (!sk->data().FindSkin(name)) name = EnumName(MarlowinSkin::Boat_5);
  sk->SetSkin(name);
  // Changing the skin alone can leave attachments of the previous one in the slots; the set-up
  // pose puts in those of the new skin.
  sk->SetToSetupPose();
}

// ---- CLoadingThreatController ----

void CLoadingThreatController::FindParts() {
  if (m_WaterChunkRectTrans) return;  // found already (a fin's water has left it since)
  if (Transform* water = transform()->Find("WaterChunk")) {
    m_WaterChunkImg = water->gameObject()->GetComponent<Image>();
    m_WaterChunkRectTrans = water->gameObject()->rectTransform();
    if (Transform* cover = water->Find("WaterCover")) m_WaterCoverImg = cover->gameObject()->GetComponent<Image>();
  }
}

void CLoadingThreatController::Init() {
  // Must come before the water is moved out below, because the search covers only this object's
  // children.
  FindParts();
  m_ThreatRectTrans = gameObject()->rectTransform();
  if (!EnumFromInt<MovementType>(int(m_MovementType)))
    Log::Error(gameObject()->Path() + ": m_MovementType " + std::to_string(int(m_MovementType)) +
               " is not a movement type (Continuous, Yoyo, Once); the threat stays where it is");
  // Recorded before OnEnable lifts a fin, so ResetData returns it to its unraised position.
  if (RectTransform* rt = m_ThreatRectTrans.get()) m_DefaultThreatAnchorPos = rt->anchoredPosition();
  // A fin turns at the ends of its path; its water must not turn with it.
  if (m_ThreatType == ThreatType::Dorsal_Fin)
    if (RectTransform* w = m_WaterChunkRectTrans.get())
      if (Transform* parent = transform()->parent()) {
        w->SetParent(parent, true);
        // Moved out of the subtree being activated, it would miss its own activation: wake it.
        if (w->gameObject()->activeInHierarchy()) {
          w->gameObject()->SetActive(false);
          w->gameObject()->SetActive(true);
        }
      }
  // Anchored positions are relative to the parent, so this is read after the move; the earlier
  // value would misplace the water at the next ResetData.
  if (RectTransform* w = m_WaterChunkRectTrans.get()) m_DefaultWaterAnchorPos = w->anchoredPosition();
  m_StartMovement = true;
}

void CLoadingThreatController::Start() {
  m_MovementIndexDir = 1;
  m_PathPointIndex = 0;
}

void CLoadingThreatController::OnEnable() {
  // A Continuous threat keeps its place on the path between showings; the other two begin again.
  if (m_MovementType == MovementType::Yoyo || m_MovementType == MovementType::Once) ResetData();
  RectTransform* rt = m_ThreatRectTrans.get();
  if (m_ThreatType != ThreatType::Dorsal_Fin || !rt) return;
  // A rise still running from an earlier showing would fight the new one over y and could start
  // the swim too soon.
  m_StartMovementTweener.Kill();
  // The fin rises out of the water, then starts to swim.
  m_StartMovementTweener = Tweens::DOAnchorPosY(rt, rt->anchoredPosition().y + m_MovementOffsetY, 0.35f)
                               .SetEase(Ease::OutQuart)
                               .OnComplete(Bind(this, [this] { m_StartMovement = true; }));
}

void CLoadingThreatController::EnableGO(bool enable) {
  gameObject()->SetActive(enable);
  if (RectTransform* w = m_WaterChunkRectTrans.get()) w->gameObject()->SetActive(enable);
}

void CLoadingThreatController::SetWaterChunkColor(Color color) {
  FindParts();  // the service may colour a threat that has not been shown (created) yet
  if (Image* img = m_WaterChunkImg.get()) img->color(color);
  if (Image* img = m_WaterCoverImg.get()) img->color(color);
}

void CLoadingThreatController::ResetData() {
  m_PathPointIndex = 0;
  m_MovementIndexDir = 1;
  // A fin waits here for its rise to finish; the tween's OnComplete in OnEnable lets it go.
  m_StartMovement = m_ThreatType != ThreatType::Dorsal_Fin;
  if (RectTransform* rt = m_ThreatRectTrans.get()) rt->anchoredPosition(m_DefaultThreatAnchorPos.xy());
  if (RectTransform* w = m_WaterChunkRectTrans.get()) w->anchoredPosition(m_DefaultWaterAnchorPos.xy());
}

void CLoadingThreatController::FaceRight(bool right) {
  // Mirroring the x axis turns the picture to face the other way without turning it upside down.
  Vec3 s = transform()->localScale();
  // Taking the size without its sign makes repeated calls harmless: -1.5 facing right gives 1.5,
  // and stays 1.5 on the next call.
  float x = std::fabs(s.x);
  transform()->localScale({right ? x : -x, s.y, s.z});
}

void CLoadingThreatController::UpdateMovement() {
  RectTransform* rt = m_ThreatRectTrans.get();
  int n = int(m_PathPointList.size());
  if (!rt || n == 0 || !m_StartMovement) return;
  switch (m_MovementType) {
    case MovementType::Continuous:
      // Wraps in both directions: with 4 points, index 4 becomes 0 and -1 becomes 3.
      m_PathPointIndex = ((m_PathPointIndex % n) + n) % n;
      break;
    case MovementType::Yoyo:
      if (m_PathPointIndex >= n || m_PathPointIndex < 0) {
        int old = m_MovementIndexDir;
        // With 3 points, index 3 flips the direction to -1 and steps back to 2; at the other end
        // -1 flips it to +1 and returns to 0.
        m_MovementIndexDir = -old;
        m_PathPointIndex -= old;
        // Also catches an index left from a longer list: 5 with 3 points steps back only to 4, so
        // travel restarts at 0.
        if (m_PathPointIndex >= n || m_PathPointIndex < 0) m_PathPointIndex = 0;  // a one-point path
      }
      break;
    case MovementType::Once:
      // Past the last point the threat rests where it is until ResetData sets the index back.
      if (m_PathPointIndex >= n || m_PathPointIndex < 0) return;
      break;
    default:
      return;  // not a movement type (reported at creation): no path to follow
  }
  Vec2 target = m_PathPointList[size_t(m_PathPointIndex)];
  Vec2 pos = rt->anchoredPosition();
  Vec2 to = target - pos;
  // The length is squared, so 4 means within 2 units. Arrival only advances the index; movement
  // resumes on the next frame.
  if (to.SqrLength() <= 4.f) {
    m_PathPointIndex += m_MovementIndexDir;
    return;
  }
  FaceRight(to.x >= 0);
  float step = Time::smoothDeltaTime() * m_MovementSpeed;
  // The step is cut short at the target: at 400 units a second a 0.02 s frame allows 8 units, so a
  // point 5 away is hit exactly instead of being overshot.
  Vec2 next = to.Length() <= step ? target : pos + to.Normalized() * step;
  rt->anchoredPosition(next);
  // The water gets the fin's displacement, not its position, so the offset between them is kept.
  if (m_ThreatType == ThreatType::Dorsal_Fin)
    if (RectTransform* w = m_WaterChunkRectTrans.get()) w->anchoredPosition(w->anchoredPosition() + (next - pos));
}

void CLoadingThreatController::Fields(FieldList<CLoadingThreatController>& f) {
  f.add("m_MovementType", &CLoadingThreatController::m_MovementType)
      .add("m_ThreatType", &CLoadingThreatController::m_ThreatType)
      .add("m_MovementSpeed", &CLoadingThreatController::m_MovementSpeed)
      .add("m_MovementOffsetY", &CLoadingThreatController::m_MovementOffsetY);
}

ZS_COMPONENT(CLoadingCharController)
ZS_COMPONENT(CLoadingThreatController)
