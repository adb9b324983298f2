// Autoplay players of the baking and the cake decoration. They watch what the scene shows (the
// pieces left on the plate, the oven door waiting for a swipe, the piping bag waiting for a
// tap) and only press, drag, swipe and tap:
//
//   Zestrels_MNG_Baking  drags each piece from the plate to its place in the pie, taps the pie,
//                        swipes the oven door down, and once it is open, up again.
//   Zestrels_MNG_Cake    taps the piping bag at each dollop and drags each fruit piece from the
//                        plate to its place on the cake, in whatever order the cake asks.
// Both activities then leave for the storyboard by themselves.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/play_shared.h"
#include "components/click_event.h"
#include "food/baking_manager.h"
#include "food/baking_parts.h"
#include "food/cake_decor_manager.h"
#include "food/cake_decor_parts.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace zs::app {
namespace {

constexpr float kDragSeconds = 0.5f;
constexpr float kSwipeSeconds = 0.8f;

Vec2 ScreenOf(const Transform* t) { return WorldToScreen(t->position()); }

Routine DragPiece(Vec2 from, Vec2 to) {
  std::vector<Vec2> path{from, to};  // named: g++ 12 mis-builds a braced list inside co_await
  co_await HoldAndDrag(path, kDragSeconds);
  co_await WaitSeconds(0.5f);  // the hop into place
}

/// One press through the door's areas, top to bottom (down) or bottom to top (up).
Routine SwipeDoor(CheckDragCtr* door, bool down) {
  std::vector<Vec2> points;
  for (const Ref<BoxCollider2D>& box : door->m_ListBox)
    if (box) points.push_back(ScreenOf(box->transform()));
  if (!down) std::reverse(points.begin(), points.end());
  co_await HoldAndDrag(points, kSwipeSeconds);
}

/// The door's check is armed for a pass in that direction.
Routine WaitDoor(bool down) {
  std::function<bool()> armed = [down] {
    auto* oven = World::Get().FindObjectOfType<MachineBakingCtr>();
    CheckDragCtr* door = oven ? oven->m_CheckDragCtr.get() : nullptr;
    return door && door->m_IsCheck && door->m_IsCheckDragDown == down;
  };
  co_await WaitUntil(armed, 0.3f);
}

Routine PlayBaking(RouteGoal) {
  co_await WaitUncovered(1.2f);
  BakingManager* m = BakingManager::ST_Instance.get();
  BakingFruitCtr* pie = m ? m->m_BakingFruitCtr.get() : nullptr;
  if (!pie) co_return;
  for (const BakingData& piece : pie->p_ListData()) {
    std::function<bool()> plateReady = [] {
      BakingManager* mm = BakingManager::ST_Instance.get();
      return !mm || mm->p_Status == BakingManager::Status::WaitClickGetFruit;
    };
    co_await Until{plateReady};
    GameObject* start = piece.p_SkinStart.get();
    GameObject* end = piece.p_SkinEnd.get();
    if (!start || !end) continue;
    co_await DragPiece(ScreenOf(start->transform()), ScreenOf(end->transform()));
  }

  std::function<bool()> pieReady = [] {
    BakingManager* mm = BakingManager::ST_Instance.get();
    return mm && mm->p_Status == BakingManager::Status::WaitClickCake;
  };
  co_await WaitUntil(pieReady, 0.3f);
  if (ClickEvent* tap = pie->m_ClickCtrBaking.get()) co_await TapScreen(ScreenOf(tap->transform()));

  co_await WaitDoor(true);
  if (auto* oven = World::Get().FindObjectOfType<MachineBakingCtr>())
    co_await SwipeDoor(oven->m_CheckDragCtr.get(), true);
  co_await WaitDoor(false);
  if (auto* oven = World::Get().FindObjectOfType<MachineBakingCtr>())
    co_await SwipeDoor(oven->m_CheckDragCtr.get(), false);
}

Routine PlayCake(RouteGoal) {
  co_await WaitUncovered(1.2f);
  for (;;) {
    CakeDecorManager* m = CakeDecorManager::ST_Instance.get();
    if (!m) co_return;
    PastryBagCtr* bag = m->m_PastryBagCtr.get();
    GetFruitsDecorCtr* plate = m->m_GetFruitsDecorCtr.get();
    if (bag && bag->m_Status == PastryBagCtr::Status::WaitClick) {
      if (GameObject* skin = bag->m_Skin.get()) {
        co_await TapScreen(ScreenOf(skin->transform()));
        co_await WaitSeconds(0.2f);
        continue;
      }
    }
    if (plate && plate->m_Status == GetFruitsDecorCtr::Status::WaitClick &&
        plate->m_Index < int(plate->m_ListPointDecorFruits.size())) {
      const PointStartEnd& piece = plate->m_ListPointDecorFruits[size_t(plate->m_Index)];
      if (piece.p_TransStart && piece.p_TransEnd) {
        co_await DragPiece(ScreenOf(piece.p_TransStart.get()), ScreenOf(piece.p_TransEnd.get()));
        continue;
      }
    }
    co_await WaitSeconds(0.1f);
  }
}

}  // namespace

ZS_SCENE_PLAYER("Zestrels_MNG_Baking", PlayBaking);
ZS_SCENE_PLAYER("Zestrels_MNG_Cake", PlayCake);

}  // namespace zs::app
