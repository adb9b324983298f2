/*
 * Plays the game along named routes, using routines that wait for objects and push pointer actions
 * into the input system. A fixed route is one routine; a goal route is parsed from its name, and a
 * driver system starts the registered player of each scene after it loads. FindAutoplayRoute
 * supplies the route, PrepareAutoplay stores skipped menu choices before the start scene loads,
 * and StartAutoplay sets the driver going. ReachRoute marks the goal as met, after which the
 * driver starts no further players and a headless run quits.
 */
#include "app/autoplay.h"

#include <map>
#include <memory>

#include "frame/data_ctr.h"
#include "frame/enum_collection_fruit.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"

namespace zs::app {
namespace {

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files work whatever order those run in.
std::map<std::string, ScenePlayer>& Players() {
  static std::map<std::string, ScenePlayer> players;
  return players;
}
std::map<std::string, std::vector<RoutePreset>>& Presets() {
  static std::map<std::string, std::vector<RoutePreset>> presets;
  return presets;
}

// The scenes that lie before each goal's first choice: a route that starts in one of them lets
// the menus store the fruit and the dish; one that starts later gets them stored for it.
bool BeforeFruitChoice(const std::string& scene) {
  return scene == "Logo" || scene == "Zestrels_Intro" || scene == "Zestrels_Menu";
}
bool BeforeDishChoice(const std::string& scene) { return BeforeFruitChoice(scene) || scene == "Zestrels_MenuCooking"; }

// Empty parts are kept: "a::b" gives "a", "" and "b". Even an empty string gives one part, so
// ParseGoal can read the first without a check.
std::vector<std::string> SplitColons(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ':')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Pass `why` in empty: a usage text is filled in only when the fruit check has left no message of
// its own. "cook:Orange" has two parts and gets the usage form, while "cook:Foo:Cake" gets the
// message about the fruit. On failure `g` may be partly filled.
bool ParseGoal(const std::string& name, RouteGoal& g, std::string& why) {
  auto parts = SplitColons(name);
  g = RouteGoal{name, parts[0], "", ""};
  auto fruit = [&](size_t i) {
    if (parts.size() <= i || !EnumParse<EnumCollectionFruit::Fruit_Name>(parts[i])) {
      why = "'" + (parts.size() > i ? parts[i] : std::string()) + "' is not a fruit (Apple ... Watermelon)";
      return false;
    }
    g.fruit = parts[i];
    return true;
  };
  if (g.kind == "cook") {
    if (parts.size() != 3 || !fruit(1)) return why.empty() ? (why = "cook:<Fruit>:<Dish>", false) : false;
    static const char* dishes[] = {"Baking", "Cake", "Popsicle", "Juice"};
    for (const char* d : dishes)
      if (parts[2] == d) return g.detail = d, true;
    why = "'" + parts[2] + "' is not a dish (Baking, Cake, Popsicle, Juice)";
    return false;
  }
  if (g.kind == "care") {
    if (parts.size() < 2 || parts.size() > 3 || !fruit(1))
      return why.empty() ? (why = "care:<Fruit> or care:<Fruit>:<Task>", false) : false;
    if (parts.size() == 3) {
      // "care:Apple:" splits into three parts with an empty last one and is refused, whereas
      // "care:Apple" is accepted with an empty detail.
      if (parts[2].empty()) return why = "care:<Fruit>:<Task> names no task", false;
      g.detail = parts[2];
    }
    return true;
  }
  if (g.kind == "story") {
    if (parts.size() != 2 || !fruit(1)) return why.empty() ? (why = "story:<Fruit>", false) : false;
    return true;
  }
  if (g.kind == "tv") {
    if (parts.size() != 2 || parts[1] != "all") return why = "tv:all", false;
    g.detail = "all";
    return true;
  }
  if (g.kind == "gate") {
    if (parts.size() != 2 || (parts[1] != "pass" && parts[1] != "fail")) return why = "gate:pass or gate:fail", false;
    g.detail = parts[1];
    return true;
  }
  why = "no route kind '" + g.kind + "'";
  return false;
}

// Plays a goal route scene by scene: each load starts that scene's player and stops the last.
class AutoplayDriver : public System {
 public:
  RouteGoal goal;
  std::vector<std::string> visited;
  bool reached = false;
  float sinceReached = 0;
  // The scene that has loaded but whose player is not started yet. Arrive sets it and the next
  // Update takes it; a second load in between replaces it, so only the newer scene's player
  // starts.
  std::string pending;
  RoutineHandle player{};

  int Order() const override { return 1000; }
  void OnSceneLoaded(const std::string& name) override { Arrive(name); }
  void Arrive(const std::string& name) {
    visited.push_back(name);
    pending = name;
    // Players run on the global runner and outlive their scene, so the old one must be stopped
    // here or it would go on sending input to the new scene.
    if (player.id) Routines::Stop(player);
    player = {};
  }
  void Update() override {
    if (reached) {
      // Unscaled time keeps this count running while the game has its time scale at zero. A run
      // with a window stays open after the goal.
      sinceReached += Time::unscaledDeltaTime();
      if (sinceReached >= 1.f && world->config().headless) world->quitRequested = true;
      return;
    }
    if (pending.empty()) return;
    std::string scene = std::move(pending);
    // A moved-from string has an unspecified value; clearing it makes sure the same scene is not
    // started again next frame.
    pending.clear();
    auto it = Players().find(scene);
    TraceEvent("autoplay_scene")
        .Str("route", goal.route)
        .Str("scene", scene)
        .Bool("player", it != Players().end())
        .Emit();
    // The route is not ended: the next scene load sets `pending` again and gets its own lookup.
    if (it == Players().end()) {
      Log::Warning("autoplay: no player for scene '" + scene + "'; waiting");
      return;
    }
    // The goal is passed by value, so the player's routine holds its own copy.
    player = Routines::StartGlobal(it->second(goal), "AUTOPLAY");
  }
};

AutoplayDriver* Driver() {
  World* w = World::Current();
  return w ? w->FindSys<AutoplayDriver>() : nullptr;
}

Routine IntroRoute() {
  // The title plays first; the play button appears when it has finished.
  co_await WaitForObject("BtnPlay", 0.3f);
  co_await TapObject("BtnPlay");
}

std::vector<AutoplayRoute>& Table() {
  static std::vector<AutoplayRoute> routes = {
      {"intro", "waits for the title's play button and taps it", IntroRoute},
  };
  return routes;
}

}  // namespace

const std::vector<AutoplayRoute>& AutoplayRoutes() { return Table(); }
const AutoplayRoute* FindAutoplayRoute(const std::string& name, std::string* why) {
  // Fixed names win over goal names. The goal parsed below only validates the name;
  // PrepareAutoplay and StartAutoplay parse it again from the route.
  for (auto& r : Table())
    if (r.name == name) return &r;
  RouteGoal g;
  std::string err;
  if (!ParseGoal(name, g, err)) {
    if (why) *why = err;
    return nullptr;
  }
  // Goal routes are made once per name and kept, so the pointer stays valid for the run.
  static std::map<std::string, std::unique_ptr<AutoplayRoute>> made;
  auto& r = made[name];
  // The empty `run` is what PrepareAutoplay and StartAutoplay test to tell a goal route from a
  // fixed one.
  if (!r) r = std::make_unique<AutoplayRoute>(AutoplayRoute{name, "goal route", {}});
  return r.get();
}
std::string AutoplayRouteForms() {
  std::string out;
  for (auto& r : Table()) out += r.name + ", ";
  return out + "cook:<Fruit>:<Dish>, care:<Fruit>[:<Task>], story:<Fruit>, tv:all, gate:pass, gate:fail";
}

bool RegisterScenePlayer(const std::string& scene, ScenePlayer player) {
  if (!Players().emplace(scene, std::move(player)).second) {
    Log::Error("autoplay: a second player for scene '" + scene + "' is ignored");
    return false;
  }
  return true;
}
bool RegisterRoutePreset(const std::string& kind, RoutePreset preset) {
  // Unlike scene players, presets add up: a kind may have several, and they run in the order they
  // were registered.
  Presets()[kind].push_back(std::move(preset));
  return true;
}

void PrepareAutoplay(const AutoplayRoute& route, const std::string& startScene) {
  RouteGoal g;
  std::string why;
  if (route.run || !ParseGoal(route.name, g, why)) return;
  // For "cook:Orange:Cake", a start in Zestrels_MenuCooking stores only Orange, as the dish is
  // still to be picked there. A start in Zestrels_MNG_Cake stores Orange and the next scene
  // "Zestrels_MNG_Cake"; a start in Logo stores neither.
  if (!g.fruit.empty() && !BeforeFruitChoice(startScene)) {
    Prefs::SetString(DataCtr::NameFruit, g.fruit);
    TraceEvent("autoplay_preset").Str("key", DataCtr::NameFruit).Str("value", g.fruit).Emit();
  }
  if (g.kind == "cook" && !BeforeDishChoice(startScene)) {
    Prefs::SetString(DataCtr::SceneLoadNext, "Zestrels_MNG_" + g.detail);
    TraceEvent("autoplay_preset").Str("key", DataCtr::SceneLoadNext).Str("value", "Zestrels_MNG_" + g.detail).Emit();
  }
  // Presets run last, so they can override the values stored above.
  for (auto& p : Presets()[g.kind]) p(g);
}

void StartAutoplay(const AutoplayRoute& route) {
  TraceEvent("autoplay").Str("route", route.name).Emit();
  if (route.run) {
    Routines::StartGlobal(route.run(), "AUTOPLAY");
    return;
  }
  auto* d = World::Get().Sys<AutoplayDriver>();
  std::string why;
  // A route from FindAutoplayRoute has a name that already parsed, so the result is not checked.
  ParseGoal(route.name, d->goal, why);
  // The driver may be left from an earlier route in the same world, so its progress is reset
  // before the start scene is recorded.
  d->visited.clear();
  d->reached = false;
  d->sinceReached = 0;
  // The start scene has loaded already.
  if (!World::Get().activeSceneName().empty()) d->Arrive(World::Get().activeSceneName());
}

void ReachRoute(const std::string& where) {
  AutoplayDriver* d = Driver();
  // Only the first call counts; later ones neither trace again nor restart the one-second delay.
  if (!d || d->reached) return;
  d->reached = true;
  TraceEvent("autoplay_reached").Str("route", d->goal.route).Str("at", where).Emit();
  Log::Info("autoplay: route '" + d->goal.route + "' reached its end at " + where);
}
bool RouteReached() {
  AutoplayDriver* d = Driver();
  return d && d->reached;
}
const std::vector<std::string>& VisitedScenes() {
  // Gives the returned reference something lasting to refer to when no driver exists.
  static const std::vector<std::string> none;
  AutoplayDriver* d = Driver();
  return d ? d->visited : none;
}
bool VisitedBefore(const std::string& scene) {
  auto& v = VisitedScenes();
  // The last entry is the current scene and is skipped. With A, B visited, only A counts; with A,
  // B, A, the current A counts through its first visit. Writing `i + 1 < size` also avoids
  // wrapping below zero on an empty list.
  for (size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i] == scene) return true;
  return false;
}

Vec2 WorldToScreen(Vec3 world) {
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(world).xy() : Vec2{};
}

Routine WaitSeconds(float seconds) { co_await WaitForSeconds{seconds}; }

Routine DragObject(std::string from, std::string to, float seconds) {
  Vec2 a, b;
  // Both positions are read once, before the press, so a target that moves during the drag is not
  // followed.
  if (!ScreenPointOf(from, a) || !ScreenPointOf(to, b)) {
    Log::Warning("autoplay: cannot drag '" + from + "' to '" + to + "': one of them is not there");
    co_return;
  }
  co_await DragScreen(a, b, seconds);
}

Routine HoldAndDrag(std::vector<Vec2> points, float seconds) {
  if (points.empty()) co_return;
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, points.front());
  co_await NextFrame{};
  // Even speed: the time of each leg is its share of the whole path's length.
  std::vector<float> at(points.size(), 0.f);
  // `at` holds the path length up to each point. For (0,0), (30,0), (30,10) it is 0, 30, 40; over
  // 2 s, t = 1.75 gives along = 35, which is leg 2 with k = 0.5, so the pointer is at (30,5).
  for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + (points[i] - points[i - 1]).Length();
  const float total = at.back();
  float t = 0;
  size_t leg = 1;
  // With a single point or no duration the loop is skipped, leaving a press at the first point and
  // a release at the last, one frame apart.
  while (points.size() > 1 && t < seconds) {
    t += Time::deltaTime();
    const float along = (seconds > 0 ? std::min(1.f, t / seconds) : 1.f) * total;
    while (leg + 1 < points.size() && at[leg] < along) ++leg;
    const float span = at[leg] - at[leg - 1];
    // Two equal points in a row make a leg of no length; k = 1 then avoids dividing by zero.
    const float k = span > 0 ? std::clamp((along - at[leg - 1]) / span, 0.f, 1.f) : 1.f;
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(points[leg - 1], points[leg], k));
    co_await NextFrame{};
  }
  in->PushPointer(PointerOp::Up, 0, points.back());
  co_await NextFrame{};
}

bool ScreenPointOf(const std::string& nameOrPath, Vec2& out) {
  GameObject* go = World::Get().Find(nameOrPath);
  if (!go) return false;
  // UI comes first because the main camera used below would place a canvas element wrongly.
  if (UI::ScreenPointOf(go, out)) return true;  // UI elements map through their canvas camera
  Camera* cam = Camera::main();
  if (!cam) return false;
  out = cam->WorldToScreenPoint(go->transform()->position()).xy();
  return true;
}

Routine WaitForObject(std::string nameOrPath, float settle) {
  // A named predicate: g++ 12 mis-copies lambdas built inside a co_await expression.
  std::function<bool()> found = [nameOrPath] { return World::Get().Find(nameOrPath) != nullptr; };
  // The lookup is repeated by name and has no time limit, so a route stays here until the object
  // turns up.
  co_await Until{found};
  if (settle > 0) co_await WaitForSeconds{settle};
}

// The name is taken by value because the routine outlives the call: a reference to a temporary
// would dangle after the first wait. The release reuses the press position, even if the object has
// moved in that frame.
Routine TapObject(std::string nameOrPath) {
  Vec2 p;
  if (!ScreenPointOf(nameOrPath, p)) {
    Log::Warning("autoplay: nothing to tap named '" + nameOrPath + "'");
    co_return;
  }
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, p);
  co_await NextFrame{};
  in->PushPointer(PointerOp::Up, 0, p);
  co_await NextFrame{};
}

Routine DragScreen(Vec2 from, Vec2 to, float seconds) {
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, from);
  // Waiting a frame puts the press and the first move in separate frames, so the game can see the
  // press by itself.
  co_await NextFrame{};
  float t = 0;
  while (t < seconds) {
    t += Time::deltaTime();
    // The cap makes the last move land on `to` even when a long frame overshoots: t = 0.55 of 0.5
    // s gives k = 1, not 1.1.
    float k = seconds > 0 ? std::min(1.f, t / seconds) : 1.f;
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(from, to, k));
    co_await NextFrame{};
  }
  in->PushPointer(PointerOp::Up, 0, to);
  co_await NextFrame{};
}

}  // namespace zs::app
