// CheckCutCtr: a dotted line traced with the finger instead of the knife, one per line
// object. A press near one of the first three dots starts a trace; the finger counts only
// inside the line's own box; once its nearest dot is the last, the dots go and the current
// CutFruitsCtr hears EndCut with this object's name. It stays armed afterwards: a later press
// inside its area completes it again, unless the controller deactivates the line.
//
// Content sets: m_Dot (the dot template, inactive), m_Point (start and end), m_Dis (spacing),
// m_ColorDot1 / m_ColorDot2; a BoxCollider2D on the same object (the line's area).
#pragma once

#include <vector>

#include "frame/timer.h"
#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace zs {
class BoxCollider2D;
class Camera;
}  // namespace zs

class CheckCutCtr : public zs::Component {
 public:
  /// A trace starts only on a press nearest one of the dots below this index.
  static constexpr int kIndexStartMax = 3;

  zs::Ref<zs::GameObject> m_Dot;
  zs::Ref<zs::BoxCollider2D> m_Box;
  PointStartEnd m_Point;
  /// Spacing of the dots (world units); dots are laid out only when it is above 1.
  float m_Dis = 80;
  zs::Color m_ColorDot1 = zs::Color::White();
  zs::Color m_ColorDot2 = zs::Color::White();
  std::vector<zs::Ref<zs::GameObject>> m_ListDot;
  int m_IndexActive = 0;
  bool m_IsActive = false;
  bool m_IsDrag = false;
  bool m_IsComplete = false;
  bool m_IsUpdateDot = false;
  zs::Ref<zs::Camera> m_MainCamera;

  /// Arms the line: vertical dots from the start down towards the end, `_Dis` apart.
  void InitGetPeel(zs::Transform* _PointStart, zs::Transform* _PointEnd, float _Dis);
  /// Index of the dot nearest `_Pos` (the tracer's rule).
  int GetIndexActive(zs::Vec3 _Pos) const;
  /// Hides the dots before the nearest one, shows the others.
  void UpdateDot();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<CheckCutCtr>& f);

 private:
  zs::Routine WaitActiveDot(float _Timer);
  zs::Routine ActiveAnimTutorial1();
  zs::Vec3 PointerWorld() const;
};
