// Where render assets live: image paths under the assets folder and named shared materials.
#pragma once

#include <string>

#include "platform/render/material.h"

namespace zs {

struct RenderAssets {
  /// "Sprites/Apple" -> "<assetsDir>/Sprites/Apple.png"; absolute paths and paths with an
  /// extension are kept.
  static std::string ImagePath(const std::string& path);
  /// The one shared material of this name: a name given by RegisterShared, else a new
  /// material whose shader is `name` (unknown shaders warn and draw magenta).
  static MaterialPtr SharedMaterial(const std::string& name);
  /// Gives `m` a name through which copies find the same object; returns that name.
  static std::string RegisterShared(const MaterialPtr& m);
  static void Clear();
};

}  // namespace zs
