// Scripted pointer input: timed actions replayed through the InputSystem, as a window would.
//
// A script is JSON lines (blank lines and lines starting with '#' are skipped):
//   {"t": 1.5, "op": "tap",  "at": "object:BtnPlay"}
//   {"t": 3,   "op": "drag", "at": "world:-200,50", "to": "object:Board/Slot", "dur": 0.5}
//   {"t": 4,   "op": "down", "at": "screen:512,384", "id": 1}
// t     game seconds at which the action starts (0..1e6); actions run in t order (file order
//       at equal t)
// op    down | move | up (one raw action), tap (down, then up one frame later),
//       drag (down at `at`; then each frame a move along the straight line to `to`, reaching
//       it after `dur` seconds (0..1e6); the frame after that, up at `to`)
// at/to "screen:X,Y" pixels (origin bottom-left), "world:X,Y" world units through the main
//       camera, or "object:NAME_OR_PATH": that object's world position when the action
//       starts (an object not found then logs a warning and the action is skipped)
//       X and Y are finite decimals within +-1e6
// id    pointer id 0..1000, 0 by default
// A line that breaks any of this (not finite, out of range, unknown op) refuses the script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace zs {

struct ScriptAction {
  enum class Op { Down, Move, Up, Tap, Drag };
  double t = 0;
  Op op = Op::Tap;
  std::string at, to;  ///< addresses as written
  double dur = 0;      ///< drag duration, seconds
  int pointer = 0;
  int line = 0;      ///< 1-based line in the file
  std::string file;  ///< for warnings
};

struct Script {
  std::string file;
  std::vector<ScriptAction> actions;  ///< in start order
};

/// Parses script text. On a bad line returns nullopt with `error` = "FILE:LINE: what".
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string* error);
/// Reads and parses a script file; a file that cannot be read to its end (missing, a folder,
/// a read error) gives "FILE: cannot read (why)".
std::optional<Script> LoadScript(const std::string& path, std::string* error);
/// The same, filling `out` with the actions; false with `error` on failure.
bool LoadScript(const std::string& path, std::vector<ScriptAction>& out, std::string* error);

class ScriptPlayer : public System {
 public:
  /// Before the InputSystem, so actions pushed this frame are applied this frame.
  int Order() const override { return -200; }
  void PreUpdate() override;

  /// Loads a script to play from the current game time on (times are absolute game time).
  /// False with a one-line `error` when the file is unreadable or a line is bad.
  bool Load(const std::string& path, std::string* error);
  void Play(Script s);
  /// Plays actions already parsed (in start order).
  void SetActions(std::vector<ScriptAction> actions);
  /// True when every action has been played out (or nothing was loaded).
  bool finished() const { return next_ >= actions_.size() && running_.empty(); }

  /// Finds the screen point of an object; set by modules that know better than the main
  /// camera (UI canvases). Returns nullopt to fall back to the camera. Per world, so a test's
  /// locator never outlives its world.
  std::function<std::optional<Vec2>(GameObject*)> objectLocator;

 private:
  struct Running {
    ScriptAction a;
    Vec2 from, to;
    double start = 0;
    bool upDue = false;  // next frame: release
  };
  std::optional<Vec2> Resolve(const std::string& address, const ScriptAction& a) const;
  void Begin(const ScriptAction& a);
  /// Advances one running action; false when it is done.
  bool Advance(Running& r);

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Running> running_;
};

}  // namespace zs
