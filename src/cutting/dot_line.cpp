/*
 * Builds and animates a row of cloned dots kept in a list owned by the caller. LayOut appends to
 * that list and Clear destroys its dots, so a line being laid again needs Clear first. The other
 * functions work on the dots by index, where index 0 is the dot at the line's start.
 */
#include "cutting/dot_line.h"

#include <limits>
#include <string>

#include "cutting/anim_dot_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

using namespace zs;

namespace dot_line {

namespace {
AnimDotCtr* Anim(const Ref<GameObject>& dot) {
  GameObject* go = dot.get();
  return go ? go->GetComponent<AnimDotCtr>() : nullptr;
}
}  // namespace

// `tpl` must not be null. With a vertical line from y 200 to y 0 and `dis` 80, dots land at 200,
// 120 and 40; the next point, -40, is past the end and stops the loop.
void LayOut(Dots& dots, GameObject* tpl, Vec3 start, Vec3 end, float dis, bool vertical, int maxDots, Color c1,
            Color c2) {
  Transform* parent = tpl->transform()->parent();
  for (int k = 0; k < maxDots; ++k) {
    const Vec3 p =
        vertical ? Vec3{start.x, start.y - float(k) * dis, start.z} : Vec3{start.x + float(k) * dis, start.y, start.z};
    // A point exactly on the end also stops the loop, and a line running the opposite way gets no
    // dots at all. When `dis` is 0 the end is never reached, and maxDots is what ends the loop.
    if (vertical ? !(p.y > end.y) : !(p.x < end.x)) break;
    GameObject* dot = Instantiate(tpl, parent);
    if (!dot) break;
    dot->name(tpl->name() + std::to_string(k));
    dot->transform()->position(p);
    dot->SetActive(true);
    if (AnimDotCtr* anim = dot->GetComponent<AnimDotCtr>()) {
      anim->ActiveSkin(k == 0 ? 0 : 1);
      anim->SetColor(c1, c2);
    }
    dots.push_back(dot);
  }
}

void Clear(Dots& dots) {
  for (auto& d : dots)
    if (GameObject* dot = d.get()) Destroy(dot);
  dots.clear();
}

void PopIn(const Ref<GameObject>& dot) {
  if (AnimDotCtr* anim = Anim(dot)) {
    anim->Show();
    anim->AnimActive1();
  }
}

void Drop(const Dots& dots) {
  for (auto& d : dots)
    if (AnimDotCtr* anim = Anim(d)) anim->AnimTutorial1(d->transform()->position());
}

int Nearest(const Dots& dots, Vec3 pos) {
  if (dots.size() < 2 || !dots[0]) return 0;
  int best = 0;
  float bestDis = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < dots.size(); ++i) {
    GameObject* dot = dots[i].get();
    if (!dot) continue;
    const float d = (dot->transform()->position() - pos).Length();
    // The strict comparison keeps the earlier dot when two are equally far.
    if (d < bestDis) {
      bestDis = d;
      best = int(i);
    }
  }
  return best;
}

// With `first` = 2, dots 0 and 1 are hidden and the rest shown. Checking p_IsShow first keeps
// repeated calls from calling Show or Hide again on dots already in that state.
void ShowFrom(const Dots& dots, int first) {
  for (size_t i = 0; i < dots.size(); ++i) {
    AnimDotCtr* anim = Anim(dots[i]);
    if (!anim) continue;
    if (int(i) < first) {
      if (anim->p_IsShow) anim->Hide();
    } else if (!anim->p_IsShow) {
      anim->Show();
    }
  }
}

void ShowAll(const Dots& dots) {
  for (auto& d : dots)
    if (AnimDotCtr* anim = Anim(d)) anim->Show();
}

}  // namespace dot_line
