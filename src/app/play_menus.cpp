// Autoplay players of the title, the main menu and the cooking menu. They look at the screen
// the way a child would (which fruit shows on the centre page, which dish stands on which
// plate) and only tap and drag.
//
//   Zestrels_Intro        taps play.
//   Zestrels_Menu         reaches cook and story routes when it comes back after the story,
//                         care routes when it comes back after tree care; otherwise turns the
//                         pages until the goal's fruit shows and taps the fruit (cook), its tree
//                         (care) or its book (story); for tv it taps the TV; for gate it taps
//                         the promotion picture and answers the parental gate.
//   Zestrels_MenuCooking  taps the plate of the goal's dish.
#include <cmath>
#include <functional>
#include <string>

#include "app/play_menus2.h"
#include "app/play_shared.h"
#include "components/click_event.h"
#include "menus/control_menu_fruits.h"
#include "menus/menu_cooking.h"
#include "platform/core/enum.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace zs::app {
namespace {

/// Pages turned at most before the player gives up on finding a fruit.
constexpr int kMaxTurns = 12;

ClickBoxEvent* FruitBox(const std::string& fruit) {
  for (ClickBoxEvent* box : World::Get().FindObjectsOfType<ClickBoxEvent>())
    if (EnumName(box->p_FruitsName()) == fruit) return box;
  return nullptr;
}

/// The box's small entry button of that kind (tree or book), if it has one.
MenuFruitEntry* FruitEntry(ClickBoxEvent* box, MenuFruitEntry::Entry kind) {
  if (!box) return nullptr;
  Transform* t = box->transform();
  for (Transform* child : t->children())
    if (MenuFruitEntry* e = child->gameObject()->GetComponent<MenuFruitEntry>())
      if (e->m_Entry == kind) return e;
  return nullptr;
}

/// The fruit is on the centre page, at rest, within the screen.
bool OnScreen(ClickBoxEvent* box) {
  Camera* cam = Camera::main();
  ControlMenuFruits* menu = ControlMenuFruits::Instance();
  if (!box || !cam || !menu || menu->m_isAutoScroll) return false;
  Vec3 s = cam->WorldToScreenPoint(box->transform()->position());
  return s.x > 0 && s.x < float(World::Get().config().screenWidth);
}

Routine PlayIntro(RouteGoal) {
  // The title plays first; the play button appears when it has finished.
  co_await WaitForObject("BtnPlay", 0.3f);
  co_await TapObject("BtnPlay");
}

Routine PlayMenu(RouteGoal goal) {
  const bool backFromStory = VisitedBefore("Zestrels_Storyboard");
  if ((goal.kind == "cook" || goal.kind == "story") && backFromStory) {
    ReachRoute("the main menu after the " + goal.fruit + " story");
    co_return;
  }
  if (goal.kind == "care" && VisitedBefore("Zestrels_Takecare")) {
    ReachRoute("the main menu after the " + goal.fruit + " tree care");
    co_return;
  }
  co_await WaitForObject("MenuControl");
  co_await WaitUncovered(0.5f);

  if (goal.kind == "tv") {
    co_await TapObject("TVBtn");
    co_return;
  }
  if (goal.kind == "gate") {
    // The promotion picture shows once its list and picture have arrived.
    co_await WaitForObject("PromoteImg", 0.3f);
    co_await TapObject("PromoteImg");
    co_await PlayGate(goal);
    co_return;
  }
  if (goal.kind != "cook" && goal.kind != "care" && goal.kind != "story") co_return;

  ClickBoxEvent* box = FruitBox(goal.fruit);
  if (!box) {
    Log::Warning("autoplay: the menu shows no " + goal.fruit);
    co_return;
  }
  // Turn towards the page holding the fruit: it lies right of the screen (next) or left of it.
  // The first turn is a drag across the pages, the rest are taps on the arrows.
  for (int turn = 0; turn < kMaxTurns && !OnScreen(box); ++turn) {
    bool next = box->transform()->position().x > 0;
    if (turn == 0) {
      // Across the sky, clear of the fruits and the buttons (screen y counts up from the bottom).
      float w = float(World::Get().config().screenWidth), h = float(World::Get().config().screenHeight);
      Vec2 from{w * (next ? 0.7f : 0.3f), h * 0.72f}, to{w * (next ? 0.3f : 0.7f), h * 0.72f};
      co_await DragScreen(from, to, 0.4f);
    } else {
      co_await TapObject(next ? "BtnNext" : "BtnPrevious");
    }
    std::function<bool()> resting = [] {
      ControlMenuFruits* m = ControlMenuFruits::Instance();
      return m && !m->m_isAutoScroll;
    };
    co_await WaitUntil(resting, 0.3f);  // the arrows take taps again 0.2 s after a page rests
    box = FruitBox(goal.fruit);
  }
  if (!OnScreen(box)) {
    Log::Warning("autoplay: could not bring " + goal.fruit + " onto the screen");
    co_return;
  }

  Transform* target = box->transform();
  if (goal.kind != "cook") {
    MenuFruitEntry* e =
        FruitEntry(box, goal.kind == "care" ? MenuFruitEntry::Entry::Takecare : MenuFruitEntry::Entry::Storyboard);
    if (!e) {
      Log::Warning("autoplay: " + goal.fruit + " has no " + (goal.kind == "care" ? "tree" : "book") + " button");
      co_return;
    }
    target = e->transform();
  }
  co_await TapScreen(WorldToScreen(target->position()));
}

Routine PlayMenuCooking(RouteGoal goal) {
  if (goal.kind != "cook") co_return;
  co_await WaitForObject("MenuCooking");
  co_await WaitUncovered(0.5f);
  // The dishes stand on the plates once the fruit's cooking scene has loaded.
  std::function<bool()> loaded = [] {
    MenuCookingCtr* c = MenuCookingCtr::ST_Instance.get();
    return c && c->m_DataCtr;
  };
  co_await Until{loaded};
  const std::string dish = "Zestrels_MNG_" + goal.detail;
  MenuCookingCtr* ctr = MenuCookingCtr::ST_Instance.get();
  if (!ctr) co_return;
  for (const Ref<::Slot>& s : ctr->m_ListSlotMenu) {
    ::Slot* slot = s.get();  // the menu's dish slot, not the skeleton's
    if (!slot || EnumName(slot->DishType()) != dish) continue;
    co_await TapScreen(WorldToScreen(slot->transform()->position()));
    co_return;
  }
  Log::Warning("autoplay: the " + goal.fruit + " offers no " + goal.detail);
}

}  // namespace

ZS_SCENE_PLAYER("Zestrels_Intro", PlayIntro);
ZS_SCENE_PLAYER("Zestrels_Menu", PlayMenu);
ZS_SCENE_PLAYER("Zestrels_MenuCooking", PlayMenuCooking);

}  // namespace zs::app
