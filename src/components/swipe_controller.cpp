/*
 * Each update first finds the card nearest x = 0, because its index and the two swipe flags decide
 * what the drag, fling and glide may do later in the same call. A drag shifts the whole row by one
 * step, and the release then starts either a fling or a glide. A fling that is blocked or has
 * slowed enough hands over to the glide. Row moves take z from x through DepthAt, and the turn is
 * worked out afterwards from the new x.
 */
#include "components/swipe_controller.h"

#include <cmath>

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

using namespace zs;

namespace {
constexpr float kDepthFactor = 0.6911111f;

// Returns the target itself once it is within reach, so a step never overshoots; the zero test
// also keeps the division from a zero length.
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = d.Length();
  if (len <= maxDelta || len == 0) return target;
  return cur + d / len * maxDelta;
}
}  // namespace

// Symmetric about the centre: x = 100 and x = -100 both give 69.11 - 122 = -52.89.
float SwipeController::DepthAt(float x) { return (x >= 0 ? kDepthFactor : -kDepthFactor) * x - 122; }

void SwipeController::Fields(FieldList<SwipeController>& f) { f.add("p_CardList", &SwipeController::p_CardList); }

// Writes the tuning values again, so anything assigned to them before Start is lost; of the
// fields, only p_CardList comes from content.
void SwipeController::Start() {
  m_IsScroll = false;
  m_DefaultPos = {0, 0, -122};
  m_MovementSpeed = 1.4f;
  m_RotationSpeed = 10;
  m_MoveToDefaultPosSpeed = 900;
  m_MovementFactor = 600;
  m_RotationRange = {-75, 75};
  m_RotationZone = {-550, 550};
  m_CurMainCardIndex = 1;
  m_CanSwipeLeft = m_CanSwipeRight = false;
  m_DoMoveToDefaultPos = false;
  float width = Camera::ScreenSize().x;
  // On a screen 1200 pixels wide the ratio is 0.5, so a swipe across the full width counts as 600
  // units on any screen. An unknown width falls back to 1.
  m_MovementRatio = width > 0 ? m_MovementFactor / width : 1;
  for (auto& card : p_CardList)
    if (GameObject* go = card.get()) {
      Vec3 p = go->transform()->position();
      go->transform()->position({p.x, p.y, DepthAt(p.x)});
    }
}

// Empty entries are skipped, and on a tie the lower index wins. With no card at all the old index
// stays and both directions remain open.
void SwipeController::FindMainCard() {
  float best = 0;
  int index = -1;
  for (int i = 0; i < int(p_CardList.size()); ++i) {
    GameObject* go = p_CardList[size_t(i)].get();
    if (!go) continue;
    float ax = std::fabs(go->transform()->position().x);
    if (index < 0 || ax < best) {
      best = ax;
      index = i;
    }
  }
  m_CanSwipeLeft = m_CanSwipeRight = true;
  if (index < 0) return;
  m_CurMainCardIndex = index;
  float x = p_CardList[size_t(index)]->transform()->position().x;
  const int last = int(p_CardList.size()) - 1;
  // An end card at or past the centre closes the direction that would pull the row further away:
  // with card 0 at x = 12, a right swipe is refused and a left one still works.
  if (index == 0 && x >= 0)
    m_CanSwipeRight = false;
  else if (index == last && index != 0 && x <= 0)
    m_CanSwipeLeft = false;  // a lone card only stops at rest
}

void SwipeController::MoveCards(float step) {
  for (auto& card : p_CardList)
    if (GameObject* go = card.get()) {
      Vec3 p = go->transform()->position();
      float x = p.x + m_MovementSpeed * step;
      go->transform()->position({x, p.y, DepthAt(x)});
    }
}

// Linear inside the zone: x = 275 gives 275 / 550 * 75 = 37.5 degrees. The slope uses only the
// positive ends, so it meets the left limit without a jump only while both ranges are symmetric.
float SwipeController::RotationAt(float x) const {
  float angle;
  if (x <= m_RotationZone.x)
    angle = m_RotationRange.x;
  else if (x >= m_RotationZone.y)
    angle = m_RotationRange.y;
  else
    angle = x / m_RotationZone.y * m_RotationRange.y;
  if (angle > 180) angle -= 360;
  return mathf::Clamp(angle, m_RotationRange.x, m_RotationRange.y);
}

void SwipeController::RotateCards() {
  for (auto& card : p_CardList) {
    GameObject* go = card.get();
    if (!go) continue;
    Vec3 e = go->transform()->localEulerAngles();
    go->transform()->localEulerAngles({e.x, RotationAt(go->transform()->position().x), e.z});
  }
}

void SwipeController::MoveToDefault() {
  if (m_CurMainCardIndex < 0 || m_CurMainCardIndex >= int(p_CardList.size())) {
    m_DoMoveToDefaultPos = false;
    return;
  }
  GameObject* main = p_CardList[size_t(m_CurMainCardIndex)].get();
  if (!main) {
    m_DoMoveToDefaultPos = false;
    return;
  }
  Vec3 from = main->transform()->position();
  Vec3 to = MoveTowards(from, m_DefaultPos, m_MoveToDefaultPosSpeed * Time::deltaTime());
  // Snaps over the last unit and ends the glide.
  if (Vec3::Distance(to, m_DefaultPos) < 1) {
    to = m_DefaultPos;
    m_DoMoveToDefaultPos = false;
  }
  main->transform()->position(to);
  // The other cards take the main card's x and y shift, which keeps their spacing, while their z
  // follows from their own new x.
  Vec3 moved = to - from;
  for (auto& card : p_CardList) {
    GameObject* go = card.get();
    if (!go || go == main) continue;
    Vec3 p = go->transform()->position();
    float x = p.x + moved.x;
    go->transform()->position({x, p.y + moved.y, DepthAt(x)});
  }
  RotateCards();
}

void SwipeController::Update() {
  FindMainCard();

  const Vec3 mouse = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    m_TocuhPos = mouse;
    m_StartMousePos = mouse;
    m_DoMoveToDefaultPos = false;
    m_DoMoveWithForce = false;
  }
  if (Input::GetMouseButton(0)) {
    m_DragPos = mouse;
    // Measured from the press point, so a small tremble stays a tap: at ratio 0.5 the pointer must
    // be more than 10 pixels away.
    if (std::fabs((m_DragPos.x - m_TocuhPos.x) * m_MovementRatio) > 5) {
      m_IsScroll = true;
      float step = (m_DragPos.x - m_StartMousePos.x) * m_MovementRatio;
      // Moved on even when the swipe is blocked, so refused movement is dropped and not saved up
      // for a later jump.
      m_StartMousePos = m_DragPos;
      bool blocked = (step < 0 && !m_CanSwipeLeft) || (step > 0 && !m_CanSwipeRight);
      if (!blocked) {
        MoveCards(step);
        RotateCards();
      }
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    // m_DragPos dates from the last update with the button held, so the force is the pointer's
    // movement since then; a still release gives 0 and goes straight to the glide.
    m_xForce = (mouse.x - m_DragPos.x) * m_MovementRatio;
    m_IsNegativeForce = m_xForce < 0;
    if (m_xForce == 0)
      m_DoMoveToDefaultPos = true;
    else
      m_DoMoveWithForce = true;
  }

  if (m_DoMoveWithForce) {
    bool allowed = m_IsNegativeForce ? m_CanSwipeLeft : m_CanSwipeRight;
    // The force loses a share equal to the frame time on each update, and at ratio 0.5 the fling
    // ends once it is down to 5.
    if (allowed && std::fabs(m_xForce) > 2.5f / m_MovementRatio) {
      m_xForce -= m_xForce * Time::deltaTime();
      MoveCards(m_xForce);
      RotateCards();
    } else {
      m_DoMoveWithForce = false;
      m_DoMoveToDefaultPos = true;
    }
  }

  // Comes last so that a glide requested by the release or by a spent fling begins in this same
  // update.
  if (m_DoMoveToDefaultPos) MoveToDefault();
}

ZS_COMPONENT(SwipeController)
