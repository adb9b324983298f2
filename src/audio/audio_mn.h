// Sound banks: the one object through which an activity plays its effects, voices and music,
// by clip name. A bank takes its clips from the scene's AudioClipData the first time a name
// is asked for and keeps them. It plays one-shots on one source, pooled sounds (loop, repeat,
// fade, stop by name) on five more, and background music on a sixth.
//
//   AudioMNFruit  one per scene (destroyed with it), with the scene's background tracks.
//   AudioMN       kept across scene loads, on the object named "AudioManager"; no music.
//
// End of a pooled sound: a wait of the clip's length from its start (not the source's state)
// empties the source's clip and runs the callback. A source given to a later request is
// never touched by the end of an earlier one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/routine/routine.h"

/// What both banks share. Not placed in scenes itself.
class AudioBank : public zs::Component {
 public:
  zs::Ref<zs::AudioSource> m_AudioSource;
  zs::Ref<zs::AudioSource> m_AudioSourceBG;
  /// The pool of PlayAudioSetting.
  std::vector<zs::Ref<zs::AudioSource>> m_ListAudioSourceST;
  /// Clips found so far, by the name they were asked for; none before Init.
  std::optional<std::map<std::string, zs::AudioClipPtr>> m_AudioClipDic;
  std::map<std::string, zs::AudioClipPtr> m_AudioClipBGDic;
  std::vector<std::string> m_ListNameMusicBG;
  /// Background-music volume, 0..1.
  float m_VolumeBG = 0.4f;
  int m_IndexMusicBGIsPlay = -1;
  bool m_ISPlayBG = false;

  /// One-shot on m_AudioSource, overlapping whatever plays there.
  void PlayAudio(const std::string& _Name);
  /// Plays on the first idle pool source at `_Volume`. `_CountLoop` > 0: heard
  /// `_CountLoop` + 1 times, one clip length apart. 0 and no loop: after one clip length the
  /// source's clip is emptied and `_Callback` runs. A loop runs until StopAudioST. Dropped
  /// silently (callback never run) when the clip is unknown or all five sources play.
  void PlayAudioSetting(const std::string& _Name, bool _IsLoop = false, float _Volume = 1, int _CountLoop = 0,
                        zs::Action _Callback = nullptr);
  /// Stops the first pool source holding a clip of that name and empties it.
  void StopAudioST(const std::string& _Name);
  void StopAllAudioST();
  /// Tweens the volume of the first pool source holding that clip to `_Value` over `_Speed` s.
  void SetVolumeAudioST(const std::string& _Name, float _Value, float _Speed);
  /// Starts a random background track, never the one started last (with two or more).
  void PlayMusicBGRD();
  void StopMusicBG();
  /// Caches the clip of that name from AudioClipData.
  void AddAudioClip(const std::string& _Name);
  /// Runs `_Action` after `_Timer` seconds on this object; 0: at the end of this frame.
  zs::RoutineHandle WaitCallAction(float _Timer, zs::Action _Action);
  /// The end-of-sound wait of the play of `_Name` now on pool source `index`: `_Timer`
  /// seconds (the clip's length, not the source's state), then the clip is emptied and
  /// `_Callback` runs, as each bank decides. Null when this bank starts no wait there.
  zs::RoutineHandle AddActionPlayEnd(size_t index, const std::string& _Name, float _Timer, zs::Action _Callback);

  /// Sources, pool and map. Existing one-shot and music sources are kept; an existing pool is
  /// stopped and replaced.
  void Init();
  /// Adds `count` pool sources.
  void SetUpAudioSetting(int count);

  bool WantsUpdate() const override { return false; }

 protected:
  /// Whether the end of a pooled play still applies to its source.
  virtual bool EndApplies(size_t index, uint64_t playId, const std::string& name) const = 0;
  /// Whether the end wait starts at all.
  virtual bool StartsEndWait(const zs::AudioSource* src) const = 0;
  /// The second part of Init (music set-up).
  virtual void InitMusic() {}
  bool SameRequest(size_t index, uint64_t playId) const;
  zs::AudioClipPtr FindClip(const std::string& name);
  zs::AudioSource* NewSource();
  /// Stops the pool's sources, destroys them and empties the pool.
  void ReleasePool();

 private:
  zs::Routine EndAfter(float seconds, size_t index, uint64_t playId, std::string name, zs::Action callback);
  zs::Routine RepeatAfter(zs::AudioClipPtr clip, size_t index, uint64_t playId, int count, std::string name,
                          zs::Action callback);
  void End(size_t index, uint64_t playId, const std::string& name, const zs::Action& callback);
  std::vector<uint64_t> m_PlayIds;  // per pool source: id of the request it plays
  uint64_t m_NextPlayId = 0;
};

class AudioMNFruit : public AudioBank {
 public:
  static inline zs::Ref<AudioMNFruit> m_Instance;
  /// The scene's bank; creates an object "AudioMNFruit" carrying one (without music) if none.
  static AudioMNFruit* Instance();

  /// Background tracks (set in the scene).
  std::vector<zs::AudioClipPtr> m_ListMusicBG;

  void Awake() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<AudioMNFruit>& f);

 protected:
  bool EndApplies(size_t index, uint64_t playId, const std::string& name) const override;
  bool StartsEndWait(const zs::AudioSource* src) const override;
  void InitMusic() override;
};

class AudioMN : public AudioBank {
 public:
  static inline zs::Ref<AudioMN> m_Instance;
  /// The persistent bank; joins the object "AudioManager" (made when missing).
  static AudioMN* Instance();

  /// Empties both maps, takes the clips off the one-shot and music sources, drops the pool
  /// (its sources are stopped and destroyed, so a loop does not play on) and clears the
  /// instance, then frees the clips and other assets that nothing references any more (now and
  /// at the end of the frame). The next Instance takes the bank back with a fresh pool.
  void FreeMemory();
  /// Clears the instance and destroys the bank's object.
  void RemoveData();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<AudioMN>& f);

 protected:
  bool EndApplies(size_t index, uint64_t playId, const std::string& name) const override;
  bool StartsEndWait(const zs::AudioSource* src) const override;
};
