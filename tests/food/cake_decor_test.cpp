// The cake decoration on the game's content, played through the real input path: which cake
// each fruit decorates, each decorator's order of steps, the bag and the plate refusing what
// is not their turn, the bag's picture after the last dollop, and the finish timings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "food/baking_parts.h"
#include "food/baking_support.h"
#include "food/cake_decor_manager.h"
#include "food/cake_decor_parts.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

using namespace zs;
using food1_test::Activity;
using food1_test::Fruit_Name;
using food1_test::SoundLine;

namespace {

const char* kScene = "Zestrels_MNG_Cake";

CakeDecorManager* Manager() { return CakeDecorManager::ST_Instance.get(); }
PastryBagCtr* Bag() { return Manager()->m_PastryBagCtr.get(); }
GetFruitsDecorCtr* Plate() { return Manager()->m_GetFruitsDecorCtr.get(); }
CakeDecorCtr* Decor() { return Manager()->m_CakeDecorCtr.get(); }
Vec3 Pos(const Transform* t) { return t->position(); }

/// Taps the bag at each dollop until it has piped them all (or `most` taps).
void PipeAll(Activity& a, int most = 20) {
  for (int i = 0; i < most && Bag()->m_Status != PastryBagCtr::Status::End; ++i) {
    a.tw.StepSeconds(1.5f);  // the glide to the dollop
    if (Bag()->m_Status == PastryBagCtr::Status::WaitClick) a.Tap(Pos(Bag()->m_Skin->transform()));
    a.tw.StepSeconds(0.8f);
  }
}

/// Drags the plate's next piece to its place and waits for the hop.
void PlaceNext(Activity& a) {
  const PointStartEnd& p = Plate()->m_ListPointDecorFruits[size_t(Plate()->m_Index)];
  a.PressAndMove(Pos(p.p_TransStart.get()), Pos(p.p_TransEnd.get()));
  a.Release(Pos(p.p_TransEnd.get()));
  a.tw.StepSeconds(0.4f);
}

void PlaceAll(Activity& a) {
  while (Plate()->m_Index < int(Plate()->m_ListPointDecorFruits.size())) {
    ASSERT_EQ(Plate()->m_Status, GetFruitsDecorCtr::Status::WaitClick);
    PlaceNext(a);
  }
}

TEST(CakeDecor, EachFruitDecoratesItsCakeOrTheBananaOne) {
  struct Case {
    Fruit_Name chosen;
    const char* cake;
  };
  for (Case c : {Case{Fruit_Name::Apple, "CakeDecorBanana"}, Case{Fruit_Name::Banana, "CakeDecorBanana"},
                 Case{Fruit_Name::Strawberry, "CakeDecorStrawberry"}, Case{Fruit_Name::Cherries, "CakeDecorCherries"},
                 Case{Fruit_Name::Grape, "CakeDecorBanana"}, Case{Fruit_Name::Orange, "CakeDecorBanana"}}) {
    Activity a(kScene, c.chosen);
    ASSERT_TRUE(a.loaded);
    ASSERT_NE(Decor(), nullptr) << zs::EnumName(c.chosen);
    EXPECT_EQ(Decor()->gameObject()->name().rfind(c.cake, 0), 0u) << zs::EnumName(c.chosen);
    EXPECT_TRUE(a.tw.Errors().empty()) << zs::EnumName(c.chosen);
    EXPECT_EQ(a.CountAll({"\"ev\":\"sound\"", "\"obj\":\"AudioMNFruit\"", "\"loop\":true"}), 0)
        << "no background music";
  }
}

TEST(CakeDecor, BananaPipesEveryDollopBeforeThePlateTakesAPress) {
  Activity a(kScene, Fruit_Name::Banana);
  const size_t dollops = Decor()->p_ListObjDecorCream().size();
  ASSERT_GT(dollops, 1u);
  EXPECT_TRUE(Bag()->m_Skin->activeSelf());
  // A press on the plate during the cream step hands out nothing.
  const PointStartEnd& p0 = Decor()->p_ListPointDecorFruits()[0];
  a.PressAndMove(Pos(p0.p_TransStart.get()), Pos(p0.p_TransEnd.get()));
  a.Release(Pos(p0.p_TransEnd.get()));
  EXPECT_EQ(Plate()->m_Index, 0);
  EXPECT_FALSE(Plate()->m_IsDrag);

  PipeAll(a);
  EXPECT_EQ(a.Count(SoundLine("Ut")), int(dollops));
  for (const Ref<GameObject>& d : Decor()->p_ListObjDecorCream())
    EXPECT_NEAR(d->transform()->localScale().x, 1.f, 1e-3f);
  EXPECT_EQ(Bag()->m_Status, PastryBagCtr::Status::End);
  EXPECT_FALSE(Bag()->m_Skin->activeSelf()) << "after the last dollop the bag's picture disappears";
  EXPECT_EQ(a.Count(SoundLine("Time-past")), 1) << "the cream flourish";

  a.tw.StepSeconds(4.f);  // the flourish and its 0.7 s
  EXPECT_EQ(Plate()->m_Status, GetFruitsDecorCtr::Status::WaitClick);
  PlaceAll(a);
  EXPECT_EQ(a.Sounds("Combo-").size(), Decor()->p_ListPointDecorFruits().size());
  a.tw.StepSeconds(0.8f);  // no fruit flourish: 0.7 s, then the final
  EXPECT_TRUE(Decor()->pr_DecorEnd->activeSelf());
}

TEST(CakeDecor, StrawberryPlacesTheFruitThenPipesTheCream) {
  Activity a(kScene, Fruit_Name::Strawberry);
  EXPECT_EQ(Plate()->m_Status, GetFruitsDecorCtr::Status::WaitClick);
  EXPECT_EQ(Bag()->m_Status, PastryBagCtr::Status::None);
  EXPECT_FALSE(Bag()->m_Skin->activeSelf());

  // While a piece is in flight the plate hands out nothing more.
  const PointStartEnd& p0 = Plate()->m_ListPointDecorFruits[0];
  a.PressAndMove(Pos(p0.p_TransStart.get()), {0, 0, 0});
  a.Release({0, 0, 0});  // let go anywhere: the piece still goes to its place
  a.Tap(Pos(Plate()->m_ListPointDecorFruits[1].p_TransStart.get()));
  EXPECT_EQ(Plate()->m_Index, 1);
  a.tw.StepSeconds(0.4f);
  EXPECT_TRUE(p0.p_TransEnd->gameObject()->activeSelf());
  EXPECT_FALSE(p0.p_TransStart->gameObject()->activeSelf());
  PlaceAll(a);
  EXPECT_EQ(a.Count(SoundLine("Ut")), 0);

  // The fruit flourish fades its pieces in, then the cream step begins.
  auto* straw = dynamic_cast<CakeDecorStrawberryCtr*>(Decor());
  ASSERT_NE(straw, nullptr);
  a.tw.StepSeconds(0.1f);
  ASSERT_FALSE(straw->m_ListFruitFinal.empty());
  EXPECT_TRUE(straw->m_ListFruitFinal[0]->gameObject()->activeSelf());
  a.tw.StepSeconds(straw->m_SpeedCreamFinal * float(straw->m_ListFruitFinal.size()) + 0.8f);
  EXPECT_TRUE(Bag()->m_Skin->activeSelf());
  PipeAll(a);
  EXPECT_EQ(a.Count(SoundLine("Ut")), int(Decor()->p_ListObjDecorCream().size()));
}

TEST(CakeDecor, CherriesPlaceTheFruitOnlyAndFinishOnTime) {
  Activity a(kScene, Fruit_Name::Cherries);
  auto* cherries = dynamic_cast<CakeDecorCherriesCtr*>(Decor());
  ASSERT_NE(cherries, nullptr);
  EXPECT_EQ(Manager()->m_ListAction.size(), 1u);
  ASSERT_TRUE(cherries->pr_FruitInPlateFinal);
  PlaceAll(a);
  EXPECT_FALSE(cherries->pr_FruitInPlateFinal->activeSelf()) << "the plate's last cherry goes with the flourish";
  EXPECT_EQ(a.Count(SoundLine("Ut")), 0);
  EXPECT_EQ(Bag()->m_Status, PastryBagCtr::Status::None) << "the bag is never used";

  // The flourish: one piece every m_SpeedFruitFinal from the last landing; then 0.7 s, the
  // final, 1 s, the zoom, 7 s.
  const std::vector<std::string> combos = a.Sounds("Combo-");
  ASSERT_FALSE(combos.empty());
  const float landed = a.TimeOf(SoundLine(combos.back()));
  const float flourish = cherries->m_SpeedFruitFinal * float(cherries->m_ListFruitFinal.size());
  while (!cherries->pr_DecorEnd->activeSelf() && World::Get().time() < landed + 10) a.tw.Step(1);
  const float decorEnd = World::Get().time();
  EXPECT_NEAR(decorEnd - landed, flourish + CakeDecorManager::kAfterFlourishSeconds, 0.05f);
  a.tw.StepSeconds(CakeDecorManager::kFinalZoomDelay + 0.1f);
  const float music = a.TimeOf(SoundLine("Melody-Swells"));
  EXPECT_NEAR(music - decorEnd, CakeDecorManager::kFinalZoomDelay, 0.05f);
  EXPECT_EQ(a.Count(SoundLine("Appear-3")), 1);
  a.tw.StepSeconds(1.f);
  EXPECT_TRUE(Manager()->m_BgFinish->activeSelf()) << "shown when the zoom ends";
  EXPECT_EQ(a.Count(SoundLine("Food-Cake") + ",\"obj\":\"AudioManager\""), 1);
  a.tw.StepSeconds(6.5f);
  const float fade = a.TimeOf("\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"");
  EXPECT_NEAR(fade - music, CakeDecorManager::kFinalWaitSeconds, 0.05f);
}

TEST(CakeDecor, NextAndBackSkipTheApple) {
  struct Case {
    Fruit_Name from;
    bool next;
    Fruit_Name to;
  };
  for (Case c :
       {Case{Fruit_Name::Watermelon, true, Fruit_Name::Banana}, Case{Fruit_Name::Banana, false, Fruit_Name::Watermelon},
        Case{Fruit_Name::Banana, true, Fruit_Name::Cherries}, Case{Fruit_Name::Cherries, false, Fruit_Name::Banana}}) {
    Activity a(kScene, c.from);
    c.next ? Manager()->Next() : Manager()->Back();
    EXPECT_EQ(DataCtr::ST_Instance()->GetNameFruitEnum(), c.to) << zs::EnumName(c.from) << (c.next ? " next" : " back");
  }
}

TEST(CakeDecor, DecorationsFadeInWhenEnabled) {
  Activity a(kScene, Fruit_Name::Banana);
  AnimShowDecor* show = Decor()->pr_DecorEnd->GetComponent<AnimShowDecor>();
  ASSERT_TRUE(show && !show->m_ListRd.empty());
  Renderer* r = show->m_ListRd[0].get();
  Decor()->pr_DecorEnd->SetActive(true);  // wakes it: transparent, then fading in
  EXPECT_LT(food_draw::GetColor(r).a, 0.05f);
  a.tw.StepSeconds(show->m_Speed / 2);
  EXPECT_NEAR(food_draw::GetColor(r).a, 0.5f, 0.05f) << "Linear";
  a.tw.StepSeconds(show->m_Speed / 2 + 0.05f);
  EXPECT_EQ(food_draw::GetColor(r).a, show->m_ListColorDefault[0].a);
}

}  // namespace
