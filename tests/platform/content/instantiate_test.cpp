// Templates by resource path, text resources, and copies of templates and of live objects.
#include <gtest/gtest.h>

#include "platform/content/probe.h"
#include "platform/content/resources.h"
#include "support/test_world.h"

using namespace zs;
using zs::test::TestWorld;

namespace {
const char* kFixtures = "tests/platform/content/fixtures";
}

TEST(Template, TwoInstancesAreIndependentCopies) {
  TestWorld tw(kFixtures);
  auto prefab = Resources::Load("T/Box");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->name(), "Box");
  GameObject* holder = GameObject::Create("Holder");
  // Moved well away from the origin so that the position of the first copy shows whether its local
  // values were kept: 0 under this parent gives 100 in the world.
  holder->transform()->localPosition({100, 0, 0});
  GameObject* a = Instantiate(prefab, holder->transform());
  GameObject* b = Instantiate(prefab);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  EXPECT_EQ(b->transform()->parent(), nullptr);
  EXPECT_FLOAT_EQ(a->transform()->position().x, 100);  // local values kept under the parent

  Probe* pa = a->GetComponent<Probe>();
  Probe* pb = b->GetComponent<Probe>();
  GameObject* lidA = a->transform()->Find("Lid")->gameObject();
  GameObject* lidB = b->transform()->Find("Lid")->gameObject();
  // References point into their own copy, whether the path names the root or omits it.
  EXPECT_EQ(pa->m_Target.get(), lidA);
  EXPECT_EQ(pb->m_Target.get(), lidB);
  // A component reference is remapped like an object reference: it must be the Probe on this
  // copy's lid, not the one on the template or on the other copy.
  EXPECT_EQ(pa->m_Peer.get(), lidA->GetComponent<Probe>());
  ASSERT_EQ(pa->m_Items.size(), 2u);
  EXPECT_EQ(pa->m_Items[0].get(), a);
  EXPECT_EQ(pa->m_Items[1].get(), lidA);
  EXPECT_TRUE(pa->awoke);
  EXPECT_EQ(pa->awakeLabel, "box");

  pa->m_Label = "changed";
  lidA->name("Renamed");
  EXPECT_EQ(pb->m_Label, "box");
  EXPECT_EQ(lidB->name(), "Lid");
  // A third copy made after the edits shows that changing an instance does not write back into the
  // cached template.
  EXPECT_EQ(Instantiate(prefab)->GetComponent<Probe>()->m_Label, "box");
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Template, CacheAndUnload) {
  TestWorld tw(kFixtures);
  auto first = Resources::Load("T/Box");
  EXPECT_EQ(Resources::Load("T/Box"), first);  // cached
  // A weak pointer watches the template without keeping it alive. Once first is reset, the cache
  // holds the last reference and the unload can free it; had first been kept, expired would be
  // false whatever the cache did.
  std::weak_ptr<Prefab> weak = first;
  first.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(weak.expired());
  EXPECT_NE(Resources::Load("T/Box"), nullptr);
}

TEST(Template, MissingOrBadTemplatesGiveNull) {
  TestWorld tw(kFixtures);
  struct Case {
    const char* path;
    bool error;
  } cases[] = {
      {"T/Nothing", false},  // missing: a warning, callers skip their step
      {"T/NotAnObject", true},
      {"../scenes/Kinds", true},  // never outside the resources folder
      {"/etc/passwd", true},
  };
  for (auto& c : cases) {
    // All cases share one world and errors add up, so each case is judged by how many it added,
    // not by the total.
    size_t before = tw.Errors().size();
    EXPECT_EQ(Resources::Load(c.path), nullptr) << c.path;
    EXPECT_EQ(tw.Errors().size() - before, c.error ? 1u : 0u) << c.path;
  }
  // The typed null selects the overload that takes a template. The one that copies a live object
  // is given its own null at the end of the last test.
  EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
}

TEST(TextResource, FoundByPathWithEitherExtension) {
  TestWorld tw(kFixtures);
  // The text comes back unchanged, trailing newline included, and JSON is not parsed. The caller
  // leaves out the extension and cannot tell from the result which one matched.
  EXPECT_EQ(Resources::LoadText("Config/Settings"), std::optional<std::string>("{\"volume\": 0.5}\n"));
  EXPECT_EQ(Resources::LoadText("Config/Note"), std::optional<std::string>("plain words\n"));
  EXPECT_EQ(Resources::LoadText("Config/Absent"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("../scenes/Kinds.json"), std::nullopt);
  // Only the tail is compared, since the folder in front of it depends on where the tests run.
  EXPECT_NE(Resources::AssetPath("scenes/Kinds.json").find("fixtures/scenes/Kinds.json"), std::string::npos);
}

// A live tree copied: fields, names, tags, layers, flags and transforms; references inside the
// copy point into the copy (even between same-named siblings), references outside stay.
TEST(LiveCopy, InternalReferencesRemap) {
  TestWorld tw(kFixtures);
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  root->tag("Player");
  root->layer(5);
  root->transform()->localPosition({1, 2, 0});
  root->transform()->localEulerAngles({0, 0, 30});
  GameObject* dup1 = GameObject::Create("Dup", root->transform());
  // Both children would be spelled "Root/Dup", and a lookup by path finds the first. The reference
  // to dup2 further down therefore comes out right only if the copy matches objects by their place
  // in the tree and not by name.
  GameObject* dup2 = GameObject::Create("Dup", root->transform());
  dup2->transform()->localScale({3, 3, 3});
  dup2->SetActive(false);
  auto* p = root->AddComponent<Probe>();
  // Not used for its values: it makes the next Probe the second on dup1, so that m_Peer cannot be
  // resolved by simply taking the first component of the type.
  auto* second = dup1->AddComponent<Probe>();
  auto* third = dup1->AddComponent<Probe>();
  third->m_Label = "third";
  third->enabled(false);
  p->m_Label = "root";
  p->m_Mood = ProbeMood::Happy;
  p->m_Weights = {1, 2};
  p->m_Target = dup2;  // second of two same-named siblings
  p->m_Peer = third;   // second component of one type on an object
  // Mixes a target outside the tree with a child and the root itself, so one list must come out
  // partly unchanged and partly remapped, in the same order.
  p->m_Items = {outside, dup1, root};

  GameObject* holder = GameObject::Create("Holder");
  GameObject* copy = Instantiate(root, holder->transform());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Root");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform()->parent(), holder->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(copy->transform()->localEulerAngles(), Vec3(0, 0, 30));
  ASSERT_EQ(copy->transform()->childCount(), 2);
  // Children are told apart by index because they share a name, so this also requires the copy to
  // keep the order of siblings.
  GameObject* c1 = copy->transform()->GetChild(0)->gameObject();
  GameObject* c2 = copy->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(c2->name(), "Dup");
  EXPECT_FALSE(c2->activeSelf());
  EXPECT_EQ(c2->transform()->localScale(), Vec3(3, 3, 3));

  auto* cp = copy->GetComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->m_Label, "root");
  EXPECT_EQ(cp->m_Mood, ProbeMood::Happy);
  EXPECT_EQ(cp->m_Weights, (std::vector<float>{1, 2}));
  EXPECT_EQ(cp->m_Target.get(), c2);
  auto c1Probes = c1->GetComponents<Probe>();
  ASSERT_EQ(c1Probes.size(), 2u);
  EXPECT_EQ(cp->m_Peer.get(), c1Probes[1]);
  EXPECT_EQ(c1Probes[1]->m_Label, "third");
  EXPECT_FALSE(c1Probes[1]->enabled());
  ASSERT_EQ(cp->m_Items.size(), 3u);
  EXPECT_EQ(cp->m_Items[0].get(), outside);
  EXPECT_EQ(cp->m_Items[1].get(), c1);
  EXPECT_EQ(cp->m_Items[2].get(), copy);
  EXPECT_EQ(cp->awakeLabel, "root");  // Awake of the copy sees its fields
  // The source is untouched.
  EXPECT_EQ(p->m_Target.get(), dup2);
  EXPECT_EQ(p->m_Peer.get(), third);
  (void)second;
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(LiveCopy, WithoutParentStandsWhereTheSourceStands) {
  TestWorld tw(kFixtures);
  GameObject* parent = GameObject::Create("P");
  parent->transform()->localPosition({10, 0, 0});
  GameObject* child = GameObject::Create("C", parent->transform());
  child->transform()->localPosition({1, 0, 0});
  GameObject* copy = Instantiate(child);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  // The child stands at 10 + 1 = 11 in the world, and the copy takes that position because it has
  // no parent. Keeping the local value, as happens when a parent is passed, would put it at 1.
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 11);
  child->AddComponent<Probe>();
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}
