// Autoplay player of the cutting scene "Zestrels_MNG_Cooking" (see play_cutting.h). It only
// presses and drags; the activity itself leaves for the dish scene at its end.
#include "app/play_cutting.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "app/play_shared.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/trace/trace.h"

namespace zs::app {
namespace {

constexpr float kCarry = 300;    // world units a pickup is carried
constexpr float kPause = 0.4f;   // seconds after a move, for what it starts to show
constexpr float kLook = 0.1f;    // seconds between looks when nothing is to do
constexpr float kPastEnd = 100;  // world units the knife is drawn past its last dot

std::map<std::string, CuttingPlan>& Plans() {
  static std::map<std::string, CuttingPlan> plans;
  return plans;
}

/// The number of a dot clone's name ("Dot12" -> 12); -1 for anything else.
int DotIndex(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "Dot") != 0) return -1;
  int k = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    k = k * 10 + (name[i] - '0');
  }
  return k;
}

/// The active dot clones directly under `parent`, in their order along the line.
std::vector<Vec3> DotsOf(const Transform* parent) {
  std::vector<std::pair<int, Vec3>> dots;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject* go = parent->GetChild(i)->gameObject();
    const int k = DotIndex(go->name());
    if (k >= 0 && go->activeInHierarchy()) dots.emplace_back(k, go->transform()->position());
  }
  std::sort(dots.begin(), dots.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Vec3> out;
  for (auto& d : dots) out.push_back(d.second);
  return out;
}

Routine PlayCutting(RouteGoal goal) {
  co_await WaitUncovered(0.8f);
  for (;;) {
    CuttingMove move;
    auto plan = Plans().find(goal.fruit);
    const bool any = (plan != Plans().end() && plan->second(goal, move)) || KnifeLineMove(move) ||
                     FingerLineMove(move) || PickupMove(move);
    if (!any || move.path.empty()) {
      co_await WaitSeconds(kLook);
      continue;
    }
    TraceEvent("autoplay_move").Str("scene", "Zestrels_MNG_Cooking").Str("what", move.what).Emit();
    co_await HoldAndDrag(move.path, move.seconds);
    co_await WaitSeconds(kPause);
  }
}

}  // namespace

bool RegisterCuttingPlan(const std::string& fruit, CuttingPlan plan) {
  return Plans().emplace(fruit, std::move(plan)).second;
}

bool KnifeLineMove(CuttingMove& out) {
  // The knife is shown only while a line is armed.
  GameObject* tracer = World::Get().Find("CheckCutManager");
  GameObject* knife = World::Get().Find("Knife");
  if (!tracer || !knife || !World::Get().Find("Knife/Skin")) return false;
  std::vector<Vec3> dots = DotsOf(tracer->transform());
  if (dots.empty()) return false;
  Vec3 along = dots.back() - dots.front();
  const float length = along.Length();
  const Vec3 dir = length > 0 ? along / length : Vec3{0, -1, 0};
  // The knife follows the pointer's movement, so the stroke starts on the knife wherever it is.
  const Vec3 from = knife->transform()->position();
  out.path = {WorldToScreen(from), WorldToScreen(from + along + dir * kPastEnd)};
  out.seconds = 0.3f + length / 800.f;
  out.what = "knife";
  return true;
}

bool FingerLineMove(CuttingMove& out) {
  GameObject* tracer = World::Get().Find("CheckCutManager");
  bool found = false;
  World::Get().ForEachObject([&](GameObject* go) {
    if (found || go == tracer || !go->activeInHierarchy()) return;
    std::vector<Vec3> dots = DotsOf(go->transform());
    if (dots.empty()) return;
    out.path.clear();
    for (const Vec3& d : dots) out.path.push_back(WorldToScreen(d));
    out.seconds = 0.2f + 0.1f * float(dots.size());
    out.what = "finger";
    found = true;
  });
  return found;
}

bool PickupMove(CuttingMove& out) {
  GameObject* board = World::Get().Find("Board");
  const Vec3 middle = board ? board->transform()->position() : Vec3{};
  bool found = false;
  World::Get().ForEachObject([&](GameObject* go) {
    if (found || go->name().rfind("Pick", 0) != 0 || !go->activeInHierarchy()) return;
    auto* box = go->GetComponent<Collider2D>();
    if (!box || !box->enabled()) return;
    const Vec3 at = go->transform()->position();
    Vec3 to = middle - at;
    to.z = 0;
    const float d = to.Length();
    const Vec3 target = d > kCarry ? at + to / d * kCarry : at + Vec3{0, kCarry, 0};
    out.path = {WorldToScreen(at), WorldToScreen(target)};
    out.seconds = 0.6f;
    out.what = "pickup " + go->name();
    found = true;
  });
  return found;
}

ZS_SCENE_PLAYER("Zestrels_MNG_Cooking", PlayCutting);

}  // namespace zs::app
