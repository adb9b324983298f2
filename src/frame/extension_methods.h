// ExtensionMethods: small helpers on vectors, transforms, UI rectangles and components.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zs {
class Camera;
}

class ExtensionMethods {
 public:
  /// Draws integers uniformly from 0 to `Max_random` - 1, keeping each one that is neither `x`
  /// nor already kept, until `Number_of` are kept. Asking for more than there are candidates
  /// is capped at the candidate count (logged) rather than looping for ever.
  static std::vector<int> GetListIndexRD(int Max_random, int Number_of, int x);

  static zs::Vec3 AbsVector3(zs::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

  /// "(1, 2)" -> a vector: parentheses removed, split at ",", each part a float (a part that
  /// does not parse, or is missing, gives 0). Empty text gives the zero vector.
  static zs::Vec2 ParseVector2(const std::string& text);
  static zs::Vec3 ParseVector3(const std::string& text);
  static std::array<float, 4> ParseVector4(const std::string& text);
  /// The same chosen by the result type: Parse<zs::Vec2>, Parse<zs::Vec3>, Parse<std::array<float, 4>>.
  template <class V>
  static V Parse(const std::string& text) {
    if constexpr (std::is_same_v<V, zs::Vec2>)
      return ParseVector2(text);
    else if constexpr (std::is_same_v<V, zs::Vec3>)
      return ParseVector3(text);
    else {
      static_assert(std::is_same_v<V, std::array<float, 4>>, "Parse makes a 2-, 3- or 4-vector");
      return ParseVector4(text);
    }
  }

  /// Sets position and rotation (Euler degrees), local or world as `isLocal` says, then the
  /// local scale, then the parent when one is given.
  static void SetTransform(zs::Transform* transform, zs::Vec3 position, zs::Vec3 rotation, zs::Vec3 scale,
                           zs::Transform* parent = nullptr, bool isLocal = true);

  /// How many of the rectangle's four world corners fall inside the screen through `camera`.
  static int CountCornersVisibleFrom(const zs::RectTransform* rect, const zs::Camera* camera);
  static bool IsVisibleFrom(const zs::RectTransform* rect, const zs::Camera* camera) {
    return CountCornersVisibleFrom(rect, camera) > 0;
  }
  static bool IsFullyVisibleFrom(const zs::RectTransform* rect, const zs::Camera* camera) {
    return CountCornersVisibleFrom(rect, camera) == 4;
  }

  /// Destroys the object's first component of type T. Destruction always completes at the
  /// end of the frame; the component reads as gone at once either way.
  template <class T>
  static void RemoveComponent(zs::GameObject* go, bool immediate = false) {
    (void)immediate;
    if (!go) return;
    if (T* c = go->GetComponent<T>()) zs::Destroy(c);
  }
};
