// AudioManager: the sound service for interface sounds (buttons, notifications, menu voices).
// Every request plays on its own audio source, carried by an AudioWorker, with an optional
// callback when the sound ends. Clips are registered by name (AudioClipGetter in the scenes).
//
// Workers: created -> started (Play) -> finished (Finish: source destroyed, queued for
// removal) -> gone at the start of the next frame's update. Finished workers stay in the list
// until then, so kills, stops and callbacks may happen while the list is walked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/routine/routine.h"

class AudioManager;

/// One play of the service: a source made for it, the clip, and the end callback.
class AudioWorker : public std::enable_shared_from_this<AudioWorker> {
 public:
  AudioWorker(AudioManager* audioManager, std::string audioClipName, float volume, bool isLoop, bool doPlayOnAwake,
              zs::Action callback);

  zs::Ref<AudioManager> m_AudioManager;
  zs::Ref<zs::AudioSource> m_AudioSource;
  zs::AudioClipPtr m_AudioClip;
  std::string m_AudioClipName;
  float m_Volume = 1;
  bool m_IsLoop = false;
  bool m_DoPlayOnAwake = false;
  bool m_IsPaused = false;
  bool m_StartedPlaying = false;
  zs::Action m_CallBack;

  zs::AudioSource* Source() const { return m_AudioSource.get(); }
  void Source(zs::AudioSource* s) { m_AudioSource = s; }
  const zs::AudioClipPtr& Clip() const { return m_AudioClip; }
  void Clip(zs::AudioClipPtr c) { m_AudioClip = std::move(c); }
  const std::string& ClipName() const { return m_AudioClipName; }
  bool IsPaused() const { return m_IsPaused; }
  /// Has a source and a clip, and the source plays.
  bool IsPlaying() const;
  /// Does not loop, has started, and does not play.
  bool DidFinish() const;
  /// Playback position over the clip's length (0..1); 0 without source or clip.
  float Progress() const;

  /// Starts the source (only with source and clip) and marks the worker started.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  /// Back to the clip's start.
  void Reset();
  /// Stops and destroys the source, queues the worker for removal. Runs once.
  void Finish();
  /// Finish, then the callback only when `doExecuteCallback`.
  void Kill(bool doExecuteCallback);
  /// Re-applies volume and flags; finishes (and calls back) once the sound has ended.
  void Update();

 private:
  void RunCallback();
  bool m_Finished = false;
};

using AudioWorkerPtr = std::shared_ptr<AudioWorker>;

class AudioManager : public zs::Component {
 public:
  static inline zs::Ref<AudioManager> m_Instance;
  /// The service; creates an object "AudioManager" carrying it when there is none.
  static AudioManager* Instance();

  std::vector<AudioWorkerPtr> m_AudioWorkerList;
  std::vector<AudioWorkerPtr> m_RemovalAudioWorkerList;  ///< a set: each worker once
  std::map<std::string, zs::AudioClipPtr> m_AudioClipDic;

  /// Plays the clip registered under `audioClipName` on a new source. Null (and the callback
  /// never runs) when the name is not registered.
  AudioWorkerPtr PlayNewSoundV1(const std::string& audioClipName, float volume = 1, bool isLoop = false,
                                bool doPlayOnAwake = false, zs::Action callback = nullptr);
  /// As PlayNewSoundV1; answers the clip.
  zs::AudioClipPtr PlayNewSoundV2(const std::string& audioClipName, float volume = 1, bool isLoop = false,
                                  bool doPlayOnAwake = false, zs::Action callback = nullptr);
  /// Puts the registered clip on `_Audio` and plays it (no worker).
  zs::AudioClipPtr PlayNewSound(zs::AudioSource* _Audio, const std::string& audioClipName);

  /// Registers a clip under its own name; the first clip of a name keeps it.
  void AddAudioClip(const zs::AudioClipPtr& audioClip);
  void RemoveAudioClip(const zs::AudioClipPtr& audioClip);
  bool DoExist(const std::string& audioClipName) const;
  zs::AudioClipPtr GetAudioClip(const std::string& audioClipName) const;

  /// Live workers asked for by that name.
  int CountWorker(const std::string& audioClipName) const;
  /// The first live worker of that name, in list order.
  AudioWorkerPtr FindWorker(const std::string& audioName) const;
  /// Stops the sources of the workers of that name; they end next frame, with callbacks.
  void StopAudioWorker(const std::string& audioClipName);
  /// Finishes the workers of that name now; callbacks only when allowed.
  void KillWorker(const std::string& audioClipName, bool allowExecuteCallback);
  void KillWorker(const AudioWorkerPtr& worker, bool allowExecuteCallback);
  void CleanWorkers(bool allowExecuteCallback);
  /// Stops every worker's source (they end next frame, with callbacks).
  void Mute();
  /// Waits `delayTime` seconds on this object, then runs `action`.
  zs::RoutineHandle PlayDelay(float delayTime, zs::Action action);

  /// Gives the worker a new source (on this object) if it has none; appends it once.
  void RegisterAudioWorker(const AudioWorkerPtr& worker);
  void AddRemovalAudioWorker(AudioWorker* worker);
  /// Drops the finished workers, then updates the others from the last to the first.
  void UpdateAudioWorkers();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Finished(const AudioWorker* w) const;
};

/// Registers its clips with the service when first run.
class AudioClipGetter : public zs::Component {
 public:
  std::vector<zs::AudioClipPtr> p_AudioClipList;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AudioClipGetter>& f);
};
