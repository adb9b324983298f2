// The juice and popsicle managers' delays: no wait runs the call at the end of the frame that
// asked (after every LateUpdate, not in the routine pass and not a frame later), a wait runs
// it after its seconds, and either stops with the manager's object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "food/juice_manager.h"
#include "food/popsicle_blender_manager.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

/// Writes the frame's phases into `log` and, in its first Update, asks `manager` for a delay.
class DelayProbe : public Component {
 public:
  DishManager* manager = nullptr;
  float delay = 0;
  std::vector<std::string>* log = nullptr;

  void Update() override {
    log->push_back("update");
    if (asked_) return;
    asked_ = true;
    manager->WaitCallAction(delay, Unowned([this] { log->push_back("call"); }));
  }
  void LateUpdate() override { log->push_back("late"); }

 private:
  bool asked_ = false;
};

struct DishDelay : ::testing::Test {
  test::TestWorld tw;
  std::vector<std::string> log;
  int calls = 0;
  Action Count() {
    return Unowned([this] { ++calls; });
  }
};

}  // namespace

TEST_F(DishDelay, NoWaitRunsAtTheEndOfTheFrameThatAsked) {
  for (float delay : {0.f, -1.f}) {
    SCOPED_TRACE(delay);
    log.clear();
    GameObject* go = GameObject::Create("Juice");
    auto* m = go->AddComponent<MakeJuiceManager>();
    auto* probe = GameObject::Create("Probe")->AddComponent<DelayProbe>();
    probe->manager = m;
    probe->delay = delay;
    probe->log = &log;
    tw.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "call"}));
    tw.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "call", "update", "late"}));
    Destroy(probe->gameObject());
    Destroy(go);
    tw.Step(1);
  }
}

TEST_F(DishDelay, AWaitRunsAfterItsSeconds) {
  auto* m = GameObject::Create("Popsicle")->AddComponent<PopsicleBlenderManager>();
  tw.Step(1);
  m->WaitCallAction(0.5f, Count());
  tw.StepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(DishDelay, StopsWithTheManagersObject) {
  for (float delay : {0.f, 0.2f})
    for (bool destroy : {true, false}) {
      SCOPED_TRACE(std::to_string(delay) + (destroy ? " destroyed" : " deactivated"));
      calls = 0;
      GameObject* go = GameObject::Create("Juice");
      auto* m = go->AddComponent<MakeJuiceManager>();
      tw.Step(1);
      m->WaitCallAction(delay, Count());
      if (destroy)
        Destroy(go);
      else
        go->SetActive(false);
      tw.StepSeconds(0.5f);
      if (!destroy) go->SetActive(true);
      tw.StepSeconds(0.5f);
      EXPECT_EQ(calls, 0);
      if (!destroy) Destroy(go);
      tw.Step(1);
    }
}
