// The peeling fruits: the apple and the mango. The whole fruit is carried to the board, three
// peel lines are drawn down it with the knife (a peel strip shows after each), then two knife
// lines cut it (vertical for the apple, horizontal for the mango), and the dish is revealed
// with the camera zoom and the background cover.
//
// Content sets: the lines (m_ListPointCheckCutPeel, m_ListPointCheckCut), the stage pictures,
// m_ListObjPeel (one strip per peel line, inactive), m_Postutorial1 (the carrying hint),
// m_PosZoom, m_Keep, and for the mango m_Result.
#pragma once

#include <vector>

#include "cutting/cut_fruits_ctr.h"
#include "frame/timer.h"

class ClickEvent;
namespace zs {
class BoxCollider2D;
}

/// Fields and steps the two peelers share.
class CutPeelFruitCtr : public CutFruitsCtr {
 public:
  /// Seconds from the third peel strip to the peeled fruit, and from it to knife line 0.
  static constexpr float kTimeAfterPeel = 1.0f;
  static constexpr float kTimeNextLine = 0.6f;

  std::vector<PointStartEnd> m_ListPointCheckCut;
  std::vector<PointStartEnd> m_ListPointCheckCutPeel;
  std::vector<zs::Ref<zs::GameObject>> m_ListObjPeel;
  zs::Color m_ColorDot1 = zs::Color::White(), m_ColorDot2 = zs::Color::White();
  zs::Ref<zs::Transform> m_PosZoom;
  zs::Ref<zs::GameObject> m_Keep;
  PointStartEnd m_Postutorial1;
  zs::Ref<ClickEvent> m_ClickEvent;
  zs::Ref<zs::BoxCollider2D> m_Box;
  zs::Ref<zs::GameObject> m_Cut1;
  zs::Ref<zs::GameObject> m_ResultCut2;
  /// Next peel line.
  int m_IndexCutPeel = 0;

  /// The carried fruit now lies on the board (ShowWhole), and peel line m_IndexCutPeel arms.
  void PickFruitsComplete() override;
  void ActiveHandTutorial() override;
  void EndCut(const std::string& _Name) override;

  /// Arms peel line m_IndexCutPeel.
  void SetUpKnifeCutPeel();
  void CutPeel0();
  void CutPeel1();
  void CutPeel2();
  /// Hides every peel strip.
  void DeActiveAllPeel();

  template <class C>
  static void CutPeelFruitCtrFields(zs::FieldList<C>& f) {
    CutFruitsCtrFields(f);
    f.add("m_ListPointCheckCut", &CutPeelFruitCtr::m_ListPointCheckCut)
        .add("m_ListPointCheckCutPeel", &CutPeelFruitCtr::m_ListPointCheckCutPeel)
        .add("m_ListObjPeel", &CutPeelFruitCtr::m_ListObjPeel)
        .add("m_ColorDot1", &CutPeelFruitCtr::m_ColorDot1)
        .add("m_ColorDot2", &CutPeelFruitCtr::m_ColorDot2)
        .add("m_PosZoom", &CutPeelFruitCtr::m_PosZoom)
        .add("m_Keep", &CutPeelFruitCtr::m_Keep)
        .add("m_Postutorial1", &CutPeelFruitCtr::m_Postutorial1)
        .add("m_ClickEvent", &CutPeelFruitCtr::m_ClickEvent)
        .add("m_Cut1", &CutPeelFruitCtr::m_Cut1)
        .add("m_ResultCut2", &CutPeelFruitCtr::m_ResultCut2);
  }

 protected:
  void StartC() override;
  void CompleteCutFruits() override { CutFruitsCtr::CompleteCutFruits(); }
  /// After the third strip: the peeled fruit shows (and the strips go).
  virtual void ShowPeeled() = 0;
  /// The whole fruit's picture on the board, shown when the carried fruit arrives (the
  /// carried one goes with its pickup).
  virtual void ShowWhole() = 0;
  /// The knife lines, by m_CountCut.
  virtual void CutFruit1() = 0;
  virtual void CutFruit2() = 0;
  /// Arms knife line m_CountCut in the fruit's direction.
  virtual void SetUpKnife() = 0;
};

class CutAppleCtr : public CutPeelFruitCtr {
 public:
  /// Seconds from the last cut to the kept piece, and from it to the result.
  static constexpr float kTimeKeep = 0.5f;
  static constexpr float kTimeResult = 0.5f;
  /// Seconds of the camera's move onto the dish after the reveal.
  static constexpr float kTimeMoveCamera = 1.5f;

  zs::Ref<zs::Transform> m_TransSkin;
  zs::Ref<zs::GameObject> m_Cut2_0, m_Cut2_1;

  void SetUpKnifeVer();
  static void Fields(zs::FieldList<CutAppleCtr>& f);

 protected:
  void StartC() override;
  void ShowPeeled() override;
  void CutFruit1() override;
  void CutFruit2() override;
  void SetUpKnife() override { SetUpKnifeVer(); }
  void ShowWhole() override;
  /// Zoom and cover, then ending A.
  void ResultCutFruits() override;
};

class CutMangoCtr : public CutPeelFruitCtr {
 public:
  /// Seconds from the last cut to the fade of the peeled mango, and from it to the result.
  static constexpr float kTimeFade = 1.0f;
  static constexpr float kTimeResult = 3.0f;

  zs::Ref<zs::GameObject> m_Mango;
  zs::Ref<zs::GameObject> m_Cut2;
  zs::Ref<zs::GameObject> m_Result;

  void SetUpKnifeHor();
  static void Fields(zs::FieldList<CutMangoCtr>& f);

 protected:
  void StartC() override;
  void ShowPeeled() override;
  void CutFruit1() override;
  void CutFruit2() override;
  void SetUpKnife() override { SetUpKnifeHor(); }
  void ShowWhole() override;
  /// Zoom and cover, then ending C.
  void ResultCutFruits() override;
};
