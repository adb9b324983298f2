// Where render assets live: image paths under the assets folder, sprites loaded from image
// files and named shared materials, all cached in the current world's asset service.
#pragma once

#include <string>

#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace zs {

struct RenderAssets {
  /// "Sprites/Apple" -> "<assetsDir>/Sprites/Apple.png"; absolute paths and paths with an
  /// extension are kept.
  static std::string ImagePath(const std::string& path);
  /// The sprite of an image file (see Sprite::Load), cached by its normalised file path.
  static SpritePtr LoadSprite(const std::string& path);
  /// The one shared material of this name: a name given by RegisterShared, else a new
  /// material whose shader is `name` (unknown shaders warn and draw magenta). Without a world
  /// each call makes a new material.
  static MaterialPtr SharedMaterial(const std::string& name);
  /// Gives `m` a name through which copies find the same object; returns that name.
  static std::string RegisterShared(const MaterialPtr& m);
  /// Forgets the current world's named materials.
  static void Clear();
};

}  // namespace zs
