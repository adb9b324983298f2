// The dotted line both tracers draw, the knife tracer (CheckCutManager) and the finger lines
// (CheckCutCtr): laying the dots out, popping them in, the drop round, the nearest-dot rule and
// the hiding of passed dots. Free functions over the tracer's own dot list; a missing dot is
// skipped everywhere.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class GameObject;
}

namespace dot_line {

using Dots = std::vector<zs::Ref<zs::GameObject>>;

/// Clones `tpl` under its parent every `dis` world units from `start` towards `end`: down in y
/// while above the end (`vertical`), else right in x while left of it; the end never gets a
/// dot, and at most `maxDots` are made. Dot k is named <template>k and is active; its
/// AnimDotCtr gets skin 0 for the first dot and skin 1 after, and the colours `c1` and `c2`.
void LayOut(Dots& dots, zs::GameObject* tpl, zs::Vec3 start, zs::Vec3 end, float dis, bool vertical, int maxDots,
            zs::Color c1, zs::Color c2);
/// Destroys every dot and empties the list.
void Clear(Dots& dots);
/// The dot's appearance: shown, then its pop.
void PopIn(const zs::Ref<zs::GameObject>& dot);
/// One round of the dots' drop animation.
void Drop(const Dots& dots);
/// Index of the dot nearest `pos` (3D distance, ties keep the lower index); 0 with fewer than
/// two dots or a missing first dot.
int Nearest(const Dots& dots, zs::Vec3 pos);
/// Hides the dots before `first` and shows the others, each only when it is not so already.
void ShowFrom(const Dots& dots, int first);
/// Shows every dot.
void ShowAll(const Dots& dots);

}  // namespace dot_line
