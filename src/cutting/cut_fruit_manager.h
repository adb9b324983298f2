// The bowl arrangement: several fruit pieces are taken one by one from a bowl, prepared and cut
// on a chopping board, then carried to a plate.
//
// CutFruitManager keeps the step (Step1 taking a piece, Step2 a piece on the board, Step3 all
// done) and the count of finished pieces, hands the next piece to the pointer when the bowl is
// pressed, and runs the finger cut-line check: the finger must cross the first three check
// areas in order within one press. It never calls the cooking scene's ending.
// CutFruits holds the pieces in taking order and the finished-fruits object.
// CutFruitsControll is the base of the per-piece controllers (cut_fruits_controlls.h): it
// follows the pointer while m_IsDrag and calls its overridable Drag / Up / UpdateChild.
//
// Content sets: on the manager m_BoxChoppingBoard, m_BoxPlate, m_EventBowl, m_TransHandPick,
// m_Knife, m_Fruits, m_LineTutorial, m_ListBoxCheckCutLine (three areas),
// m_TransFruitsCutComplete (the holder, with a disabled BoxCollider2D).
#pragma once

#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class BoxCollider2D;
class Camera;
class SpriteRenderer;
}  // namespace zs
class ClickEvent;
class CutFruitsControll;

class CutFruits : public zs::Component {
 public:
  /// The pieces, in taking order.
  std::vector<zs::Ref<zs::Transform>> m_ListFruitActive;
  /// Shown when all pieces are on the plate.
  zs::Ref<zs::GameObject> m_FruitsComplete;

  const std::vector<zs::Ref<zs::Transform>>& p_ListFruitActive() const { return m_ListFruitActive; }
  zs::GameObject* p_FruitsComplete() const { return m_FruitsComplete.get(); }

  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CutFruits>& f);
};

#define ZS_CUT_FRUIT_STEP_LIST(X) X(Step1) X(Step2) X(Step3)

class CutFruitManager : public zs::Component {
 public:
  ZS_ENUM_NESTED(STEP, ZS_CUT_FRUIT_STEP_LIST)
  /// Index of the check area whose crossing completes the finger cut line.
  static constexpr int kIndexCheckCutLineLast = 2;

  /// Set at creation when no live one exists.
  static inline zs::Ref<CutFruitManager> ST_Instance;

  STEP p_Step = STEP::Step1;
  /// Pieces finished so far; also the index of the next piece to take.
  int p_CountFruits = 0;
  std::vector<zs::Ref<zs::Transform>> m_ListFruitsActive;
  zs::Ref<zs::BoxCollider2D> m_BoxChoppingBoard, m_BoxPlate;
  zs::Ref<ClickEvent> m_EventBowl;
  /// The leaf-picking hand shown while leaves are pulled off.
  zs::Ref<zs::Transform> m_TransHandPick;
  zs::Ref<zs::GameObject> m_Knife;
  zs::Ref<zs::GameObject> m_Fruits;
  zs::Ref<CutFruits> m_CutFruits;
  /// The piece taken last from the bowl (the current piece).
  zs::Ref<CutFruitsControll> m_CutFruitsCtr;
  zs::Ref<zs::GameObject> m_LineTutorial;
  /// The finger cut line's check areas, crossed in this order.
  std::vector<zs::Ref<zs::BoxCollider2D>> m_ListBoxCheckCutLine;
  bool m_IsCheckCutLine = false;
  bool m_IsCutLine = false;
  int m_IndexCheckCutLine = 0;
  zs::Ref<zs::Transform> m_TransFruitsCutComplete;
  zs::Ref<zs::Camera> m_MainCamera;

  const std::vector<zs::Ref<zs::Transform>>& p_ListFruitsActive() const { return m_ListFruitsActive; }
  zs::BoxCollider2D* p_BoxChoppingBoard() const { return m_BoxChoppingBoard.get(); }
  zs::BoxCollider2D* p_BoxPlate() const { return m_BoxPlate.get(); }
  zs::GameObject* p_Knife() const { return m_Knife.get(); }
  zs::GameObject* p_LineTutorial() const { return m_LineTutorial.get(); }
  void p_Fruits(zs::GameObject* go) { m_Fruits = go; }

  /// The bowl's press: in Step1, while pieces are left, the next piece follows the pointer.
  void ClickBowl();
  /// True when the point (x, y) lies in the board's (plate's) collider bounds; false without one.
  bool CheckInChoppingBoard(zs::Vec3 _PosCheck) const;
  bool CheckInPlate(zs::Vec3 _PosCheck) const;
  void ActiveHandPickLeaves(zs::Vec3 _Pos);
  void UpdateHandPickLeaves(zs::Vec3 _Pos);
  void DeActiveHandPickLeaves();
  // Forwarded to the current piece.
  void EndLeaveTheLeaf();
  void ActiveCut();
  void EndCut();
  /// Starts the finger cut-line check.
  void StartCheckCutLine();
  /// "CutLineComplete" to the log, then EndCut.
  void CutLineComplete();
  /// Re-parents a cut part under the holder.
  void AddFruitsCutComplete(zs::Transform* _Trans);
  /// Enables the holder's collider so the cut parts can be carried to the plate.
  void ActiveFruitsCutComplete();
  /// Step1 again, one more piece finished.
  void ActiveNextFruits();
  bool CheckAllCompleteFruits() const;
  zs::GameObject* GetFruitsComplete() const;
  /// Step3; the current piece's EndCutAllFruits.
  void EndCutFruit();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<CutFruitManager>& f);

 private:
  zs::Vec3 PointerWorld() const;
};

#define ZS_STATUS_FRUITS_LIST(X) X(InBowl) X(InPlate) X(InChoppingBoard)

class CutFruitsControll : public zs::Component {
 public:
  ZS_ENUM_NESTED(STATUS_FRUITS, ZS_STATUS_FRUITS_LIST)

  STATUS_FRUITS m_StatusFruits = STATUS_FRUITS::InBowl;
  std::vector<zs::Ref<zs::SpriteRenderer>> m_ListRd, m_ListRdLeaves;
  zs::Ref<zs::Transform> m_TransPosInChoppingBoard, m_TransPosInPlate;
  zs::Ref<zs::BoxCollider2D> m_Box;
  zs::Ref<zs::Transform> m_Skin;
  zs::Ref<zs::Camera> m_CameraMain;
  /// Last pointer world position (z 0).
  zs::Vec3 m_Pos;
  /// The piece follows the pointer.
  bool m_IsDrag = false;

  /// Starts following the pointer from its current position.
  void PickFruits(zs::Vec3 _Pos);
  /// Sorting order of every sprite of m_ListRd (m_ListRdLeaves).
  void SetLayer(int _Value);
  void SetLayerLeaves(int _Value);
  bool CheckInChoppingBoard(zs::Vec3 _PosCheck) const;
  bool CheckInPlate(zs::Vec3 _PosCheck) const;

  virtual void UpdateChild() {}
  virtual void Drag(zs::Vec3 _Pos) { (void)_Pos; }
  virtual void Down(zs::Vec3 _Pos) { (void)_Pos; }
  virtual void Up(zs::Vec3 _Pos) { (void)_Pos; }
  virtual void EndLeaveTheLeaf() {}
  virtual void ActiveCut() {}
  virtual void EndCut() {}
  virtual void EndCutAllFruits() {}

  void Awake() override;
  void Update() override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData& e) override;
  void OnPointerUp(const zs::PointerEventData&) override {}
  void OnDrag(const zs::PointerEventData&) override {}

  /// The base's serialised fields, for the subclasses' own Fields.
  template <class C>
  static void CutFruitsControllFields(zs::FieldList<C>& f) {
    f.add("m_StatusFruits", &CutFruitsControll::m_StatusFruits)
        .add("m_ListRd", &CutFruitsControll::m_ListRd)
        .add("m_ListRdLeaves", &CutFruitsControll::m_ListRdLeaves)
        .add("m_TransPosInChoppingBoard", &CutFruitsControll::m_TransPosInChoppingBoard)
        .add("m_TransPosInPlate", &CutFruitsControll::m_TransPosInPlate)
        .add("m_Box", &CutFruitsControll::m_Box)
        .add("m_Skin", &CutFruitsControll::m_Skin);
  }
  static void Fields(zs::FieldList<CutFruitsControll>& f) { CutFruitsControllFields(f); }

 protected:
  /// Clears m_IsDrag; the pieces put themselves back.
  virtual void ComeBack() { m_IsDrag = false; }
  zs::Vec3 PointerWorld() const;
};

ZS_ENUM_TRAITS(CutFruitManager::STEP, ZS_CUT_FRUIT_STEP_LIST)
ZS_ENUM_TRAITS(CutFruitsControll::STATUS_FRUITS, ZS_STATUS_FRUITS_LIST)
