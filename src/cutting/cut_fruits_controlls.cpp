/*
 * Drives each fruit piece from the bowl to its finished cut, as a chain of callbacks rather than a
 * loop. A release over the board moves the manager to Step2 and arms the leaf; the pulled leaf
 * reports through the manager to the piece, which brings in the knife or shows the first line.
 * ActiveCut shows a line and starts the finger check, EndCut chops, and the chop's callback calls
 * ActiveCut for the next line or frees the cut parts for the plate. Grapes and the strawberry skip
 * the knife and are carried over by hand. The manager's p_Step is shared by the pieces, so its
 * order matters.
 */
#include "cutting/cut_fruits_controlls.h"

#include "components/click_event.h"
#include "cutting/cut_steps.h"
#include "cutting/knife_controll.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

using cut_steps::Hide;
using cut_steps::Show;

namespace {
using STEP = CutFruitManager::STEP;
using STATUS = CutFruitsControll::STATUS_FRUITS;

// Show and hide for Transform references, such as m_Skin; an empty reference is skipped.
void ShowT(const Ref<Transform>& t, bool on) {
  if (Transform* tr = t.get()) tr->gameObject()->SetActive(on);
}
// False without a manager, so the step-guarded branches are then skipped instead of running on a
// default step.
bool InStep(STEP s) {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  return m && m->p_Step == s;
}
void SetStep(STEP s) {
  if (CutFruitManager* m = CutFruitManager::ST_Instance.get()) m->p_Step = s;
}
// Serves the grape and strawberry classes. Inside classes derived from CutPieceControll the static
// member of the same name hides this one.
CutFruitManager* Manager() { return CutFruitManager::ST_Instance.get(); }
}  // namespace

// ---------------------------------------------------------------- CutPieceControll

void CutPieceControll::Start() {
  // The bowl place is remembered once, before the piece is carried; ComeBack returns to it.
  m_PosStart = transform()->position();
  m_CountCut = 0;
}

void CutPieceControll::Down(Vec3 _Pos) {
  (void)_Pos;
  SetLayer(kLayerCarried);
  // A negative order means the piece has no separate leaves order. Mango and pineapple answer 14
  // here, one above the 13 of the carried sprites, so their leaves stay in front.
  if (LayerLeavesCarried() >= 0) SetLayerLeaves(LayerLeavesCarried());
}

void CutPieceControll::Drag(Vec3 _Pos) { transform()->position(_Pos); }

void CutPieceControll::Up(Vec3 _Pos) {
  // Released while another piece is on the board: the piece stays where it was dropped.
  if (!InStep(STEP::Step1)) return;
  // The pointer's position decides, not the piece's bounds. A hit ends in PlaceOnBoard, which
  // leaves Step1, so later releases of this piece stop at the check above.
  if (CheckInChoppingBoard(_Pos))
    OnChoppingBoard();
  else
    ComeBack();
}

void CutPieceControll::ComeBack() {
  // The base call clears m_IsDrag; a piece still following the pointer would be carried off again
  // after being put back.
  CutFruitsControll::ComeBack();
  transform()->position(m_PosStart);
  SetLayer(kLayerBowl);
  if (LayerLeavesBowl() >= 0) SetLayerLeaves(LayerLeavesBowl());
}

// Must run before any line is shown: it fetches the m_LineTutorial that ShowLineAndCheck and
// HideLine work on. Without a board place the piece stays where it was released, but the step and
// status still change.
void CutPieceControll::PlaceOnBoard() {
  SetStep(STEP::Step2);
  m_StatusFruits = STATUS::InChoppingBoard;
  if (CutFruitManager* m = Manager()) m_LineTutorial = m->p_LineTutorial();
  if (Transform* at = m_TransPosInChoppingBoard.get()) transform()->position(at->position());
}

// Also stores the knife in m_Knife, which the callback set by ArmKnifeOnPiece reads later. It does
// not show the knife.
KnifeControll* CutPieceControll::TakeKnife() {
  if (CutFruitManager* m = Manager()) m_Knife = m->p_Knife();
  GameObject* knife = m_Knife.get();
  return knife ? knife->GetComponent<KnifeControll>() : nullptr;
}

KnifeControll* CutPieceControll::ShowKnife() {
  KnifeControll* knife = TakeKnife();
  if (knife) knife->gameObject()->SetActive(true);
  return knife;
}

KnifeControll* CutPieceControll::NextChop(int lines) {
  if (m_CountCut >= lines) return nullptr;
  // Counted before the knife is looked up, so callers must read m_CountCut first to know which
  // line is being chopped. With lines = 2, the calls at counts 0 and 1 go through and the one at 2
  // answers null.
  ++m_CountCut;
  return ShowKnife();
}

Vec3 CutPieceControll::LinePos(int k) const {
  // An index out of range or an empty entry falls back to the piece's own position, so a chop
  // still has a place to go.
  if (k < 0 || k >= int(m_ListTransPosLine.size()) || !m_ListTransPosLine[size_t(k)]) return transform()->position();
  return m_ListTransPosLine[size_t(k)]->position();
}

void CutPieceControll::ShowLineAndCheck(int k) {
  GameObject* line = m_LineTutorial.get();
  const bool has = k >= 0 && k < int(m_ListTransPosLine.size()) && m_ListTransPosLine[size_t(k)];
  if (line) {
    if (has) line->transform()->position(m_ListTransPosLine[size_t(k)]->position());
    line->SetActive(has);
  }
  // The check starts even when no line picture is shown, so a missing line entry does not stop the
  // cutting sequence.
  if (CutFruitManager* m = Manager()) m->StartCheckCutLine();
}

void CutPieceControll::HideLine() { Hide(m_LineTutorial); }

// Only arms the knife: rocking waits until the knife reports through p_OnActiveKnife. Without a
// knife or m_TransPosKnife1 nothing is set.
void CutPieceControll::ArmKnifeOnPiece(int rockLoops) {
  KnifeControll* knife = TakeKnife();
  if (!knife || !m_TransPosKnife1) return;
  knife->gameObject()->SetActive(true);
  knife->p_BoxCheckKnife = m_Box;
  knife->p_OnActiveKnife = Bind(this, [this, rockLoops] {
    // The knife is looked up again because this runs later, when the object or its place may be
    // gone.
    KnifeControll* k = m_Knife ? m_Knife->GetComponent<KnifeControll>() : nullptr;
    if (!k || !m_TransPosKnife1) return;
    k->ActiveKnifeRotate(m_TransPosKnife1->position(), rockLoops, Bind(this, [this] { OnKnifeRocking(); }));
  });
}

void CutPieceControll::TurnSkin(const std::vector<Ref<GameObject>>& masks, int count, bool keepZ) {
  TurnOnce(masks, 0, count, keepZ);
}

// One half turn per call, then it calls itself from the tween's end with i + 1, so the turns run
// one after another. It stops at count or when the skin is gone. The masks are captured by value
// because the callbacks outlive this call.
void CutPieceControll::TurnOnce(const std::vector<Ref<GameObject>>& masks, int i, int count, bool keepZ) {
  Transform* skin = m_Skin.get();
  if (!skin || i >= count) return;
  // Each turn reads the picture's angle afresh, so the four add up to two whole turns.
  const Vec3 e = skin->localEulerAngles();
  const float v = e.y;
  const float z = keepZ ? e.z : 0;
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::DOLocalRotate(skin, {0, v - 60, z}, 0.3f).SetEase(Ease::Linear));
  // From an angle of 0 the steps are -60, -120 and -180. The 0.005 s step jumps past -90, where
  // the picture is edge-on, and the mask is shown right after it, so the change happens while the
  // picture is narrow. One half turn takes 0.605 s.
  seq.Append(Tweens::DOLocalRotate(skin, {0, v - 120, z}, 0.005f).SetEase(Ease::Linear));
  seq.AppendCallback(Bind(this, [masks, i] {
    // With fewer masks than turns, the remaining turns run without revealing anything.
    if (i < int(masks.size())) Show(masks[size_t(i)]);
  }));
  seq.Append(Tweens::DOLocalRotate(skin, {0, v - 180, z}, 0.3f).SetEase(Ease::Linear));
  seq.SetTarget(skin).OnComplete(Bind(this, [this, masks, i, count, keepZ] { TurnOnce(masks, i + 1, count, keepZ); }));
}

void CutPieceControll::HandOver(const Ref<GameObject>& go) {
  CutFruitManager* m = Manager();
  if (m && go) m->AddFruitsCutComplete(go->transform());
}

// ---------------------------------------------------------------- CutAppleControll

void CutAppleControll::Fields(FieldList<CutAppleControll>& f) {
  // The shared helper lists the base fields too, so each piece adds just its own. Run-time state
  // such as m_PosStart and m_CountCut is not listed.
  CutPieceControllFields(f);
  f.add("m_ListMaskApple", &CutAppleControll::m_ListMaskApple);
}

void CutAppleControll::OnChoppingBoard() {
  PlaceOnBoard();
  // Init comes after the piece has been moved, because the leaf remembers its position at that
  // moment as the place to spring back to.
  if (leavesControll* leaves = m_LeavesCrt.get()) leaves->Init();
}

// The count is fixed at 4, whatever the length of the mask list: 4 x 180 degrees, about 2.4 s in
// all.
void CutAppleControll::OnKnifeRocking() { TurnSkin(m_ListMaskApple, kTurns, false); }

void CutAppleControll::ActiveCut() {
  if (m_CountCut < kLines) ShowLineAndCheck(m_CountCut);
}

void CutAppleControll::EndCut() {
  // Taken before NextChop raises the counter; the callback needs the index of the line being
  // chopped, not of the next one.
  const int n = m_CountCut;
  KnifeControll* knife = NextChop(kLines);
  if (!knife) return;
  knife->ActiveKnifeVertical(LinePos(n), kHalfChop, Bind(this, [this, n] {
                               if (n == 0) {
                                 Show(m_ObjCut1);
                                 HandOver(m_ObjCut1);
                               } else {
                                 // The first cut's picture is already under the holder; just its
                                 // first child is hidden, as the second cut's picture is shown.
                                 if (GameObject* cut1 = m_ObjCut1.get())
                                   if (Transform* c = cut1->transform()->GetChild(0)) c->gameObject()->SetActive(false);
                                 Show(m_ObjCut2);
                                 HandOver(m_ObjCut2);
                               }
                               ShowT(m_Skin, false);
                               HideLine();
                               // m_CountCut is 1 by now, so ActiveCut shows the second line. After
                               // the second chop the holder's collider goes on instead, and the
                               // parts can be carried to the plate.
                               if (n == 0)
                                 ActiveCut();
                               else if (CutFruitManager* m = Manager())
                                 m->ActiveFruitsCutComplete();
                             }));
}

// ---------------------------------------------------------------- CutMangoControll

void CutMangoControll::Fields(FieldList<CutMangoControll>& f) {
  CutPieceControllFields(f);
  f.add("m_ListMask", &CutMangoControll::m_ListMask).add("m_Shadow", &CutMangoControll::m_Shadow);
}

void CutMangoControll::OnChoppingBoard() {
  PlaceOnBoard();
  if (leavesControll* leaves = m_LeavesCrt.get()) leaves->Init();
}

void CutMangoControll::EndLeaveTheLeaf() {
  // The tilt of -45 lasts through the turning because OnKnifeRocking passes keepZ as true.
  if (Transform* skin = m_Skin.get()) skin->localEulerAngles({0, 0, -45});
  ArmKnifeOnPiece(kRockLoops);
}

// One half turn per mask: two masks make a full turn, and an empty list means no turning.
void CutMangoControll::OnKnifeRocking() { TurnSkin(m_ListMask, int(m_ListMask.size()), true); }

void CutMangoControll::ActiveCut() {
  if (m_CountCut == 0) {
    ShowT(m_Skin, false);
    Hide(m_Shadow);
    Show(m_ObjCut);
    ShowLineAndCheck(0);
    // Set after ShowLineAndCheck, which places the line but leaves its angle alone. The line is
    // turned 90 degrees to match the horizontal chop.
    if (GameObject* line = m_LineTutorial.get()) line->transform()->eulerAngles({0, 0, 90});
  } else if (m_CountCut == 1) {
    ShowLineAndCheck(1);
  }
}

void CutMangoControll::EndCut() {
  const int n = m_CountCut;
  KnifeControll* knife = NextChop(kLines);
  if (!knife) return;
  knife->ActiveKnifeHorizontal(LinePos(n), kHalfChop, Bind(this, [this, n] {
                                 if (n == 0) {
                                   Show(m_ObjCut1);
                                   HandOver(m_ObjCut1);
                                   ShowT(m_Skin, false);
                                   HideLine();
                                   ActiveCut();
                                   return;
                                 }
                                 Show(m_ObjCut2);
                                 HandOver(m_ObjCut2);
                                 Show(m_ObjCut3);
                                 Show(m_ObjCut4);
                                 HandOver(m_ObjCut4);
                                 HideLine();
                                 Hide(m_ObjCut);
                                 if (CutFruitManager* m = Manager()) m->ActiveFruitsCutComplete();
                               }));
}

// ---------------------------------------------------------------- CutBananaControll

void CutBananaControll::Fields(FieldList<CutBananaControll>& f) {
  CutPieceControllFields(f);
  f.add("m_ObjComplete", &CutBananaControll::m_ObjComplete).add("m_ObjHide", &CutBananaControll::m_ObjHide);
}

void CutBananaControll::OnChoppingBoard() {
  PlaceOnBoard();
  Show(m_ObjCut1);
  ShowT(m_Skin, false);
  if (leavesControll* leaves = m_LeavesCrt.get()) leaves->Init();
}

void CutBananaControll::EndLeaveTheLeaf() {
  // Both pictures are needed for the swap; without either, the cut line is not started.
  if (!m_ObjCut1 || !m_ObjCut2) return;
  Hide(m_ObjCut1);
  Show(m_ObjCut2);
  ActiveCut();
}

void CutBananaControll::ActiveCut() {
  // EndCut chops at this stored place, so ActiveCut has to come first.
  m_PosKnifeCut = LinePos(0);
  ShowLineAndCheck(0);
}

void CutBananaControll::EndCut() {
  // ShowKnife rather than NextChop: the banana has a single line, so m_CountCut stays untouched.
  KnifeControll* knife = ShowKnife();
  if (!knife) return;
  knife->ActiveKnifeVertical(m_PosKnifeCut, kHalfChopBanana, Bind(this, [this] {
                               Hide(m_ObjCut2);
                               Show(m_ObjCut3);
                               HideLine();
                               HandOver(m_ObjComplete);
                               if (CutFruitManager* m = Manager()) m->ActiveFruitsCutComplete();
                             }));
}

// Reached through the manager's EndCutFruit, once the fruits are done: the finished picture
// replaces m_ObjHide.
void CutBananaControll::EndCutAllFruits() {
  if (CutFruitManager* m = Manager())
    if (GameObject* done = m->GetFruitsComplete()) done->SetActive(true);
  Hide(m_ObjHide);
}

// ---------------------------------------------------------------- CutPineappleControll

void CutPineappleControll::Fields(FieldList<CutPineappleControll>& f) {
  CutPieceControllFields(f);
  f.add("m_ListMask", &CutPineappleControll::m_ListMask)
      .add("m_Shadow", &CutPineappleControll::m_Shadow)
      .add("m_Pell1", &CutPineappleControll::m_Pell1)
      .add("m_Pell2", &CutPineappleControll::m_Pell2)
      .add("m_LeaveTheLeaf1", &CutPineappleControll::m_LeaveTheLeaf1)
      .add("m_LeaveTheLeaf2", &CutPineappleControll::m_LeaveTheLeaf2);
}

void CutPineappleControll::OnChoppingBoard() {
  PlaceOnBoard();
  TakeKnife();
  if (Transform* skin = m_Skin.get()) skin->localEulerAngles({0, 0, 0});
  // No leaf and no rocking knife here: the first line is shown as soon as the piece lies on the
  // board.
  ActiveCut();
}

void CutPineappleControll::ActiveCut() {
  if (m_CountCut >= kLines) return;
  if (m_CountCut == 0) Log::Info("Ac");
  ShowLineAndCheck(m_CountCut);
}

void CutPineappleControll::EndCut() {
  const int n = m_CountCut;
  if (n == 0) Log::Info("CutFruit1Complete");
  KnifeControll* knife = NextChop(kLines);
  if (!knife) return;
  knife->ActiveKnifeVertical(LinePos(n), kHalfChop, Bind(this, [this, n] { ChopDone(n); }));
}

// n is the line just chopped, 0 to 4, while m_CountCut is already n + 1. Cases 0 to 3 fall out to
// ActiveCut for the next line; the default case is the fifth chop, which hands over m_ObjCut5 and
// returns.
void CutPineappleControll::ChopDone(int n) {
  switch (n) {
    case 0:
      Show(m_ObjCut);
      Hide(m_ObjCut);
      Show(m_ObjCut1);
      Show(m_LeaveTheLeaf1);
      ShowT(m_Skin, false);
      Hide(m_Shadow);
      HideLine();
      break;
    case 1:
      Show(m_ObjCut2);
      Hide(m_ObjCut1);
      break;
    case 2:
      Show(m_Pell1);
      break;
    case 3:
      Show(m_Pell2);
      Show(m_ObjCut3);
      Hide(m_ObjCut2);
      break;
    default:
      Hide(m_Pell1);
      Hide(m_Pell2);
      Hide(m_ObjCut3);
      Show(m_ObjCut4);
      Show(m_LeaveTheLeaf2);
      Show(m_ObjCut5);
      HandOver(m_ObjCut5);
      HideLine();
      if (CutFruitManager* m = Manager()) m->ActiveFruitsCutComplete();
      return;
  }
  ActiveCut();
}

// ---------------------------------------------------------------- CutGrapeControll

void CutGrapeControll::Fields(FieldList<CutGrapeControll>& f) {
  // Derives straight from CutFruitsControll, so it uses that class's helper and has none of the
  // knife fields.
  CutFruitsControllFields(f);
  f.add("m_ListTransGrapeC", &CutGrapeControll::m_ListTransGrapeC)
      .add("m_ListGrapeCComplete", &CutGrapeControll::m_ListGrapeCComplete);
}

void CutGrapeControll::Start() {
  m_PosStart = transform()->position();
  m_IndexGrapeC = 0;
}

// Makes grape i the one that can be moved and remembers its place for a miss. Past the end of the
// list the active grape is empty, and the handlers skip it.
void CutGrapeControll::TakeGrape(int i) {
  m_IndexGrapeC = i;
  m_GrapeCActive = i < int(m_ListTransGrapeC.size()) ? m_ListTransGrapeC[size_t(i)] : Ref<Transform>();
  if (Transform* g = m_GrapeCActive.get()) m_PosStartGrapeC = g->position();
}

void CutGrapeControll::Down(Vec3 _Pos) {
  // The same press means two things: in Step1 it lifts the whole piece, in Step2 just the active
  // grape, wherever the press landed on the piece.
  if (InStep(STEP::Step2)) {
    if (Transform* g = m_GrapeCActive.get())
      if (SpriteRenderer* rd = g->gameObject()->GetComponent<SpriteRenderer>()) rd->sortingOrder(kLayerGrape);
    if (CutFruitManager* m = Manager()) m->ActiveHandPickLeaves(_Pos);
    return;
  }
  SetLayer(CutPieceControll::kLayerCarried);
}

void CutGrapeControll::Drag(Vec3 _Pos) {
  if (InStep(STEP::Step2)) {
    if (Transform* g = m_GrapeCActive.get()) g->position(_Pos);
    if (CutFruitManager* m = Manager()) m->UpdateHandPickLeaves(_Pos);
    return;
  }
  if (InStep(STEP::Step1)) transform()->position(_Pos);
}

void CutGrapeControll::Up(Vec3 _Pos) {
  CutFruitManager* m = Manager();
  if (!m) return;
  if (m->p_Step == STEP::Step1) {
    if (!CheckInChoppingBoard(_Pos)) {
      ComeBack();
      return;
    }
    m->p_Step = STEP::Step2;
    m_StatusFruits = STATUS::InChoppingBoard;
    if (Transform* at = m_TransPosInChoppingBoard.get()) transform()->position(at->position());
    if (BoxCollider2D* box = m_Box.get()) box->enabled(true);
    if (BoxCollider2D* board = m->p_BoxChoppingBoard()) board->enabled(false);
    // Called after the piece has been moved to the board, so the remembered grape position is the
    // one on the board.
    TakeGrape(0);
    return;
  }
  if (m->p_Step != STEP::Step2) return;
  m->DeActiveHandPickLeaves();
  Transform* grape = m_GrapeCActive.get();
  if (!grape) return;
  if (!CheckInPlate(_Pos)) {
    // A grape released off the plate goes back and stays active, so the index does not advance.
    grape->position(m_PosStartGrapeC);
    return;
  }
  grape->gameObject()->SetActive(false);
  // The plate pictures pair with the grapes by index. With three grapes, indexes 0 and 1 take the
  // next grape and index 2 ends the step through EndCutFruit.
  if (m_IndexGrapeC < int(m_ListGrapeCComplete.size())) Show(m_ListGrapeCComplete[size_t(m_IndexGrapeC)]);
  if (m_IndexGrapeC + 1 < int(m_ListTransGrapeC.size()))
    TakeGrape(m_IndexGrapeC + 1);
  else
    m->EndCutFruit();
}

void CutGrapeControll::ComeBack() {
  CutFruitsControll::ComeBack();
  transform()->position(m_PosStart);
  SetLayer(CutPieceControll::kLayerBowl);
}

// ---------------------------------------------------------------- CutStrawberryControll

void CutStrawberryControll::Fields(FieldList<CutStrawberryControll>& f) {
  CutFruitsControllFields(f);
  f.add("m_LeavesCrt", &CutStrawberryControll::m_LeavesCrt);
}

void CutStrawberryControll::Start() {
  m_PosStart = transform()->position();
  // Remembered at the start because the piece is later re-parented to its plate place, after which
  // parent() no longer gives the original group.
  if (Transform* p = transform()->parent()) m_Parent = p->gameObject();
}

void CutStrawberryControll::Down(Vec3 _Pos) {
  (void)_Pos;
  SetLayer(kLayerCarried);
  if (m_StatusFruits == STATUS::InBowl) SetLayerLeaves(kLayerLeavesCarried);
}

void CutStrawberryControll::Drag(Vec3 _Pos) {
  if (m_StatusFruits != STATUS::InPlate) transform()->position(_Pos);
}

// Decided by the piece's own status rather than the manager's step: bowl to board, then board to
// plate. Any other release, such as bowl straight to plate, springs back.
void CutStrawberryControll::Up(Vec3 _Pos) {
  CutFruitManager* m = Manager();
  if (m_StatusFruits == STATUS::InPlate) return;
  if (m_StatusFruits == STATUS::InBowl && CheckInChoppingBoard(_Pos)) {
    m_StatusFruits = STATUS::InChoppingBoard;
    if (m) m->p_Step = STEP::Step2;
    if (Transform* at = m_TransPosInChoppingBoard.get()) transform()->position(at->position());
    // The board place becomes the new start, so a later miss on the way to the plate returns the
    // piece to the board and not to the bowl.
    m_PosStart = transform()->position();
    if (leavesControll* leaves = m_LeavesCrt.get()) leaves->Init();
    return;
  }
  if (m_StatusFruits == STATUS::InChoppingBoard && CheckInPlate(_Pos)) {
    m_StatusFruits = STATUS::InPlate;
    if (Transform* at = m_TransPosInPlate.get()) {
      transform()->position(at->position());
      transform()->SetParent(at);
    }
    if (BoxCollider2D* box = m_Box.get()) box->enabled(false);
    if (!m) return;
    // Must precede the check below, which depends on the count it raises. It also sets Step1, so
    // EndCutFruit has to come after it for Step3 to remain.
    m->ActiveNextFruits();
    if (m->CheckAllCompleteFruits()) {
      if (GameObject* done = m->GetFruitsComplete()) done->SetActive(true);
      Hide(m_Parent);
      m->EndCutFruit();
    }
    return;
  }
  ComeBack();
}

void CutStrawberryControll::ComeBack() {
  CutFruitsControll::ComeBack();
  transform()->position(m_PosStart);
  // On the board the carried sorting order is kept; the bowl orders apply only to a piece that is
  // back in the bowl.
  if (m_StatusFruits == STATUS::InBowl) {
    SetLayer(kLayerBowl);
    SetLayerLeaves(kLayerLeavesBowl);
  }
}

void CutStrawberryControll::EndLeaveTheLeaf() {
  if (BoxCollider2D* box = m_Box.get()) box->enabled(true);
}

// ---------------------------------------------------------------- leavesControll

void leavesControll::Fields(FieldList<leavesControll>& f) { f.add("m_LeaveTheLeaf", &leavesControll::m_LeaveTheLeaf); }

void leavesControll::Awake() {
  m_Box = GetComponent<BoxCollider2D>();
  m_ClickEvent = GetComponent<ClickEvent>();
}

// Needs the ClickEvent fetched in Awake; it routes the press, drag and release to Down, Drag and
// Up.
void leavesControll::Start() { cut_steps::ListenDragDownUp(m_ClickEvent.get(), this); }

void leavesControll::Init() {
  Log::Info("Init");
  if (BoxCollider2D* box = m_Box.get()) box->enabled(true);
  m_PosStart = transform()->position();
}

void leavesControll::Down() {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  ClickEvent* ev = m_ClickEvent.get();
  // The press callback carries no position, so it is read from the ClickEvent.
  if (m && ev) m->ActiveHandPickLeaves(ev->p_Pos);
}

void leavesControll::Drag(Vec3 _Pos) {
  transform()->position(_Pos);
  if (CutFruitManager* m = CutFruitManager::ST_Instance.get()) m->UpdateHandPickLeaves(_Pos);
}

void leavesControll::Up() {
  CutFruitManager* m = CutFruitManager::ST_Instance.get();
  // The hand is put away first, whether the leaf comes off or springs back.
  if (m) m->DeActiveHandPickLeaves();
  // Exactly 50 still springs back: a drag of 30 across and 40 up has length 50, so it is not
  // enough.
  if ((transform()->position() - m_PosStart).Length() <= kDistancePull) {
    transform()->position(m_PosStart);
    return;
  }
  GameObject* lying = m_LeaveTheLeaf.get();
  if (!lying) return;  // without its lying picture the leaf stays where it was dropped
  lying->SetActive(true);
  // The manager passes this to the current piece, which starts its next stage. The leaf switches
  // itself off last, after its lying picture is shown and the piece told.
  if (m) m->EndLeaveTheLeaf();
  gameObject()->SetActive(false);
}

// CutPieceControll has no entry: it is abstract, since OnChoppingBoard is pure virtual.
ZS_COMPONENT(CutAppleControll)
ZS_COMPONENT(CutMangoControll)
ZS_COMPONENT(CutBananaControll)
ZS_COMPONENT(CutPineappleControll)
ZS_COMPONENT(CutGrapeControll)
ZS_COMPONENT(CutStrawberryControll)
ZS_COMPONENT(leavesControll)
