// The slicing fruits. The banana is peeled by a drag on its touch area, carried to the board
// and cut by three vertical knife lines, each slice dropping and jumping into place. The
// pineapple (five vertical lines) and the watermelon (three vertical, one horizontal) start
// with an armed knife line and ignore picking. Each ends with the zoom-and-cover reveal.
//
// Content sets: m_ListPointCheckCut (the knife lines in order), the stage pictures, the
// tutorial pairs (banana), m_PosZoom, m_Keep, m_Result; slices carry a FruitPartCtr with its
// final picture.
#pragma once

#include <vector>

#include "cutting/cut_fruits_ctr.h"
#include "frame/timer.h"

class ClickEvent;
namespace zs {
class BoxCollider2D;
}

/// Fields the slicers share.
class CutSliceFruitCtr : public CutFruitsCtr {
 public:
  /// Seconds between a knife line's picture and the next line.
  static constexpr float kTimeNextLine = 0.6f;

  std::vector<PointStartEnd> m_ListPointCheckCut;
  zs::Color m_ColorDot1 = zs::Color::White(), m_ColorDot2 = zs::Color::White();
  zs::Ref<zs::Transform> m_PosZoom;
  zs::Ref<zs::GameObject> m_Keep;
  zs::Ref<zs::GameObject> m_Result;

  /// Arms knife line m_CountCut.
  void SetUpKnifeVer();
  void SetUpKnifeHor();

  template <class C>
  static void CutSliceFruitCtrFields(zs::FieldList<C>& f) {
    CutFruitsCtrFields(f);
    f.add("m_ListPointCheckCut", &CutSliceFruitCtr::m_ListPointCheckCut)
        .add("m_ColorDot1", &CutSliceFruitCtr::m_ColorDot1)
        .add("m_ColorDot2", &CutSliceFruitCtr::m_ColorDot2)
        .add("m_PosZoom", &CutSliceFruitCtr::m_PosZoom)
        .add("m_Keep", &CutSliceFruitCtr::m_Keep)
        .add("m_Result", &CutSliceFruitCtr::m_Result);
  }

 protected:
  void CompleteCutFruits() override { CutFruitsCtr::CompleteCutFruits(); }
  /// The piece animation of the object's FruitPartCtr, then `_Then`.
  void StartAnimCut(const zs::Ref<zs::GameObject>& _Piece, zs::Action _Then);
  /// Zoom and cover with ending B: the kept piece goes under the dish, which moves to
  /// m_PosTargetMovePlate; the camera returns.
  void ResultEndingB();
};

class CutBananaCtr : public CutSliceFruitCtr {
 public:
  /// Seconds from the last slice to the result.
  static constexpr float kTimeResult = 0.5f;

  std::vector<PointStartEnd> m_ListPointTutorial;
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::BoxCollider2D> m_Box;
  zs::Ref<zs::GameObject> m_Skin, m_SkinAfter;
  zs::Ref<zs::GameObject> m_CutFull, m_Cut0, m_Cut1, m_Cut2, m_Cut3;
  /// The peel is off.
  bool m_IsCheckRemoveShell = false;

  void PickFruitsComplete() override;
  void ActiveHandTutorial() override;
  void EndCut(const std::string& _Name) override;
  /// The first drag on the touch area takes the peel off; later drags do nothing.
  void RemoveShell();
  static void Fields(zs::FieldList<CutBananaCtr>& f);

 protected:
  void StartC() override;
  void ResultCutFruits() override { ResultEndingB(); }
};

class CutPineppleCtr : public CutSliceFruitCtr {
 public:
  static constexpr float kTimeLine1 = 1.2f;
  static constexpr float kTimeLine2 = 3.0f;
  static constexpr float kTimeResult = 1.0f;

  zs::Ref<zs::GameObject> m_Cut1_0, m_Cut1_1, m_ResultCut2, m_Cut3, m_Cut4, m_Cut5;

  void EndCut(const std::string& _Name) override;
  /// Arms the first line (the same as when first run).
  void CutFruit1() { SetUpKnifeVer(); }
  static void Fields(zs::FieldList<CutPineppleCtr>& f);

 protected:
  void StartC() override;
  /// Zoom and cover, ending C (camera reset before "Time-past").
  void ResultCutFruits() override;
};

class CutWatermelonCtr : public CutSliceFruitCtr {
 public:
  static constexpr float kTimeJump = 0.4f;
  static constexpr float kTimeResult = 1.0f;
  /// Children of m_Cut2 with this name do not jump.
  static inline const std::string kNamePos = "Pos";

  zs::Ref<zs::GameObject> m_Cut1, m_Cut2, m_Cut3, m_Cut4;

  void EndCut(const std::string& _Name) override;
  void CutFruit1() { SetUpKnifeVer(); }
  static void Fields(zs::FieldList<CutWatermelonCtr>& f);

 protected:
  void StartC() override;
  void ResultCutFruits() override { ResultEndingB(); }
};
