// Utilities: alpha fades of images and skeletons.
#include "frame/utilities.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

using namespace zs;

namespace {
// Sets the starting alpha at once, before the tween runs, so a fade-in begins at 0 and ends at 1
// and a fade-out does the reverse, whatever alpha the target had before. Red, green and blue are
// kept.
Tween FadeAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set, float duration,
                bool fadeIn) {
  Color c = get();
  c.a = fadeIn ? 0.f : 1.f;
  set(c);
  return Tweens::TweenFloat(
             owner, [get] { return get().a; },
             [get, set](float a) {
               // The colour is read again on each step and just its alpha replaced, so a tint
               // applied during the fade survives.
               Color now = get();
               now.a = a;
               set(now);
             },
             fadeIn ? 1.f : 0.f, duration)
      .SetEase(Ease::InOutQuad);
}
}  // namespace

Tween Utilities::ShowImgFadeEffect(Image* image, float fadeDuration, bool doFadeIn) {
  // A null image gives an empty Tween and no colour is touched.
  if (!image) return {};
  Ref<Image> ref = image;
  return FadeAlpha(
      image, [ref] { return ref ? ref->color() : Color::White(); },
      [ref](Color c) {
        if (ref) ref->color(c);
      },
      fadeDuration, doFadeIn);
}

Tween Utilities::ShowSkeAnimFadeEffect(SkeletonAnimation* skeAnim, float fadeDuration, bool doFadeIn) {
  // The skeleton must exist at the call, because FadeAlpha writes the starting alpha immediately.
  if (!skeAnim || !skeAnim->skeleton()) return {};
  Ref<SkeletonAnimation> ref = skeAnim;
  // The skeleton can be rebuilt while fading; always reach it through the component.
  return FadeAlpha(
      skeAnim, [ref] { return ref && ref->skeleton() ? ref->skeleton()->color : Color::White(); },
      [ref](Color c) {
        if (ref && ref->skeleton()) ref->skeleton()->color = c;
      },
      fadeDuration, doFadeIn);
}

Tween Utilities::ShowSkeGraphicFadeEffect(SkeletonGraphic* skeGraphic, float fadeDuration, bool doFadeIn) {
  if (!skeGraphic) return {};
  Ref<SkeletonGraphic> ref = skeGraphic;
  return FadeAlpha(
      skeGraphic, [ref] { return ref ? ref->color() : Color::White(); },
      [ref](Color c) {
        // Tested on each step, since the tween goes on after this function has returned.
        if (ref) ref->color(c);
      },
      fadeDuration, doFadeIn);
}
