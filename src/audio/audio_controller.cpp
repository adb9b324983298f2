/*
 * Plays sounds by name through two parallel lists, where the name at an index belongs to the
 * source at the same index. Start records the sources' volumes and adds a pool of spare sources,
 * so it must run before plays can rely on either. Both named play calls meet in one routine that
 * applies the blacklist, the loop flag and the volume. Duplicated plays borrow an idle spare
 * instead, so copies of one sound can overlap.
 */
#include "audio/audio_controller.h"

#include <algorithm>

#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

using namespace zs;

ZS_COMPONENT(AudioController)

void AudioController::Start() {
  m_soundVolumeCacher.clear();
  // An empty entry still records a 1, which keeps the later volumes at the same index as their
  // sources.
  for (const Ref<AudioSource>& s : m_audioSourceList) m_soundVolumeCacher.push_back(s ? s->volume() : 1.f);
  for (int i = 0; i < CountAudioSourceDupli; ++i) {
    AudioSource* d = gameObject()->AddComponent<AudioSource>();
    d->playOnAwake(false);
    m_audioSourceDupliList.push_back(d);
  }
}

bool AudioController::Refused(const std::string& name) const {
  return std::find(m_blacklist.begin(), m_blacklist.end(), name) != m_blacklist.end();
}

AudioSource* AudioController::EntrySource(size_t i) const {
  return i < m_audioSourceList.size() ? m_audioSourceList[i].get() : nullptr;
}

// Gives null when the name is refused or unknown, its source is empty, or it is already playing
// and the caller asked to ignore that. Without an explicit volume, the recorded one is scaled by
// the master: 0.8 recorded with a master of 0.5 plays at 0.4. An entry added after Start has no
// recorded volume and keeps the one its source has.
AudioSource* AudioController::Play(const std::string& audioName, bool doLoop, float volume, bool explicitVolume,
                                   bool ignorePlayingSound) {
  if (Refused(audioName)) return nullptr;
  auto it = std::find(m_audioNameList.begin(), m_audioNameList.end(), audioName);
  if (it == m_audioNameList.end()) return nullptr;
  const size_t index = size_t(it - m_audioNameList.begin());
  AudioSource* src = EntrySource(index);
  if (!src) return nullptr;
  src->loop(doLoop);
  if (!src->enabled()) return src;
  if (src->isPlaying()) {
    if (doLoop) return src;  // a running loop is left alone
    if (ignorePlayingSound) return nullptr;
    // A sound still running is cut off so that it starts over.
    src->Stop();
  }
  // The volume goes on before the start so the start is traced with it; same frame, same sound.
  if (explicitVolume)
    src->volume(volume);
  else if (index < m_soundVolumeCacher.size())
    src->volume(m_soundVolumeCacher[index] * p_MasterVolume);
  src->Play();
  return src;
}

AudioSource* AudioController::PlayAudioName(const std::string& audioName, bool doLoop) {
  return Play(audioName, doLoop, 1, false, false);
}

// The volume given here is used as it is, without the master volume.
AudioSource* AudioController::PlayAudioName(const std::string& audioName, bool doLoop, float volume,
                                            bool ignorePlayingSound) {
  return Play(audioName, doLoop, volume, true, ignorePlayingSound);
}

void AudioController::PlayAudioNameDuplicated(const std::string& audioName, bool /*doLoop*/, float volume) {
  if (Refused(audioName)) return;
  ForEntries(audioName, [&](AudioSource* entry) {
    for (const Ref<AudioSource>& ref : m_audioSourceDupliList) {
      AudioSource* d = ref.get();
      // Busy spares are passed over; when all are playing, the sound is dropped rather than
      // cutting another off.
      if (!d || d->isPlaying()) continue;
      d->clip(entry->clip());
      d->loop(false);
      d->volume(p_MasterVolume * volume);
      d->Play();
      return;
    }
  });
}

void AudioController::Stop(const std::string& audioName) {
  ForEntries(audioName, [](AudioSource* s) { s->Stop(); });
}

void AudioController::StopAll() {
  ForAll([](AudioSource* s) { s->Stop(); });
}

// Moves the volume to the target first and stops the source only when the tween completes. The
// volume stays at the target until something sets it again, as a plain play does for a recorded
// entry.
void AudioController::DecreaseVolumnAndStop(const std::string& audioName, float value, float speed) {
  ForEntries(audioName, [&](AudioSource* s) {
    Ref<AudioSource> ref = s;
    Tweens::TweenFloat(
        s, [ref] { return ref ? ref->volume() : 0.f; },
        [ref](float v) {
          if (ref) ref->volume(v);
        },
        value, speed)
        .OnComplete(Bind(s, [ref] {
          // The source may be destroyed while the tween runs, so the reference is checked before
          // use.
          if (!ref) return;
          ref->loop(false);
          ref->Stop();
        }));
  });
}

void AudioController::Mute() {
  ForAll([](AudioSource* s) { s->mute(true); });
}
void AudioController::UnMute() {
  ForAll([](AudioSource* s) { s->mute(false); });
}
// A play by name still finds a source switched off here, but hands it back without starting it.
void AudioController::TurnOff(const std::string& audioName) {
  ForEntries(audioName, [](AudioSource* s) { s->enabled(false); });
}
void AudioController::TurnOn(const std::string& audioName) {
  ForEntries(audioName, [](AudioSource* s) { s->enabled(true); });
}
void AudioController::TurnOffAll() {
  ForAll([](AudioSource* s) { s->enabled(false); });
}
void AudioController::TurnOnAll() {
  ForAll([](AudioSource* s) { s->enabled(true); });
}
// Leaves the recorded volumes alone, so the next plain play of a recorded entry replaces this
// value.
void AudioController::SetVolume(float value) {
  ForAll([value](AudioSource* s) { s->volume(value); });
}

// Volume, mute and the enabled state stay as they were.
void AudioController::Reset() {
  ForAll([](AudioSource* s) {
    s->playOnAwake(false);
    s->loop(false);
    s->Stop();
  });
}

void AudioController::RegisterBlacklist(const std::string& name) {
  // Blocks new plays only; a sound already running goes on.
  if (!Refused(name)) m_blacklist.push_back(name);
}

void AudioController::ClearBlacklist() { m_blacklist.clear(); }

void AudioController::AddAudioInfo(AudioSource* audioSource, const std::string& audioName) {
  // Both lists grow together, which keeps the new name and its source at one index.
  m_audioSourceList.push_back(audioSource);
  m_audioNameList.push_back(audioName);
}

void AudioController::RemoveAudioInfo(AudioSource* audioSource, const std::string& audioName) {
  auto n = std::find(m_audioNameList.begin(), m_audioNameList.end(), audioName);
  if (n != m_audioNameList.end()) m_audioNameList.erase(n);
  auto s = std::find_if(m_audioSourceList.begin(), m_audioSourceList.end(),
                        [audioSource](const Ref<AudioSource>& r) { return r.get() == audioSource; });
  if (s != m_audioSourceList.end()) m_audioSourceList.erase(s);
}

// The recorded volumes and the spares are absent here, since Start builds them at run time.
void AudioController::Fields(FieldList<AudioController>& f) {
  f.add("p_MasterVolume", &AudioController::p_MasterVolume)
      .add("CountAudioSourceDupli", &AudioController::CountAudioSourceDupli)
      .add("m_audioNameList", &AudioController::m_audioNameList)
      .add("m_audioSourceList", &AudioController::m_audioSourceList)
      .add("m_blacklist", &AudioController::m_blacklist);
}
