// The main menu with its dialog host, promotion and parental gate (the game's content, the
// headless sample app list): the gate locks the menu while it is open and frees it however it
// ends; only a right answer asks for the store page.
#include <gtest/gtest.h>

#include "menus/control_menu_fruits.h"
#include "menus/dialog_host.h"
#include "menus/gate_dialog_verify.h"
#include "menus/menus_support.h"
#include "menus/promotion.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

using namespace zs;
using menus_test::CountTrace;

namespace {

// Opens the main menu and collects the three parts the tests need. Any that is missing stays null,
// and the assertion at the start of each test stops there.
struct Menu {
  test::TestWorld tw;
  ControlMenuFruits* menu = nullptr;
  UIDialogVerify* gate = nullptr;
  AppPromote* promo = nullptr;
  Menu() {
    if (!tw->LoadSceneNow("Zestrels_Menu")) return;
    tw.StepSeconds(1.6f);
    menu = ControlMenuFruits::Instance();
    promo = World::Get().FindObjectOfType<AppPromote>();
    if (UIFruitsManager* host = UIFruitsManager::Instance())
      if (GameObject* g = host->OnGetPanel(UIFruitsManager::PanelParentGate)) gate = g->GetComponent<UIDialogVerify>();
    tw.ClearTrace();
  }
  // The second after the tap covers whichever follows: the shake and next question, or the gate
  // closing.
  void Answer(bool right) {
    EXPECT_TRUE(menus_test::TapGateAnswer(tw, *gate, right));
    tw.StepSeconds(1.f);
  }
  // Goes through the promotion's picture as a player would, then waits out the slide-in, during
  // which the answer buttons are off.
  void OpenGate() {
    ASSERT_TRUE(menus_test::Tap(tw, promo->Img->gameObject()));
    tw.StepSeconds(1.6f);
  }
};

// Matches a request for any address, so a count of 0 rules out every store page; the success case
// appends the expected one.
const std::string kStore = "\"ev\":\"url_open\"";

}  // namespace

TEST(MenuGate, FailingThreeTimesLeavesTheStoreClosedAndTheMenuUsable) {
  Menu m;
  ASSERT_TRUE(m.menu && m.gate && m.promo);
  EXPECT_TRUE(m.promo->CanvasPromote->activeSelf()) << "the sample app's picture arrived";
  m.OpenGate();
  EXPECT_TRUE(m.gate->gameObject()->activeSelf());
  EXPECT_TRUE(m.menu->IsBlockTouch()) << "the menu ignores touches behind the gate";
  // The third miss closes the gate, which must also release the menu's touch lock.
  for (int i = 0; i < 3; ++i) m.Answer(false);
  EXPECT_FALSE(m.gate->gameObject()->activeSelf());
  EXPECT_FALSE(m.menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(m.tw, kStore), 0);

  // The trace is not cleared between the visits, so the count of 1 covers both: the failed one
  // added nothing.
  m.OpenGate();
  m.Answer(true);
  EXPECT_FALSE(m.gate->gameObject()->activeSelf());
  EXPECT_FALSE(m.menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(m.tw, kStore + ",\"url\":\"" + m.promo->urlApp + "\""), 1);
}

TEST(MenuGate, TheCloseButtonFreesTheMenuWithoutTheStore) {
  Menu m;
  ASSERT_TRUE(m.menu && m.gate && m.promo);
  m.OpenGate();
  ASSERT_TRUE(menus_test::Tap(m.tw, m.tw->Find("GateClose")));
  m.tw.Step(2);
  EXPECT_FALSE(m.gate->gameObject()->activeSelf());
  EXPECT_FALSE(m.menu->IsBlockTouch());
  EXPECT_EQ(CountTrace(m.tw, kStore), 0);
}
