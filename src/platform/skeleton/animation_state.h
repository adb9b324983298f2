// AnimationState: plays animations on numbered tracks of a skeleton.
//
// Each track has one current entry and a queue of entries waiting behind it. SetAnimation
// interrupts whatever plays; AddAnimation queues behind the track's last entry with a delay
// counted on that entry's own clock from its start (delay <= 0: one full cycle of that entry
// plus the delay). Crossfades are not played: a replaced entry is applied once more only to
// put the properties it keyed back to their setup values.
//
// Notifications (start, interrupt, end, complete at the end of every cycle, event keys, dispose)
// are queued while Update, Apply, Set/Add and Clear run and delivered, entry listener first and
// then state listeners in registration order, when the outermost call returns. Listeners are
// lifetime-bound Callbacks and may call back into the state.
//
// Frame use: Update(dt) then Apply(skeleton) then Skeleton::UpdateWorldTransform.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/skeleton/skeleton.h"

namespace zs {

class TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

/// One set of notification callbacks (any may be empty).
struct AnimationListeners {
  Callback<TrackEntry&> start, interrupt, end, complete, dispose;
  Callback<TrackEntry&, const Event&> event;
};

/// A played (or queued) animation. Handles stay readable after the entry is disposed.
class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  int trackIndex() const { return track_; }

  bool loop = false;
  /// Queued: seconds on the previous entry's track clock (from its start) before this one starts.
  /// Current: seconds still to wait before this entry's time runs.
  float delay = 0;
  /// Seconds (scaled) this entry has been current.
  float trackTime = 0;
  /// Reaching it (nothing queued) clears the track. Default: never.
  float trackEnd = 3.4e38f;
  float animationStart = 0, animationEnd = 0;
  /// Animation time at the previous apply; -1 before the first.
  float animationLast = -1;
  float timeScale = 1;
  /// Weight when applied over lower tracks (1: replace).
  float alpha = 1;
  /// Kept for the delay rule of AddAnimation; crossfades are not played.
  float mixDuration = 0;
  AnimationListeners listener;

  /// Animation time now: wraps for looping entries, grows for the others.
  float AnimationTime() const;
  /// Track time of the next cycle end (looping) or of the end (not looping).
  float TrackComplete() const;
  bool IsComplete() const { return trackTime >= animationEnd - animationStart; }
  bool disposed() const { return disposed_; }
  /// The entry queued right behind this one, if any.
  TrackEntry* next() const { return next_.get(); }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  TrackEntryPtr next_;
  float trackLast_ = -1;  // track time at the previous apply
  bool applied_ = false, resetApplied_ = false, started_ = false, completed_ = false, disposed_ = false, ended_ = false;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 32;

  explicit AnimationState(SkeletonDataPtr data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *data_; }
  /// Unique for the process (see NextSkeletonSerial). Remember a state by this, not by its
  /// address: a state built after another was freed may land at the same address.
  uint64_t serial() const { return serial_; }

  /// Plays `name` on `track` at once. Unknown names log one error naming the skeleton and the
  /// name, change nothing and answer null.
  TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
  TrackEntryPtr SetAnimation(int track, const Animation* animation, bool loop);
  /// Queues `name` behind the track's last entry (or plays it at once on an empty track,
  /// `delay` then postponing it). Unknown names: as SetAnimation.
  TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
  TrackEntryPtr AddAnimation(int track, const Animation* animation, bool loop, float delay);
  /// A keyless, zero-length animation: the track's keyed properties go back to setup and the
  /// track clears itself after `mixDuration`.
  TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
  TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
  /// Ends the track's entries; the pose is left as it is.
  void ClearTrack(int track);
  void ClearTracks();
  /// The current entry of the track (a queued entry is not current before it starts), or null.
  TrackEntryPtr GetCurrent(int track) const;
  int trackCount() const { return int(tracks_.size()); }

  /// Advances time by `dt` seconds (times timeScale and each entry's timeScale).
  void Update(float dt);
  /// Poses the skeleton. With `fireEvents` false (a frozen skeleton) the pose is set but no
  /// event or completion is fired and the entries' last-applied times stay.
  void Apply(Skeleton& skeleton, bool fireEvents = true);

  float timeScale = 1;

  /// Adds state listeners (called for every entry); answers an id for RemoveListener.
  int AddListener(AnimationListeners l);
  void RemoveListener(int id);

  /// Names the object in trace lines ({"ev":"anim",...}); null: "".
  Ref<Object> traceOwner;

 private:
  enum class Note : uint8_t { Start, Interrupt, End, Complete, Event, Dispose };
  struct Pending {
    Note note;
    TrackEntryPtr entry;
    Event event;
  };
  struct Track {
    TrackEntryPtr current;
    std::vector<TrackEntryPtr> from;  // replaced entries awaiting their reset pass
  };
  struct Guard {
    explicit Guard(AnimationState& s) : s(s) { ++s.depth_; }
    ~Guard() {
      if (--s.depth_ == 0) s.Drain();
    }
    AnimationState& s;
  };

  const Animation* Find(const std::string& name, const char* what) const;
  bool CheckTrack(int track) const;
  Track& TrackAt(int track);
  TrackEntryPtr NewEntry(int track, const Animation* a, bool loop);
  void SetCurrent(int track, const TrackEntryPtr& e);
  void DisposeQueue(TrackEntry& e);
  void Queue(Note n, const TrackEntryPtr& e, const Event* ev = nullptr);
  void Drain();
  void Trace(const TrackEntry& e, const char* op) const;
  void ApplyEntry(TrackEntry& e, Skeleton& skeleton, float time, float alpha);
  void FireKeys(const TrackEntryPtr& e, float after, float upTo, bool inclusiveStart);
  static void ResetKeyed(const Animation& a, Skeleton& skeleton);

  SkeletonDataPtr data_;
  std::vector<Track> tracks_;
  std::vector<const Animation*> pendingReset_;
  struct Listener {
    int id;
    AnimationListeners l;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  std::vector<Pending> queue_;
  int depth_ = 0;
  bool draining_ = false;
  uint64_t serial_ = NextSkeletonSerial();
};

}  // namespace zs
