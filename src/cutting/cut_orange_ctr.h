// CutOrangeCtr: the orange's cutting script. Two leaves are pulled off the two halves on the
// board (two picks); then each half has two finger-traced lines that take its peel off ("Slip"
// each), the first half's lines named "CheckCut0"; the peeled halves give four segments to
// carry to the middle (four picks); the pile gets one vertical knife line; then the cut
// pieces, and one second later the zoom-and-cover reveal of the dish (ending B).
//
// Content sets every picture below, the line m_ListPointCheckCut[0], the tutorial pairs
// (0: pull a leaf, 1: trace a line, 2: carry a segment), m_PosZoom and the dot colours.
#pragma once

#include <string>
#include <vector>

#include "cutting/cut_fruits_ctr.h"
#include "frame/timer.h"

class CutOrangeCtr : public CutFruitsCtr {
 public:
  /// Seconds from the last segment to the knife line, and from the cut to the result.
  static constexpr float kTimeArmLine = 0.6f;
  static constexpr float kTimeResult = 1.0f;
  /// Seconds the finished dish slides to m_PosTargetMovePlate.
  static constexpr float kTimeMoveResult = 1.5f;
  /// The name the first half's finger lines carry.
  static inline const std::string NameCheckCut0 = "CheckCut0";

  std::vector<PointStartEnd> m_ListPointCheckCut;
  zs::Color m_ColorDot1 = zs::Color::White();
  zs::Color m_ColorDot2 = zs::Color::White();
  zs::Ref<zs::Transform> m_PosZoom;
  zs::Ref<zs::GameObject> m_Keep;
  zs::Ref<zs::GameObject> m_Result;
  std::vector<PointStartEnd> m_ListPointTutorial;

  /// Picks to wait for in the current series (2, then 4).
  int m_CountMaxPick = 2;
  int m_CountPick = 0;
  /// The two halves in their peel.
  zs::Ref<zs::GameObject> m_Skin, m_SkinOrange2;
  /// Stages of the first and second half.
  zs::Ref<zs::GameObject> m_Cut0_1, m_Cut0_2, m_Cut1_1, m_Cut1_2;
  /// Peel pieces of each half.
  zs::Ref<zs::GameObject> m_Shell0, m_Shell1;
  /// Finger-traced lines: first and second of each half.
  zs::Ref<zs::GameObject> m_CheckCut0, m_CheckCut0_1, m_CheckCut1, m_CheckCut1_1;
  /// The pile of segments for the knife.
  zs::Ref<zs::GameObject> m_Cut2;
  /// The first series of picks (the leaves) is under way.
  bool m_IsActiveLeaves = true;
  /// Finger lines done on each half.
  int m_CountCut0 = 0, m_CountCut1 = 0;

  void PickFruitsComplete() override;
  void EndCut(const std::string& _Name) override;

  static void Fields(zs::FieldList<CutOrangeCtr>& f);

 protected:
  void AwakeC() override { m_CountMaxPick = 2; }
  void StartC() override;
  void CompleteCutFruits() override { CutFruitsCtr::CompleteCutFruits(); }

 private:
  /// Zoom, cover, the dish, uncover, ending B.
  void StartResult();
};
