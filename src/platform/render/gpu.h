// Seams between CPU-side rendering code and the GL code in gl/ (absent from headless-only
// builds): releasing GPU names of dead textures, and making offscreen render targets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw.h"

namespace zs {

/// GPU names whose CPU owner died; the device deletes them on its next frame.
struct GpuGarbage {
  static void Release(uint32_t id, uint64_t context);
  /// Takes the names belonging to `context` (others are stale and simply dropped).
  static std::vector<uint32_t> Take(uint64_t context);
};

/// An offscreen GL context and framebuffer with a device drawing into it.
class OffscreenTarget {
 public:
  virtual ~OffscreenTarget() = default;
  virtual RenderDevice& device() = 0;
  /// Resizes the framebuffer; false when the size cannot be made.
  virtual bool Resize(int w, int h) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

struct Offscreen {
  using Factory = std::function<std::unique_ptr<OffscreenTarget>(int w, int h, std::string* error)>;
  /// Makes a target, or null with `error` ("no GL in this build" without GL code).
  static std::unique_ptr<OffscreenTarget> Create(int w, int h, std::string* error);
  /// Set by the GL code at start-up.
  static Factory& factory();
};

}  // namespace zs
