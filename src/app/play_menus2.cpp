// The TV screen's player (tv:all taps one fruit a visit, Apple to Watermelon, and reaches the
// route once every story has been asked for) and the parental gate's (see play_menus2.h). Both
// read the screen the way a child would (the question, the numbers on the buttons) and only tap.
#include "app/play_menus2.h"

#include <algorithm>
#include <cstdio>

#include "flow/scene_transition.h"
#include "frame/data_ctr.h"
#include "menus/gate_dialog_verify.h"
#include "menus/tv_fruits_ui.h"
#include "platform/core/enum.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace zs::app {
namespace {

UIDialogVerify* OpenGate() {
  for (UIDialogVerify* g : World::Get().FindObjectsOfType<UIDialogVerify>()) return g;
  return nullptr;
}

bool GateReady() {
  UIDialogVerify* g = OpenGate();
  if (!g || g->p_AnswerBtnList.empty()) return false;
  for (const Ref<Button>& b : g->p_AnswerBtnList)
    if (!b || !b->IsInteractable()) return false;
  return true;
}

/// What the question on the gate asks for; -1 when it cannot be read.
int SolveQuestion(const std::string& q) {
  int a = 0, b = 0;
  char op = 0;
  if (std::sscanf(q.c_str(), "%d %c %d", &a, &op, &b) != 3) return -1;
  return op == '+' ? a + b : op == 'x' ? a * b : -1;
}

/// Name of the answer button whose label shows (`right`) or does not show `answer`.
std::string AnswerButton(UIDialogVerify* g, int answer, bool right) {
  for (size_t i = 0; i < g->p_AnswerTMList.size() && i < g->p_AnswerBtnList.size(); ++i) {
    const Text* label = g->p_AnswerTMList[i].get();
    Button* btn = g->p_AnswerBtnList[i].get();
    if (!label || !btn) continue;
    bool shows = label->text() == std::to_string(answer);
    if (shows == right) return btn->gameObject()->name();
  }
  return "";
}

int StoriesAsked() {
  const auto& v = VisitedScenes();
  return int(std::count(v.begin(), v.end(), std::string("Zestrels_Storyboard")));
}

Routine PlayTV(RouteGoal goal) {
  if (goal.kind != "tv") co_return;
  constexpr auto kFruits = EnumTraits<DataCtr::Fruit_Name>::names;
  int asked = StoriesAsked();
  if (asked >= int(kFruits.size())) {
    ReachRoute("the TV has played every story");
    co_return;
  }
  std::string fruit(kFruits[size_t(asked)]);
  // The scene's TV canvas carries the screen; its panel holds one child per fruit.
  std::string button = "TVCanvas/" + CFruitsTVUI::PanelName + "/" + fruit + "/" + CFruitsTVUI::ButtonName;
  co_await WaitForObject(button, 0.8f);
  co_await TapObject(button);
  World& w = World::Get();
  if (w.sceneExists && w.sceneExists(w, CFruitsTVUI::SceneStoryboard)) co_return;
  // No storyboard yet: the route ends where the TV asks for the first story.
  std::function<bool()> requested = [] {
    CSceneTransitionManager* tr = CSceneTransitionManager::m_Instance.get();
    return tr && tr->m_IsTransiting;
  };
  co_await Until{requested};
  ReachRoute("the TV asked for the story of " + fruit);
}

}  // namespace

Routine PlayGate(RouteGoal goal) {
  bool pass = goal.detail != "fail";
  std::function<bool()> ready = [] { return GateReady(); };
  std::function<bool()> closed = [] { return OpenGate() == nullptr; };
  co_await Until{ready};
  for (;;) {
    UIDialogVerify* gate = OpenGate();
    if (!gate) break;
    int answer = SolveQuestion(gate->QuestionText());
    std::string tap = AnswerButton(gate, answer, pass);
    if (answer < 0 || tap.empty()) {
      Log::Warning("autoplay: cannot read the gate's question '" + gate->QuestionText() + "'");
      co_return;
    }
    co_await TapObject(tap);
    if (pass) break;
    std::function<bool()> nextQuestion = [] { return OpenGate() == nullptr || GateReady(); };
    co_await WaitSeconds(0.1f);
    co_await Until{nextQuestion};
  }
  co_await Until{closed};
  ReachRoute(pass ? "the gate was passed" : "the gate closed after wrong answers");
}

ZS_SCENE_PLAYER("Zestrels_TV", PlayTV);

}  // namespace zs::app
