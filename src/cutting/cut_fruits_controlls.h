// The bowl arrangement's pieces. Each piece is carried from the bowl to the chopping board,
// prepared there (leaves pulled off, the knife brought in and rocked, lines traced with the
// finger, each followed by a chop of the knife) and its cut parts end on the plate, through
// the holder or one by one. leavesControll is a leaf that must be pulled off first: dragged
// more than 50 units it comes off, otherwise it springs back.
//
// Content sets: the piece's sprites (m_ListRd, m_ListRdLeaves), m_Skin, m_Box, the board and
// plate places, m_LeavesCrt, m_TransPosKnife1, m_ListTransPosLine and the stage pictures.
#pragma once

#include <vector>

#include "cutting/cut_fruit_manager.h"

class leavesControll;
class KnifeControll;

/// Carrying and the knife steps the cutting pieces share.
class CutPieceControll : public CutFruitsControll {
 public:
  /// Sorting orders while carried, and back in the bowl.
  static constexpr int kLayerCarried = 13;
  static constexpr int kLayerBowl = 6;
  /// Half-length of a chop, world units.
  static constexpr float kHalfChop = 300;

  zs::Vec3 m_PosStart;
  zs::Ref<leavesControll> m_LeavesCrt;
  zs::Ref<zs::Transform> m_TransPosKnife1;
  std::vector<zs::Ref<zs::Transform>> m_ListTransPosLine;
  zs::Ref<zs::GameObject> m_LineTutorial;
  zs::Ref<zs::GameObject> m_Knife;
  int m_CountCut = 0;
  zs::Ref<zs::GameObject> m_ObjCut, m_ObjCut1, m_ObjCut2, m_ObjCut3, m_ObjCut4, m_ObjCut5;

  void Drag(zs::Vec3 _Pos) override;
  void Down(zs::Vec3 _Pos) override;
  void Up(zs::Vec3 _Pos) override;

  template <class C>
  static void CutPieceControllFields(zs::FieldList<C>& f) {
    CutFruitsControllFields(f);
    f.add("m_LeavesCrt", &CutPieceControll::m_LeavesCrt)
        .add("m_TransPosKnife1", &CutPieceControll::m_TransPosKnife1)
        .add("m_ListTransPosLine", &CutPieceControll::m_ListTransPosLine)
        .add("m_ObjCut", &CutPieceControll::m_ObjCut)
        .add("m_ObjCut1", &CutPieceControll::m_ObjCut1)
        .add("m_ObjCut2", &CutPieceControll::m_ObjCut2)
        .add("m_ObjCut3", &CutPieceControll::m_ObjCut3)
        .add("m_ObjCut4", &CutPieceControll::m_ObjCut4)
        .add("m_ObjCut5", &CutPieceControll::m_ObjCut5);
  }

 protected:
  void Start() override;
  /// Back to m_PosStart with the bowl's sorting order.
  void ComeBack() override;
  /// The leaves' sorting orders while carried and in the bowl (none: unchanged).
  virtual int LayerLeavesCarried() const { return -1; }
  virtual int LayerLeavesBowl() const { return -1; }
  /// Step1 release on the board.
  virtual void OnChoppingBoard() = 0;
  /// Step2, the line tutorial, the piece on the board.
  void PlaceOnBoard();
  /// The knife from the manager, when it has a KnifeControll.
  KnifeControll* TakeKnife();
  /// TakeKnife, and the knife shown.
  KnifeControll* ShowKnife();
  /// Counts the chop of line m_CountCut while fewer than `lines` are cut and answers the shown
  /// knife; null once every line is cut or without a knife (the line counts all the same).
  KnifeControll* NextChop(int lines);
  /// Shows the tutorial line at entry `k` of m_ListTransPosLine (hidden past the end) and
  /// starts the manager's finger check.
  void ShowLineAndCheck(int k);
  zs::Vec3 LinePos(int k) const;
  void HideLine();
  /// The knife brought in: shows it and has it report when it touches this piece.
  void ArmKnifeOnPiece(int rockLoops);
  /// Runs as the knife starts rocking (the piece turns).
  virtual void OnKnifeRocking() {}
  /// Turns m_Skin round its y axis, one turn per mask, revealing the masks; the z angle is
  /// kept with `keepZ`, else set to 0.
  void TurnSkin(const std::vector<zs::Ref<zs::GameObject>>& masks, int count, bool keepZ);
  /// Hands the object to the manager's holder.
  static void HandOver(const zs::Ref<zs::GameObject>& go);
  static CutFruitManager* Manager() { return CutFruitManager::ST_Instance.get(); }

 private:
  void TurnOnce(const std::vector<zs::Ref<zs::GameObject>>& masks, int i, int count, bool keepZ);
};

class CutAppleControll : public CutPieceControll {
 public:
  static constexpr int kLines = 2;
  static constexpr int kRockLoops = 18;
  static constexpr int kTurns = 4;
  std::vector<zs::Ref<zs::GameObject>> m_ListMaskApple;

  void EndLeaveTheLeaf() override { ArmKnifeOnPiece(kRockLoops); }
  void ActiveCut() override;
  void EndCut() override;
  static void Fields(zs::FieldList<CutAppleControll>& f);

 protected:
  void OnChoppingBoard() override;
  void OnKnifeRocking() override;
};

class CutMangoControll : public CutPieceControll {
 public:
  static constexpr int kLines = 2;
  static constexpr int kRockLoops = 20;
  std::vector<zs::Ref<zs::GameObject>> m_ListMask;
  zs::Ref<zs::GameObject> m_Shadow;

  void EndLeaveTheLeaf() override;
  void ActiveCut() override;
  void EndCut() override;
  static void Fields(zs::FieldList<CutMangoControll>& f);

 protected:
  int LayerLeavesCarried() const override { return 14; }
  int LayerLeavesBowl() const override { return 7; }
  void OnChoppingBoard() override;
  void OnKnifeRocking() override;
};

class CutBananaControll : public CutPieceControll {
 public:
  static constexpr float kHalfChopBanana = 80;
  zs::Ref<zs::GameObject> m_ObjComplete, m_ObjHide;
  zs::Vec3 m_PosKnifeCut;

  void EndLeaveTheLeaf() override;
  void ActiveCut() override;
  void EndCut() override;
  void EndCutAllFruits() override;
  static void Fields(zs::FieldList<CutBananaControll>& f);

 protected:
  void OnChoppingBoard() override;
};

class CutPineappleControll : public CutPieceControll {
 public:
  static constexpr int kLines = 5;
  std::vector<zs::Ref<zs::GameObject>> m_ListMask;
  zs::Ref<zs::GameObject> m_Shadow, m_Pell1, m_Pell2, m_LeaveTheLeaf1, m_LeaveTheLeaf2;

  void ActiveCut() override;
  void EndCut() override;
  static void Fields(zs::FieldList<CutPineappleControll>& f);

 protected:
  int LayerLeavesCarried() const override { return 14; }
  int LayerLeavesBowl() const override { return 7; }
  void OnChoppingBoard() override;

 private:
  void ChopDone(int n);
};

class CutGrapeControll : public CutFruitsControll {
 public:
  static constexpr int kLayerGrape = 20;
  zs::Vec3 m_PosStart;
  std::vector<zs::Ref<zs::Transform>> m_ListTransGrapeC;
  std::vector<zs::Ref<zs::GameObject>> m_ListGrapeCComplete;
  zs::Ref<zs::Transform> m_GrapeCActive;
  zs::Vec3 m_PosStartGrapeC;
  int m_IndexGrapeC = 0;

  void Drag(zs::Vec3 _Pos) override;
  void Down(zs::Vec3 _Pos) override;
  void Up(zs::Vec3 _Pos) override;
  static void Fields(zs::FieldList<CutGrapeControll>& f);

 protected:
  void Start() override;
  void ComeBack() override;

 private:
  void TakeGrape(int i);
};

class CutStrawberryControll : public CutFruitsControll {
 public:
  static constexpr int kLayerCarried = 13, kLayerLeavesCarried = 14;
  static constexpr int kLayerBowl = 5, kLayerLeavesBowl = 6;
  zs::Vec3 m_PosStart;
  zs::Ref<leavesControll> m_LeavesCrt;
  zs::Ref<zs::GameObject> m_Parent;

  void Drag(zs::Vec3 _Pos) override;
  void Down(zs::Vec3 _Pos) override;
  void Up(zs::Vec3 _Pos) override;
  /// The piece can be pressed again, to be carried to the plate.
  void EndLeaveTheLeaf() override;
  static void Fields(zs::FieldList<CutStrawberryControll>& f);

 protected:
  void Start() override;
  void ComeBack() override;
};

class leavesControll : public zs::Component {
 public:
  /// World units a leaf must be dragged from where it was armed to come off.
  static constexpr float kDistancePull = 50;

  /// The leaf lying where it was dropped.
  zs::Ref<zs::GameObject> m_LeaveTheLeaf;
  zs::Ref<zs::BoxCollider2D> m_Box;
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Vec3 m_PosStart;

  /// Arms the leaf: its collider on, its place remembered.
  void Init();
  void Down();
  void Drag(zs::Vec3 _Pos);
  void Up();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<leavesControll>& f);
};
