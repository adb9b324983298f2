// The bowl arrangement through the pointer path: the finger cut line counts only when its three
// check areas are crossed in order within one press; pieces taken from the bowl, dropped on
// the board or sent back; leaves pulled off beyond 50 units; each finished line chopped; the
// grape bunch emptied onto the plate; the holder carried to the plate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "components/click_event.h"
#include "cutting/cut_fruit_manager.h"
#include "cutting/cut_fruits_controlls.h"
#include "cutting/fruit_parts.h"
#include "cutting/knife_controll.h"
#include "tests/cutting/cut_kit.h"

using namespace zs;

namespace {

/// A piece that notes the manager's forwarded calls.
class RecordPiece : public CutFruitsControll {
 public:
  // The overrides do not call the base class, so a forwarded call only raises a counter and the
  // piece does nothing else; the tests read the counters to see what the manager passed on.
  int cuts = 0, leaves = 0, ends = 0;
  void EndCut() override { ++cuts; }
  void EndLeaveTheLeaf() override { ++leaves; }
  void EndCutAllFruits() override { ++ends; }
};

struct Bowl : cut_kit::Kit {
  CutFruitManager* manager = nullptr;
  BoxCollider2D* board = nullptr;
  BoxCollider2D* plate = nullptr;
  GameObject* bowl = nullptr;
  GameObject* holder = nullptr;

  // Everything the manager refers to is assigned here, before the tests add their own objects and
  // call tw.Step() for the first run. With these centres and sizes the board covers x -200 to 200
  // and y -150 to 150, the plate x 300 to 500 and y -325 to -175, and the bowl x -480 to -320 and
  // y -310 to -190. The three never overlap, so a drop point belongs to one of them at most.
  Bowl() {
    GameObject* m = Obj("CutFruitManager");
    manager = m->AddComponent<CutFruitManager>();
    board = Box("Board", {0, 0, 0}, {400, 300});
    plate = Box("Plate", {400, -250, 0}, {200, 150});
    bowl = Obj("Bowl", true, nullptr, {-400, -250, 0});
    bowl->AddComponent<BoxCollider2D>()->size = {160, 120};
    manager->m_EventBowl = bowl->AddComponent<ClickEvent>();
    manager->m_BoxChoppingBoard = board;
    manager->m_BoxPlate = plate;
    manager->m_TransHandPick = Obj("HandPick", false)->transform();
    manager->m_LineTutorial = Obj("LineTutorial", false);
    holder = Obj("Holder", true, nullptr, {0, 0, -1});
    BoxCollider2D* hb = holder->AddComponent<BoxCollider2D>();
    hb->size = {200, 200};
    // The holder lies over the board's centre but starts without a live box. The chop test relies
    // on this: it expects the box to stay disabled until the last line is chopped.
    hb->enabled(false);
    holder->AddComponent<ClickEvent>();
    holder->AddComponent<FruitsCutCompleteControll>();
    manager->m_TransFruitsCutComplete = holder->transform();
  }
  BoxCollider2D* Box(const std::string& name, Vec3 at, Vec2 size) {
    BoxCollider2D* b = Obj(name, true, nullptr, at)->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  /// Three check areas 100 apart along y, from the top.
  void CheckAreas() {
    // The centres fall at y 100, 0 and -100, and each box reaches 30 up and down. That leaves gaps
    // such as y 30 to 70, so a point at y 50 touches no area.
    for (int i = 0; i < 3; ++i)
      manager->m_ListBoxCheckCutLine.push_back(
          Box("Check" + std::to_string(i), {0, 100.f - 100.f * float(i), 0}, {60, 60}));
  }
  /// Pieces in the bowl (the bowl's contents object lists them).
  template <class P>
  std::vector<P*> Pieces(int n) {
    // Callers run this before the first Step, so that the manager finds m_Fruits already filled.
    // The order of m_ListFruitActive is the order in which the bowl hands pieces out, which is why
    // the tests expect pieces[0] first.
    GameObject* fruits = Obj("Fruits");
    CutFruits* cf = fruits->AddComponent<CutFruits>();
    cf->m_FruitsComplete = Obj("AllDone", false);
    manager->m_Fruits = fruits;
    std::vector<P*> out;
    for (int i = 0; i < n; ++i) {
      GameObject* go = Obj("Piece" + std::to_string(i), true, fruits->transform(), {-400, -250, 0});
      SpriteRenderer* rd = go->AddComponent<SpriteRenderer>();
      P* p = go->AddComponent<P>();
      p->m_ListRd = {rd};
      // The resting place (0, 20) differs from the points where the tests let go, such as (50,
      // 40), so finding a piece exactly here shows that it was placed and not merely dropped.
      p->m_TransPosInChoppingBoard = Obj("OnBoard", true, nullptr, {0, 20, 0})->transform();
      p->m_TransPosInPlate = Obj("OnPlate", true, nullptr, {400, -250, 0})->transform();
      cf->m_ListFruitActive.push_back(go->transform());
      out.push_back(p);
    }
    return out;
  }
};

}  // namespace

TEST(BowlCutLine, CompletesOnlyWhenTheThreeAreasAreCrossedInOrderWithinOnePress) {
  struct Case {
    const char* what;
    std::vector<std::vector<Vec3>> presses;  // each one press along its points
    int cuts;
  };
  const Vec3 a0{0, 100, 0}, a1{0, 0, 0}, a2{0, -100, 0}, off{300, 300, 0};
  // Progress through the areas is lost on release: in the split case the second press meets only
  // the last area and completes nothing, while a fresh press through all three counts once. The
  // out of order case relies on Stroke going from a0 to a2 without visiting the middle area on the
  // way.
  const Case cases[] = {
      {"top to bottom in one press", {{a0, a1, a2}}, 1},
      {"with points between and around", {{off, a0, {0, 50, 0}, a1, {0, -50, 0}, a2}}, 1},
      {"out of order", {{a1, a0, a2}}, 0},
      {"bottom to top", {{a2, a1, a0}}, 0},
      {"split over two presses", {{a0, a1}, {a2}}, 0},
      {"lifted and started again from the first", {{a0, a1}, {a0, a1, a2}}, 1},
      {"the first two only", {{a0, a1, off}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bowl b;
    b.CheckAreas();
    RecordPiece* piece = b.Obj("Piece")->AddComponent<RecordPiece>();
    b.manager->m_CutFruitsCtr = piece;
    b.tw.Step();
    b.manager->StartCheckCutLine();
    for (const auto& press : c.presses) b.Stroke(press);
    EXPECT_EQ(piece->cuts, c.cuts);
    // An unfinished line must leave the check armed so that the child can try again; a finished
    // one must disarm it, or further strokes could report the same line twice.
    EXPECT_EQ(b.manager->m_IsCheckCutLine, c.cuts == 0) << "the check stops once complete";
  }
}

TEST(BowlCutLine, OverlappingAreasCountInTheSameFrame) {
  Bowl b;
  // All three areas share one place, so a single point lies in each of them at once.
  for (int i = 0; i < 3; ++i) b.manager->m_ListBoxCheckCutLine.push_back(b.Box("Check", {0, 0, 0}, {60, 60}));
  RecordPiece* piece = b.Obj("Piece")->AddComponent<RecordPiece>();
  b.manager->m_CutFruitsCtr = piece;
  b.tw.Step();
  b.manager->StartCheckCutLine();
  // One press and one frame with no movement: the cut can only be reported if the manager goes on
  // to the next area within the same frame instead of waiting for another one.
  b.Push(PointerOp::Down, {0, 0, 0});
  b.tw.Step();
  EXPECT_EQ(piece->cuts, 1);
}

TEST(BowlPieces, TheBowlHandsOutPiecesOnlyInStep1AndWhilePiecesAreLeft) {
  Bowl b;
  auto pieces = b.Pieces<CutAppleControll>(2);
  b.tw.Step();
  // Pressed on the bowl and released outside the board: back with the bowl's order.
  b.Stroke({{-400, -250, 0}, {-300, 250, 0}, {-350, 300, 0}});
  // The manager still refers to the returned piece; going back to the bowl does not clear the
  // reference, so position and sorting order are what show the return.
  EXPECT_EQ(b.manager->m_CutFruitsCtr.get(), pieces[0]);
  EXPECT_EQ(pieces[0]->transform()->position(), Vec3(-400, -250, 0));
  EXPECT_EQ(pieces[0]->m_ListRd[0]->sortingOrder(), CutPieceControll::kLayerBowl);
  // Dropped on the board: Step2, placed on the board.
  b.Stroke({{-400, -250, 0}, {-200, -100, 0}, {50, 40, 0}});
  EXPECT_EQ(b.manager->p_Step, CutFruitManager::STEP::Step2);
  EXPECT_EQ(pieces[0]->transform()->position(), Vec3(0, 20, 0));
  // While a piece is on the board the bowl gives nothing.
  b.Stroke({{-400, -250, 0}, {-300, 0, 0}});
  // The press must change nothing: the current piece stays the first one, and the second has not
  // left the bowl although the stroke moved away from it.
  EXPECT_EQ(b.manager->m_CutFruitsCtr.get(), pieces[0]);
  EXPECT_EQ(pieces[1]->transform()->position(), Vec3(-400, -250, 0));
  // After the last piece neither.
  b.manager->ActiveNextFruits();
  // One call for each of the two pieces, so after this one none is left. The press that follows
  // must then find nothing to hand out, and the manager's piece is still the first.
  b.manager->ActiveNextFruits();
  b.Stroke({{-400, -250, 0}, {-300, 0, 0}});
  EXPECT_EQ(b.manager->m_CutFruitsCtr.get(), pieces[0]);
  EXPECT_TRUE(b.manager->CheckAllCompleteFruits());
}

TEST(BowlPieces, AReleaseWhileAnotherPieceIsOnTheBoardLeavesThePieceWhereItWasDropped) {
  Bowl b;
  auto pieces = b.Pieces<CutAppleControll>(1);
  // With its own box the piece can be pressed directly, so the drag does not depend on the bowl
  // handing it out, which it would refuse in Step2.
  pieces[0]->gameObject()->AddComponent<BoxCollider2D>()->size = {100, 100};
  b.tw.Step();
  // Setting the step by hand stands for another piece lying on the board. The release at (-200,
  // 200) is above the board's upper edge at y 150; in Step1 such a release would send the piece
  // back to the bowl.
  b.manager->p_Step = CutFruitManager::STEP::Step2;
  b.Push(PointerOp::Down, {-400, -250, 0});  // a press on the piece itself
  b.tw.Step();
  b.Push(PointerOp::Move, {-200, 200, 0});
  b.tw.Step();
  b.Push(PointerOp::Up, {-200, 200, 0});
  b.tw.Step();
  const Vec3 at = pieces[0]->transform()->position();
  EXPECT_NEAR(at.x, -200, 0.01);
  EXPECT_NEAR(at.y, 200, 0.01);
}

TEST(BowlLeaves, ALeafComesOffOnlyWhenDraggedMoreThan50Units) {
  struct Case {
    const char* what;
    Vec3 to;
    bool off;
  };
  // Only the distance at release counts, and the limit itself is not enough: 50 stays on, 51 comes
  // off. Every stroke first goes out to x 200, so the last case, released about 14 units from the
  // start, shows that the farthest point reached does not matter.
  for (const Case& c : {Case{"50 units", {50, 0, 0}, false}, Case{"51 units", {51, 0, 0}, true},
                        Case{"dragged away and back", {10, 10, 0}, false}}) {
    SCOPED_TRACE(c.what);
    Bowl b;
    RecordPiece* piece = b.Obj("Piece")->AddComponent<RecordPiece>();
    b.manager->m_CutFruitsCtr = piece;
    GameObject* leaf = b.Obj("Leaf", true, nullptr, {0, 0, 0});
    BoxCollider2D* box = leaf->AddComponent<BoxCollider2D>();
    box->size = {40, 40};
    // The leaf cannot be touched until Init() enables its box, which is checked before the stroke
    // begins.
    box->enabled(false);
    leaf->AddComponent<ClickEvent>();
    leavesControll* lc = leaf->AddComponent<leavesControll>();
    lc->m_LeaveTheLeaf = b.Obj("LeafLying", false);
    b.tw.Step();
    lc->Init();
    EXPECT_TRUE(box->enabled());
    b.Stroke({{0, 0, 0}, {200, 0, 0}, c.to});
    EXPECT_EQ(piece->leaves, c.off ? 1 : 0);
    EXPECT_EQ(leaf->activeSelf(), !c.off);
    EXPECT_EQ(lc->m_LeaveTheLeaf->activeSelf(), c.off);
    if (!c.off) {
      EXPECT_EQ(leaf->transform()->position(), Vec3(0, 0, 0)) << "springs back";
    }
    // The picking hand must be hidden after every release, whether the leaf came off or sprang
    // back.
    EXPECT_FALSE(b.manager->m_TransHandPick->gameObject()->activeSelf());
  }
}

TEST(BowlGrape, EachGrapeDroppedOnThePlateShowsThereAndTheLastEndsTheArrangement) {
  Bowl b;
  auto pieces = b.Pieces<CutGrapeControll>(1);
  CutGrapeControll* bunch = pieces[0];
  BoxCollider2D* own = bunch->gameObject()->AddComponent<BoxCollider2D>();
  own->size = {200, 200};
  // Disabled while the bunch is in the bowl. Once it lies on the board the roles swap: this box
  // takes the presses and the board's box is switched off.
  own->enabled(false);
  bunch->m_Box = own;
  for (int i = 0; i < 2; ++i) {
    bunch->m_ListTransGrapeC.push_back(
        b.Obj("Grape", true, bunch->transform(), {-420.f + 40 * float(i), -250, -1})->transform());
    bunch->m_ListGrapeCComplete.push_back(b.Obj("GrapeOnPlate", false));
  }
  b.tw.Step();
  b.Stroke({{-400, -250, 0}, {-100, -50, 0}, {0, 0, 0}});  // from the bowl onto the board
  ASSERT_EQ(b.manager->p_Step, CutFruitManager::STEP::Step2);
  EXPECT_TRUE(own->enabled());
  EXPECT_FALSE(b.board->enabled());
  // The first grape dropped beside the plate goes back onto the bunch.
  const Vec3 grape0 = bunch->m_ListTransGrapeC[0]->position();
  b.Stroke({{0, 20, 0}, {100, -100, 0}, {200, 200, 0}});
  EXPECT_EQ(bunch->m_ListTransGrapeC[0]->position(), grape0);
  EXPECT_FALSE(b.manager->m_TransHandPick->gameObject()->activeSelf());
  // Every grape stroke starts from the same point on the bunch, so the grape is chosen by list
  // order and not by where the press lands: index 0 again after its failed drop, then index 1.
  b.Stroke({{0, 20, 0}, {200, -100, 0}, {400, -250, 0}});
  EXPECT_TRUE(bunch->m_ListGrapeCComplete[0]->activeSelf());
  EXPECT_FALSE(bunch->m_ListTransGrapeC[0]->gameObject()->activeSelf());
  // One grape is still on the bunch, so the arrangement must not end yet; only the second drop
  // leads to Step3.
  EXPECT_EQ(b.manager->p_Step, CutFruitManager::STEP::Step2);
  b.Stroke({{0, 20, 0}, {200, -100, 0}, {420, -240, 0}});
  EXPECT_TRUE(bunch->m_ListGrapeCComplete[1]->activeSelf());
  EXPECT_EQ(b.manager->p_Step, CutFruitManager::STEP::Step3);
}

TEST(BowlHolder, CompletesOnlyOnThePlateAndOnlyInStep2) {
  struct Case {
    const char* what;
    CutFruitManager::STEP step;
    Vec3 drop;
    bool done;
  };
  using S = CutFruitManager::STEP;
  for (const Case& c : {Case{"on the plate in Step2", S::Step2, {400, -250, 0}, true},
                        Case{"beside the plate", S::Step2, {-300, 250, 0}, false},
                        Case{"on the plate in Step1", S::Step1, {400, -250, 0}, false}}) {
    SCOPED_TRACE(c.what);
    Bowl b;
    RecordPiece* piece = b.Obj("Piece")->AddComponent<RecordPiece>();
    b.manager->m_CutFruitsCtr = piece;
    b.tw.Step();
    b.manager->ActiveFruitsCutComplete();
    // Set after ActiveFruitsCutComplete(), so that the case's step is the one in force when the
    // holder is dropped, whatever that call does to it.
    b.manager->p_Step = c.step;
    b.Stroke({{0, 0, 0}, {100, -100, 0}, c.drop});
    EXPECT_EQ(piece->ends, c.done ? 1 : 0);
    // Comparing two booleans covers both directions: a good drop must reach Step3, and a refused
    // one must not.
    EXPECT_EQ(b.manager->p_Step == S::Step3, c.done);
    if (c.done) {
      EXPECT_EQ(b.holder->transform()->position(), b.plate->transform()->position());
    } else if (c.step == S::Step2) {
      EXPECT_EQ(b.holder->transform()->position(), Vec3(0, 0, -1)) << "back";
    }
  }
}

TEST(BowlApple, TheKnifeRocksWhileTheAppleTurnsFourHalfTurnsThenTheFirstLineIsShown) {
  Bowl b;
  auto pieces = b.Pieces<CutAppleControll>(1);
  CutAppleControll* apple = pieces[0];
  GameObject* skin = b.Obj("Skin", true, apple->transform());
  apple->m_Skin = skin->transform();
  apple->m_TransPosKnife1 = b.Obj("KnifeAt", true, nullptr, {40, 120, 0})->transform();
  for (int i = 0; i < 4; ++i) apple->m_ListMaskApple.push_back(b.Obj("Mask" + std::to_string(i), false));
  apple->m_ListTransPosLine = {b.Obj("Line0", true, nullptr, {-30, 0, 0})->transform(),
                               b.Obj("Line1", true, nullptr, {30, 0, 0})->transform()};
  GameObject* knifeGo = b.Obj("Knife", false, nullptr, {300, 300, 0});
  knifeGo->AddComponent<BoxCollider2D>()->size = {40, 200};
  knifeGo->AddComponent<ClickEvent>();
  KnifeControll* knife = knifeGo->AddComponent<KnifeControll>();
  b.manager->m_Knife = knifeGo;
  b.tw.Step();
  b.Stroke({{-400, -250, 0}, {-200, -100, 0}, {0, 0, 0}});  // onto the board
  ASSERT_EQ(b.manager->p_Step, CutFruitManager::STEP::Step2);
  // The box is attached only now, so the opening press at the bowl meets no box of the apple. It
  // must be in m_Box before EndLeaveTheLeaf(), which brings out the knife and gives it this box to
  // check against.
  BoxCollider2D* own = apple->gameObject()->AddComponent<BoxCollider2D>();  // the area the knife must touch
  own->size = {200, 200};
  apple->m_Box = own;
  b.manager->EndLeaveTheLeaf();  // the leaf came off
  ASSERT_TRUE(knifeGo->activeSelf());
  EXPECT_EQ(knife->p_BoxCheckKnife.get(), own) << "the knife must touch the apple";
  // Calls the knife's callback directly in place of dragging the knife onto the apple, so the
  // knife is still at (300, 300) when its move starts.
  knife->p_OnActiveKnife();  // the knife reached the apple
  // Move to the rocking place (at 500 units a second), turn upright, then rock and turn.
  const float move = std::sqrt(260.f * 260.f + 180.f * 180.f) / KnifeControll::kSpeedMoveRotate;
  // The extra 0.1 seconds carries through the later waits, so each check falls shortly after a
  // turn has ended and not on its edge.
  b.tw.StepSeconds(move + KnifeControll::kTimeCut + 0.1f);
  const float turn = 0.3f + 0.005f + 0.3f;
  b.tw.StepSeconds(turn);
  EXPECT_TRUE(apple->m_ListMaskApple[0]->activeSelf());
  EXPECT_FALSE(apple->m_ListMaskApple[1]->activeSelf()) << "one mask a turn";
  b.tw.StepSeconds(3 * turn);
  for (auto& m : apple->m_ListMaskApple) EXPECT_TRUE(m->activeSelf());
  // Four half turns make 720 degrees, which is 0 after the remainder by 360; fabs allows for
  // turning in either direction.
  EXPECT_NEAR(std::fmod(std::fabs(skin->transform()->localEulerAngles().y), 360.f), 0, 0.5f) << "four half turns";
  EXPECT_FALSE(b.manager->p_LineTutorial()->activeSelf()) << "still rocking";
  // Rocking lasts 18 times kTimeRock in all. The four turns already waited for are subtracted, and
  // 0.2 seconds are added to get past the end.
  b.tw.StepSeconds(KnifeControll::kTimeRock * 18 - 4 * turn + 0.2f);
  EXPECT_FALSE(knifeGo->activeSelf()) << "the knife hid itself";
  EXPECT_TRUE(b.manager->p_LineTutorial()->activeSelf()) << "the first finger line";
  EXPECT_NEAR(b.manager->p_LineTutorial()->transform()->position().x, -30, 0.01);
  EXPECT_TRUE(b.manager->m_IsCheckCutLine);
}

// Each finished finger line is chopped at its own entry, the lines counted up to the piece's
// last; the last chop opens the holder and later reports chop nothing.
TEST(BowlChops, EachLineIsChoppedAtItsEntryUpToTheLastThenTheHolderOpens) {
  struct Case {
    const char* piece;
    int lines;
    bool vertical;
    // Pieces is a template on the piece type, so each case wraps its own call and hands back the
    // common base pointer, which lets one loop drive all three fruits.
    std::function<CutPieceControll*(Bowl&)> make;
  };
  const Case cases[] = {
      {"apple", 2, true, [](Bowl& b) { return b.Pieces<CutAppleControll>(1)[0]; }},
      {"mango", 2, false, [](Bowl& b) { return b.Pieces<CutMangoControll>(1)[0]; }},
      {"pineapple", 5, true, [](Bowl& b) { return b.Pieces<CutPineappleControll>(1)[0]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    {
      // The inner block ends this world before the bare one below is built, so the two never exist
      // together.
      Bowl b;
      CutPieceControll* piece = c.make(b);
      for (int k = 0; k < c.lines; ++k)
        piece->m_ListTransPosLine.push_back(
            b.Obj("Line" + std::to_string(k), true, nullptr, {50.f * float(k), 0, 0})->transform());
      // The knife starts hidden, so an active knife after EndCut() means that a chop is running.
      GameObject* knifeGo = b.Obj("Knife", false);
      knifeGo->AddComponent<BoxCollider2D>();
      knifeGo->AddComponent<ClickEvent>();
      knifeGo->AddComponent<KnifeControll>();
      b.manager->m_Knife = knifeGo;
      b.tw.Step();
      BoxCollider2D* holderBox = b.holder->GetComponent<BoxCollider2D>();
      for (int k = 0; k < c.lines; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        EXPECT_FALSE(holderBox->enabled());
        piece->EndCut();
        EXPECT_EQ(piece->m_CountCut, k + 1);
        ASSERT_TRUE(knifeGo->activeSelf());
        // Read before any time passes, so this is where the chop starts and not a point along it.
        const Vec3 at = knifeGo->transform()->position();
        const float line = 50.f * float(k);
        const float half = CutPieceControll::kHalfChop;
        EXPECT_EQ(at.xy(), c.vertical ? Vec2(line + KnifeControll::kCutOffset, half)
                                      : Vec2(line - half, KnifeControll::kCutOffset));
        b.tw.StepSeconds(2 * KnifeControll::kTimeCut + 0.1f);
        EXPECT_FALSE(knifeGo->activeSelf()) << "the chop is over";
      }
      EXPECT_TRUE(holderBox->enabled()) << "the holder can be carried";
      // One report too many: the count must stop at the number of lines, 2 for the apple, and the
      // hidden knife must not come back.
      piece->EndCut();
      EXPECT_EQ(piece->m_CountCut, c.lines);
      EXPECT_FALSE(knifeGo->activeSelf()) << "no chop past the last line";
    }
    // Without a knife the line still counts.
    Bowl bare;
    // This world has neither a knife nor any line entries, so EndCut() has to raise the count
    // without relying on them.
    CutPieceControll* alone = c.make(bare);
    bare.tw.Step();
    alone->EndCut();
    EXPECT_EQ(alone->m_CountCut, 1);
  }
}
