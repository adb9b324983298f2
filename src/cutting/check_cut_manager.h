// CheckCutManager: the scene's tracer for knife cuts. A per-fruit controller asks it for a
// straight vertical or horizontal line, or a vertical peel line; it lays out the dots (one
// every _DisDot units from the start, never on the end), pops them in 0.1 s apart, then arms
// the knife at the start. The child drags the knife by its grab box; the knife follows the
// pointer along the line's axis only. Only the dot nearest the knife counts: once that is the
// last dot the line is done (EndCut with "" on the current CutFruitsCtr). Released early, the
// knife glides back to the start (0.2 s). After 2 s without a drag the knife demonstrates
// the movement (to dot 3 and back, "Rise-Up"). A cutting sound plays while the knife moves
// and stops once it has stood still for 0.2 s.
//
// Content sets: m_Dot (the dot template, inactive, clones made beside it), m_Knife (the knife
// root with KnifeCookingCtr), m_BoxKnife (the knife's grab box; without it nothing happens),
// m_Check (a marker moved to every press), m_ColorDot1 / m_ColorDot2.
#pragma once

#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace zs {
class BoxCollider2D;
class Camera;
}  // namespace zs
class KnifeCookingCtr;

class CheckCutManager : public zs::Component {
 public:
  /// Seconds between two dots popping in.
  static constexpr float kTimeDot = 0.1f;
  /// Seconds of hesitation before the knife demonstration.
  static constexpr float kTimeAutoMove = 2.0f;
  /// Seconds the knife must stand still before the cutting sound stops.
  static constexpr float kTimeStopCut = 0.2f;
  /// Seconds of the knife's glide back to the start.
  static constexpr float kTimeResetKnife = 0.2f;
  /// Seconds of the demonstration's way out (to dot m_CountDotTutorial) and back.
  static constexpr float kTimeTutorialOut = 0.5f;
  static constexpr float kTimeTutorialBack = 0.3f;
  /// Seconds between two rounds of the dots' drop animation.
  static constexpr float kTimeDotTutorial = 1.0f;
  /// Most dots one line gets (a guard against absurd content).
  static constexpr int kMaxDots = 10000;

  /// The scene's tracer: set at creation when no live one exists, cleared when destroyed.
  static inline zs::Ref<CheckCutManager> ST_Instance;

  zs::Ref<zs::GameObject> m_Dot;
  zs::Ref<zs::GameObject> m_Knife;
  zs::Ref<zs::BoxCollider2D> m_BoxKnife;
  zs::Ref<zs::Transform> m_Check;
  zs::Ref<zs::Transform> m_PointStart, m_PointEnd;
  /// The current line's dots, from the start on.
  std::vector<zs::Ref<zs::GameObject>> m_ListDot;
  /// Index of the dot the knife demonstration reaches.
  int m_CountDotTutorial = 3;
  zs::Color m_ColorDot1 = zs::Color::White();
  zs::Color m_ColorDot2 = zs::Color::White();
  zs::Ref<KnifeCookingCtr> m_knifeCrt;
  /// Pointer world position this frame and at the previous drag step (z 0).
  zs::Vec3 m_PosMouse, m_PosMouseCur;
  zs::Ref<zs::Camera> m_MainCamera;
  /// The line is vertical (the knife moves along y), else horizontal (along x).
  bool m_IsVer = true;
  bool m_IsDag = false;
  /// No line armed, or the current one is done.
  bool m_IsComplete = true;
  bool m_IsCutPeel = false;
  int m_IndexActive = 0;
  /// Seconds of hesitation counted towards the demonstration.
  float m_ValueCheckAutoMove = 0;
  bool m_IsAutoMove = false;
  /// Dots hide and show as the knife moves.
  bool m_IsUpdateDot = false;
  /// Seconds the knife has stood still.
  float m_TimerCheckStopCut = 0;
  /// A cutting sound was started and not stopped.
  bool m_IsCheckCuting = false;

  /// Arms a straight line from `_PointStart` towards `_PointEnd`, dots `_DisDot` apart.
  void Init(zs::Transform* _PointStart, zs::Transform* _PointEnd, float _DisDot, bool _IsVer);
  /// Arms a vertical peel line; `_index` picks the knife's peel mask.
  void InitCutPeel(zs::Transform* _PointStart, zs::Transform* _PointEnd, float _DisDot, int _index);
  /// Colours of the lines laid out afterwards.
  void SetColorDot(zs::Color _Color1, zs::Color _Color2);
  /// Hides the knife and removes every dot.
  void DeActive();

  /// Destroys the dots, stops the tracer's routines, glides the knife back to the start and
  /// clears the hesitation.
  void RemoveAllDot();
  /// Tweens the knife root back to the start point (0.2 s).
  void ResetKnife();
  /// Index of the dot nearest `_Pos` (ties keep the lower index; 0 with fewer than two dots).
  int GetIndexActive(zs::Vec3 _Pos) const;
  /// Hides the dots before the knife's nearest dot, shows the others.
  void UpdateDot();
  /// The drag step (while m_IsDag).
  void CheckDragKnife();
  /// The knife demonstration (nothing with m_CountDotTutorial dots or fewer).
  void ActiveTutorial();
  void PlaySoundCuting();
  void StopSoundCuting();
  /// Shows every dot.
  void ShowAllDot();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<CheckCutManager>& f);

 private:
  /// Lays out the dots and starts their appearance; `_IndexMask` >= 0 arms a peel line.
  void LayOut(zs::Transform* _PointStart, zs::Transform* _PointEnd, float _DisDot, bool _IsVer, int _IndexMask);
  zs::Routine WaitActiveDot(float _Timer, int _IndexMask);
  zs::Routine ActiveAnimTutorial1();
  void Complete();
  zs::Vec3 PointerWorld() const;
  zs::Transform* KnifeRoot() const;
};
