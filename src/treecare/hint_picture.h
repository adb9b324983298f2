// HintPicture: on the drawing that stands for the tutorial hand (a skeleton below the hand's
// object). The hand hides itself between two demonstrations by switching off its own sprite
// renderer; this keeps the drawing in step with that switch, so nothing is left on screen.
#pragma once

#include "platform/core/component.h"

class HintPicture : public zs::Component {
 public:
  void LateUpdate() override;
  static void Fields(zs::FieldList<HintPicture>& f);
};
