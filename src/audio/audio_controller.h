// AudioController: a fixed set of named audio sources on one object (entry i: name i, source
// i; a name may repeat), with per-name play, stop, fade-out, mute and a few duplicate sources
// for overlapping copies. The storyboard sound players drive it.
//
// In content an entry's source is named by object path, which takes that object's first
// source: give each entry its own (child) object.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/source.h"
#include "platform/core/component.h"

class AudioController : public zs::Component {
 public:
  /// Factor on the volumes of the two-argument PlayAudioName and of duplicates.
  float p_MasterVolume = 1;
  /// Duplicate sources made at first run.
  int CountAudioSourceDupli = 2;
  /// Entry names (set in the scene).
  std::vector<std::string> m_audioNameList;
  /// Entry sources, each holding its clip (set in the scene).
  std::vector<zs::Ref<zs::AudioSource>> m_audioSourceList;
  /// Sources for overlapping copies, made at first run.
  std::vector<zs::Ref<zs::AudioSource>> m_audioSourceDupliList;
  /// Names whose play requests are refused.
  std::vector<std::string> m_blacklist;
  /// Each entry's volume at first run, by entry index.
  std::vector<float> m_soundVolumeCacher;

  /// Plays the first entry named `audioName` (a playing non-looping one restarts, a playing
  /// looping one is left running). Null when refused or not an entry; the entry's source
  /// otherwise, also when it is turned off and nothing started.
  zs::AudioSource* PlayAudioName(const std::string& audioName, bool doLoop);
  /// As above at `volume` (no master factor); with `ignorePlayingSound` a playing non-looping
  /// entry is not restarted and there is no result.
  zs::AudioSource* PlayAudioName(const std::string& audioName, bool doLoop, float volume, bool ignorePlayingSound);
  /// Plays a copy of every entry named `audioName` on an idle duplicate (never looping;
  /// `doLoop` is ignored). Copies with no idle duplicate are dropped.
  void PlayAudioNameDuplicated(const std::string& audioName, bool doLoop, float volume);
  void Stop(const std::string& audioName);
  void StopAll();
  /// Tweens the entries' volume to `value` over `speed` seconds, then loop off and stop.
  void DecreaseVolumnAndStop(const std::string& audioName, float value, float speed);
  /// Mute flag of every entry source (duplicates untouched).
  void Mute();
  void UnMute();
  /// Disables / enables the entries' source components; a disabled entry never starts.
  void TurnOff(const std::string& audioName);
  void TurnOn(const std::string& audioName);
  void TurnOffAll();
  void TurnOnAll();
  /// Every entry source's volume (the cached volumes stay).
  void SetVolume(float value);
  /// Every entry source: play-on-awake off, loop off, stopped.
  void Reset();
  void RegisterBlacklist(const std::string& name);
  void ClearBlacklist();
  void AddAudioInfo(zs::AudioSource* audioSource, const std::string& audioName);
  /// Removes the first occurrence of the name and of the source from their lists.
  void RemoveAudioInfo(zs::AudioSource* audioSource, const std::string& audioName);
  void Init() {}

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AudioController>& f);

 private:
  bool Refused(const std::string& name) const;
  /// Source of entry `i`, null when the lists disagree or it is gone.
  zs::AudioSource* EntrySource(size_t i) const;
  template <class F>
  void ForEntries(const std::string& name, F&& f) const {
    for (size_t i = 0; i < m_audioNameList.size(); ++i)
      if (m_audioNameList[i] == name)
        if (zs::AudioSource* s = EntrySource(i)) f(s);
  }
  template <class F>
  void ForAll(F&& f) const {
    for (size_t i = 0; i < m_audioSourceList.size(); ++i)
      if (zs::AudioSource* s = m_audioSourceList[i].get()) f(s);
  }
  zs::AudioSource* Play(const std::string& audioName, bool doLoop, float volume, bool explicitVolume,
                        bool ignorePlayingSound);
};
