// Inspector model: what the in-game inspector shows and edits, with no drawing in it.
//
//   SceneTree / Components      the objects of the world and every field their Fields() list names
//   EditField                   a change through the same readers as content files, traced as
//                               {"ev":"inspect","obj":PATH,"field":"Type.field","value":TEXT}
//   InspectorClock              pause, step one frame, slow motion (time scale 0.1..1)
//   Tweens / Routines / Sounds / Tracks / StoreEntries   live services, one row each
//   FrameHistory / TraceTail    the last frame times and the last trace lines
//
// The window build draws it (backend/sdl/inspector_view); headless runs never make one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zs {

class World;
class GameObject;
class Component;

namespace inspector {

// ---- scene tree ----

struct SceneNode {
  GameObject* obj;
  int depth;        ///< 0 for roots
  bool persistent;  ///< survives scene loads (shown apart)
};
/// Every live object, depth first: persistent roots first, then the scene's roots.
std::vector<SceneNode> SceneTree(const World& w);

// ---- fields ----

/// Name of the pseudo-component that holds an object's own fields ("name", "active", "layer",
/// "tag") and its transform ("position", "rotation", "scale" local; "anchoredPosition",
/// "sizeDelta" on UI objects).
inline constexpr const char* kObjectFields = "GameObject";

struct FieldView {
  std::string name;
  std::string value;  ///< JSON text, as a content file would hold it
  bool reference = false;
};
struct ComponentView {
  Component* comp;  ///< null for the object's own fields
  std::string type;
  bool enabled = true;
  std::vector<FieldView> fields;
};
/// The object's own fields first, then each component with its registered fields.
std::vector<ComponentView> Components(const GameObject& obj);

struct EditResult {
  bool ok = false;
  std::string why;  ///< the reader's reason when refused
};
/// Sets `field` of `comp` (null: the object's own fields) from JSON text, through the field's
/// content reader. A value the reader refuses (wrong kind, out of range, a reference to
/// nothing, a broken rule) leaves the old value in place and says why.
EditResult EditField(World& w, GameObject& obj, Component* comp, const std::string& field, const std::string& json);

// ---- clock ----

/// Pause, single step and slow motion over the world's time scale. Nothing changes until one
/// of its controls is used, so the game's own time scale is left alone otherwise.
class InspectorClock {
 public:
  void Pause(bool on);
  bool paused() const { return paused_; }
  /// Runs exactly one frame of game time while paused.
  void StepOnce() { stepPending_ = true; }
  /// Slow motion: 0.1..1; false (and nothing changed) outside.
  bool Scale(float s);
  float scale() const { return scale_; }
  /// Call before World::Step: sets the world's time scale for this frame.
  void BeforeFrame(World& w);
  /// Gives the clock back: the time scale the game had before the first control was used.
  void Release(World& w);

 private:
  bool engaged_ = false, paused_ = false, stepPending_ = false, saved_ = false;
  float scale_ = 1, gameScale_ = 1;
};

// ---- live services ----

struct TweenRow {
  std::string target, property, ease;
  float progress;  ///< 0..1 over all loops
  bool playing;
};
std::vector<TweenRow> Tweens(World& w);

struct RoutineRow {
  uint64_t id;
  std::string owner;  ///< object path, or "(global)"
  std::string tag;
  std::string waitsFor;  ///< "seconds 0.5", "next frame", "condition", "routine 7"...
};
std::vector<RoutineRow> Routines(World& w);

struct SoundRow {
  std::string clip, source;
  float volume;
  bool loop;
};
std::vector<SoundRow> Sounds(World& w);

struct TrackRow {
  std::string object;
  int track;
  std::string animation;
  float time;  ///< seconds into the animation
  bool loop;
  std::vector<std::string> queue;  ///< animations queued after it
};
std::vector<TrackRow> Tracks(World& w);

/// The key-value store's keys and values.
std::vector<std::pair<std::string, std::string>> StoreEntries();

/// Rows a game service adds (the transition service's state...): shown under its title.
struct ExtraSection {
  std::string title;
  std::function<std::vector<std::pair<std::string, std::string>>()> rows;
};
/// Adds a section (game layers register theirs at start-up; the platform knows no game type).
void AddSection(ExtraSection s);
const std::vector<ExtraSection>& Sections();

// ---- frames and trace ----

struct FrameSample {
  float logicMs = 0, submitMs = 0, gpuMs = 0;
};
/// The last `kFrames` frame times.
class FrameHistory {
 public:
  static constexpr int kFrames = 300;
  void Push(FrameSample s);
  /// Oldest first.
  std::vector<FrameSample> Samples() const;
  int count() const { return count_; }

 private:
  std::array<FrameSample, kFrames> ring_{};
  int next_ = 0, count_ = 0;
};

/// The last `kLines` trace lines, taken from the trace while attached.
class TraceTail {
 public:
  static constexpr size_t kLines = 200;
  ~TraceTail();
  void Attach();
  void Detach();
  void Add(const std::string& line);
  /// Lines whose kind ("ev") contains `kindFilter` (empty: all), oldest first.
  std::vector<std::string> Lines(const std::string& kindFilter = "") const;
  /// The kind of one line ("" when it has none).
  static std::string KindOf(const std::string& line);

 private:
  std::deque<std::string> lines_;
  bool attached_ = false;
};

/// Resident memory of the process in bytes (0 where unknown).
uint64_t ResidentBytes();

}  // namespace inspector
}  // namespace zs
