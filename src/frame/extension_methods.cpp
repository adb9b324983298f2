/*
 * Picks distinct random indices, turns bracketed comma-separated text into vectors, writes a
 * transform in one call and counts the corners of a UI rectangle that land on screen. The vector
 * parsers share one template, which differs between them only in the number of parts. No state is
 * kept between calls, and a null pointer or non-positive count ends a call early with an empty,
 * zero or unchanged result.
 */
#include "frame/extension_methods.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/log.h"
#include "platform/render/camera.h"

using namespace zs;

std::vector<int> ExtensionMethods::GetListIndexRD(int Max_random, int Number_of, int x) {
  std::vector<int> out;
  if (Number_of <= 0 || Max_random <= 0) return out;
  // An `x` outside the drawn range excludes nothing: with Max_random 5, x = 2 leaves four
  // candidates and x = -1 leaves five. The cap below relies on this count to let the draw loop
  // finish.
  int candidates = (x >= 0 && x < Max_random) ? Max_random - 1 : Max_random;
  if (Number_of > candidates) {
    Log::Warning("GetListIndexRD: " + std::to_string(Number_of) + " numbers asked of " + std::to_string(candidates) +
                 " candidates");
    Number_of = candidates;
  }
  while (int(out.size()) < Number_of) {
    int r = zs::Random::Range(0, Max_random);
    if (r != x && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;
}

namespace {
template <size_t N>
std::array<float, N> ParseFloats(const std::string& text) {
  std::array<float, N> out{};
  std::string s;
  for (char c : text)
    if (c != '(' && c != ')') s += c;
  size_t i = 0, start = 0;
  // Parts past N are ignored, and an empty part still takes its slot, so "(1,,3)" read as three
  // gives 1, 0, 3.
  while (i < N && start <= s.size()) {
    size_t end = s.find(',', start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    char* stop = nullptr;
    float v = std::strtof(part.c_str(), &stop);
    out[i++] = stop == part.c_str() ? 0.f : v;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}
}  // namespace

Vec2 ExtensionMethods::ParseVector2(const std::string& text) {
  auto f = ParseFloats<2>(text);
  return {f[0], f[1]};
}
Vec3 ExtensionMethods::ParseVector3(const std::string& text) {
  auto f = ParseFloats<3>(text);
  return {f[0], f[1], f[2]};
}
std::array<float, 4> ExtensionMethods::ParseVector4(const std::string& text) { return ParseFloats<4>(text); }

void ExtensionMethods::SetTransform(Transform* transform, Vec3 position, Vec3 rotation, Vec3 scale, Transform* parent,
                                    bool isLocal) {
  if (!transform) return;
  if (isLocal) {
    transform->localPosition(position);
    transform->localEulerAngles(rotation);
  } else {
    transform->position(position);
    transform->eulerAngles(rotation);
  }
  transform->localScale(scale);
  // Parenting comes last, so local values above are written while the previous parent still
  // applies.
  if (parent) transform->SetParent(parent);
}

int ExtensionMethods::CountCornersVisibleFrom(const RectTransform* rect, const Camera* camera) {
  if (!rect || !camera) return 0;
  Rect r = rect->rect();
  const Vec3 local[4] = {{r.x, r.y, 0}, {r.x + r.w, r.y, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x, r.y + r.h, 0}};
  Vec2 screen = Camera::ScreenSize();
  int n = 0;
  for (const Vec3& c : local) {
    Vec3 s = camera->WorldToScreenPoint(rect->TransformPoint(c));
    // The screen's edges count as inside.
    if (s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y) ++n;
  }
  return n;
}
