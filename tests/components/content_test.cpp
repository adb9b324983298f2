// The fields scene content sets on the components, read from a template and kept by copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "components/my_bone_ctroll.h"
#include "components/small_behaviours.h"
#include "components/swipe_controller.h"
#include "platform/content/resources.h"
#include "support/test_world.h"

using namespace zs;

namespace {

// References are given as child names, and the field's type decides what "Plate" becomes: a
// Transform in p_Target, a GameObject in p_CardList, a SpriteRenderer in m_ListRd. The first
// binding leaves out p_IsUpdate and FollowTarget leaves out m_IsUpdateY, so the test also pins
// their defaults, true and false.
const char* kTemplate = R"({
  "name": "Machine",
  "components": [
    {"type": "MyBoneCtroll", "p_ListDataBone": [
      {"p_NameBone": "Plate", "p_Target": "Plate"},
      {"p_NameBone": "All_Cup", "p_IsUpdate": false, "p_Target": "Cup"}]},
    {"type": "SwipeController", "p_CardList": ["Plate", "Cup"]},
    {"type": "FollowTarget", "m_Target": "Cup", "m_IsUpdateX": true, "m_DisX": 4.5, "m_DisY": -2},
    {"type": "SelfRotation", "m_RotSpeed": 30, "m_active": false},
    {"type": "AutoRotation", "p_Speed": 45, "p_isAuto": false},
    {"type": "SetColorAlphaSpriteRD", "m_ListRd": ["Plate"], "m_IsStartEnable": false, "m_Speed": 0.3}
  ],
  "children": [
    {"name": "Plate", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Cup"}
  ]
})";

}  // namespace

TEST(ComponentContent, TemplateFieldsLoadAndCopiesPointAtTheirOwnChildren) {
  std::string dir = test::MakeTempDir("zs-comp");
  std::filesystem::create_directories(dir + "/Resources");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything loads it.
  std::ofstream(dir + "/Resources/Machine.json") << kTemplate;
  {
    // The inner block ends the world's life before remove_all deletes the directory it was given.
    test::TestWorld tw(dir);
    auto prefab = Resources::Load("Machine");
    ASSERT_TRUE(prefab);
    // Two copies are needed: with one, references shared between copies would go unnoticed.
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();

    // The expected children are looked up under m itself, so a reference in b that led to a's
    // Plate or to the template's would fail.
    for (GameObject* m : {a, b}) {
      Transform* plate = m->transform()->Find("Plate");
      Transform* cup = m->transform()->Find("Cup");
      auto* bones = m->GetComponent<MyBoneCtroll>();
      // ASSERT leaves the test on a wrong size, which keeps the indexing below in range.
      ASSERT_EQ(bones->p_ListDataBone.size(), 2u);
      EXPECT_EQ(bones->p_ListDataBone[0].p_NameBone, "Plate");
      EXPECT_TRUE(bones->p_ListDataBone[0].p_IsUpdate);
      EXPECT_EQ(bones->p_ListDataBone[0].p_Target.get(), plate);
      EXPECT_FALSE(bones->p_ListDataBone[1].p_IsUpdate);
      EXPECT_EQ(bones->p_ListDataBone[1].p_Target.get(), cup);

      auto* swipe = m->GetComponent<SwipeController>();
      ASSERT_EQ(swipe->p_CardList.size(), 2u);
      EXPECT_EQ(swipe->p_CardList[1].get(), cup->gameObject());

      auto* follow = m->GetComponent<FollowTarget>();
      EXPECT_EQ(follow->m_Target.get(), cup);
      EXPECT_TRUE(follow->m_IsUpdateX);
      EXPECT_FALSE(follow->m_IsUpdateY);
      EXPECT_FLOAT_EQ(follow->m_DisX, 4.5f);
      EXPECT_FLOAT_EQ(follow->m_DisY, -2);

      EXPECT_FLOAT_EQ(m->GetComponent<SelfRotation>()->m_RotSpeed, 30);
      EXPECT_FALSE(m->GetComponent<SelfRotation>()->m_active);
      EXPECT_FLOAT_EQ(m->GetComponent<AutoRotation>()->p_Speed, 45);
      EXPECT_FALSE(m->GetComponent<AutoRotation>()->p_isAuto);

      auto* fader = m->GetComponent<SetColorAlphaSpriteRD>();
      ASSERT_EQ(fader->m_ListRd.size(), 1u);
      EXPECT_EQ(fader->m_ListRd[0].get(), plate->gameObject()->GetComponent<SpriteRenderer>());
      EXPECT_FLOAT_EQ(fader->m_Speed, 0.3f);
    }
  }
  std::filesystem::remove_all(dir);
}
