// activeInHierarchy is cached; these cases change flags and parents (also from inside the hooks
// those changes run) and compare every object, after each change and inside every hook, with
// the definition: its own flag and each ancestor's.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/world.h"

using namespace zs;

namespace {

bool Definition(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

// Every live object agrees with the definition; `where` names the moment for the message.
void ExpectAllConsistent(World& w, const std::string& where) {
  w.ForEachObject(
      [&](GameObject* go) { EXPECT_EQ(go->activeInHierarchy(), Definition(go)) << go->name() << " at " << where; });
}

class Hook : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void()> check;
  // Each runs once, from the hook it is named after.
  std::function<void()> onEnable, onDisable, onDestroy;

  void OnEnable() override { Hear("OnEnable", onEnable); }
  void OnDisable() override { Hear("OnDisable", onDisable); }
  void OnDestroy() override { Hear("OnDestroy", onDestroy); }

 private:
  void Hear(const std::string& what, std::function<void()>& act) {
    const std::string here = GetName() + "." + what;
    if (log && what != "OnDestroy") log->push_back(here);
    if (check) check();
    if (act) {
      auto f = std::move(act);
      act = nullptr;
      f();
    }
  }
};

// G ─┬─ P ── C ── D        Q (a second root)
//    └─ S
struct Tree {
  std::vector<std::string> log;
  std::map<std::string, GameObject*> o;
  World w;  // last, so it goes first: its teardown still runs the hooks, which use the above

  Tree() {
    Make("G", nullptr);
    Make("P", "G");
    Make("C", "P");
    Make("D", "C");
    Make("S", "G");
    Make("Q", nullptr);
    ExpectAllConsistent(w, "start");  // fills every cache
    log.clear();
  }
  void Make(const std::string& name, const char* parent) {
    auto* go = GameObject::Create(name, parent ? o.at(parent)->transform() : nullptr);
    auto* h = go->AddComponent<Hook>();
    h->log = &log;
    h->check = [this, name] { ExpectAllConsistent(w, "a hook of " + name); };
    o[name] = go;
  }
  GameObject* operator[](const std::string& name) { return o.at(name); }
  Hook* hook(const std::string& name) { return o.at(name)->GetComponent<Hook>(); }
  void Move(const std::string& child, const char* parent) {
    o.at(child)->transform()->SetParent(parent ? o.at(parent)->transform() : nullptr);
  }
};

}  // namespace

TEST(ActiveInHierarchy, FollowsEveryChangeOfFlagOrParent) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> act;
    std::string activeAfter;       // the objects of G P C D S Q active in the hierarchy at the end
    std::vector<std::string> log;  // hooks in order; not checked when empty
  };
  using V = std::vector<std::string>;
  const Case cases[] = {
      {"grandparent off", [](Tree& t) { t["G"]->SetActive(false); }, "Q",
       V{"G.OnDisable", "P.OnDisable", "C.OnDisable", "D.OnDisable", "S.OnDisable"}},
      {"grandparent off and on again",
       [](Tree& t) {
         t["G"]->SetActive(false);
         t["G"]->SetActive(true);
       },
       "GPCDSQ",
       {}},
      {"child off, then the grandparent off and on",
       [](Tree& t) {
         t["C"]->SetActive(false);
         t["G"]->SetActive(false);
         t["G"]->SetActive(true);
       },
       "GPSQ",
       {}},
      {"moved under an inactive parent and back",
       [](Tree& t) {
         t["Q"]->SetActive(false);
         t.Move("C", "Q");
         ExpectAllConsistent(t.w, "under Q");
         t.Move("C", "P");
       },
       "GPCDS", V{"Q.OnDisable", "C.OnDisable", "D.OnDisable", "C.OnEnable", "D.OnEnable"}},
      {"moved out from under an inactive grandparent to the root",
       [](Tree& t) {
         t["G"]->SetActive(false);
         t.Move("C", nullptr);
       },
       "CDQ",
       {}},
      {"a sibling activated from a child's OnEnable",
       [](Tree& t) {
         t["S"]->SetActive(false);
         t["G"]->SetActive(false);
         t.hook("C")->onEnable = [&t] { t["S"]->SetActive(true); };
         t.log.clear();
         t["G"]->SetActive(true);
       },
       "GPCDSQ", V{"G.OnEnable", "P.OnEnable", "C.OnEnable", "S.OnEnable", "D.OnEnable"}},
      {"the parent deactivated from a child's OnEnable",
       [](Tree& t) {
         t["G"]->SetActive(false);
         t.hook("C")->onEnable = [&t] { t["P"]->SetActive(false); };
         t.log.clear();
         t["G"]->SetActive(true);
       },
       "GSQ", V{"G.OnEnable", "P.OnEnable", "C.OnEnable", "P.OnDisable", "C.OnDisable", "S.OnEnable"}},
      {"moved under an active root from its own OnDisable",
       [](Tree& t) {
         t.hook("C")->onDisable = [&t] { t.Move("C", "Q"); };
         t["G"]->SetActive(false);
       },
       "CDQ",
       {}},
      {"a grandparent deactivated from a child's OnDisable",
       [](Tree& t) {
         t.hook("D")->onDisable = [&t] { t["G"]->SetActive(false); };
         t["P"]->SetActive(false);
       },
       "Q",
       {}},
      {"several activated together",
       [](Tree& t) {
         t["G"]->SetActive(false);
         t["P"]->SetActive(false);
         t.log.clear();
         GameObject::ActivateTogether({t["P"], t["G"]});
       },
       "GPCDSQ", V{"P.OnEnable", "C.OnEnable", "D.OnEnable", "G.OnEnable", "S.OnEnable"}},
  };
  for (const Case& c : cases) {
    Tree t;
    c.act(t);
    ExpectAllConsistent(t.w, std::string("the end of ") + c.name);
    std::string active;
    for (const char* n : {"G", "P", "C", "D", "S", "Q"}) {
      Ref<GameObject> go = t.o.at(n);
      if (go && go->activeInHierarchy()) active += n;
    }
    EXPECT_EQ(active, c.activeAfter) << c.name;
    if (!c.log.empty()) {
      EXPECT_EQ(t.log, c.log) << c.name;
    }
  }
}

// An object parented to a dying object from its destroy hook goes with it; what remains keeps
// consistent values.
TEST(ActiveInHierarchy, ObjectMadeUnderADestroyedParent) {
  Tree t;
  Ref<GameObject> late;
  bool made = false;
  t.hook("P")->onDestroy = [&] {
    t["G"]->SetActive(false);
    GameObject* go = GameObject::Create("Late", t["P"]->transform());
    made = true;
    late = go;
    EXPECT_FALSE(go->activeInHierarchy()) << "below the inactive grandparent";
  };
  Destroy(t["P"]);
  t.w.Step(1.f / 60);
  ASSERT_TRUE(made);
  EXPECT_FALSE(late) << "made under a dying parent, it goes with it";
  ExpectAllConsistent(t.w, "after the flush");
}
