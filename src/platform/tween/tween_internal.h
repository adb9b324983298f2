// Engine-internal parts of the tween service: the record behind each handle and the drivers
// that read and write the animated values. Only the tween sources include this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace zs {

/// One evaluation of a tween: where it is and how far its value has come.
struct TweenSample {
  float u = 0;      ///< normalised time in the loop, already reversed on yoyo back loops
  float eased = 0;  ///< Evaluate(ease, u)
  int loop = 0;     ///< loops already completed, for incremental loops (0 otherwise)
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot, period = kDefaultPeriod;
};

/// Reads the start value when the tween starts and writes values as it runs. Called only while
/// the tween's target is alive.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Capture(bool relative) = 0;
  virtual void Apply(const TweenSample& s) = 0;
  /// Ease used when none is set.
  virtual Ease DefaultEase() const { return kDefaultEase; }
};

/// Entry of a sequence's timeline: a nested tween or a callback.
struct SeqItem {
  float start = 0;
  TweenRec* tween = nullptr;  // owned by the system's slots
  Action cb;
};

struct TweenRec {
  uint64_t gen = 0;
  uint32_t slot = 0;
  bool isSequence = false;
  std::unique_ptr<TweenDriver> driver;
  Ref<Object> target;
  std::string id;

  float duration = 0, delay = 0;
  int loops = 1;  // negative: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot, period = kDefaultPeriod;
  bool relative = false, unscaled = false, autoKill = true;

  bool playing = true, started = false, delayDone = false, complete = false, killed = false;
  TweenRec* parent = nullptr;  // the sequence driving this one
  float delayElapsed = 0;
  double pos = 0;  // seconds after the delay, over all loops
  int completedLoops = 0;

  Action onStart, onUpdate, onStepComplete, onComplete;

  // Sequences only.
  std::vector<SeqItem> items;  // sorted by start, insertion order kept for equal starts
  float seqEnd = 0;            // where Append puts the next item
  float lastStart = 0;         // where Join puts the next item
  float seqLast = -1;          // timeline position last driven to (-1: before the start)
  int seqLoop = 0;             // loop the timeline position belongs to

  bool TargetDead() const { return target.WasSet() && !target.get(); }
};

}  // namespace zs
