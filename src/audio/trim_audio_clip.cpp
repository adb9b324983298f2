/*
 * Cuts the quiet ends off audio clips by copying the part between the first and last loud values
 * into a new clip. CTrimAudioClip does this for one clip and loops it on its source;
 * TrimAudioClipCtr collects its object's sources in Start, then swaps in trimmed copies by name
 * through the same static function.
 */
#include "audio/trim_audio_clip.h"

#include <vector>

#include "platform/content/fields.h"
#include "platform/core/game_object.h"

using namespace zs;

ZS_COMPONENT(CTrimAudioClip)
ZS_COMPONENT(TrimAudioClipCtr)

AudioClipPtr CTrimAudioClip::TrimAudioClip(const AudioClipPtr& audioClip, float trimValue) {
  if (!audioClip) return nullptr;
  const int channels = audioClip->channels();
  // Samples are interleaved, so the buffer holds frames times channels values.
  const size_t total = size_t(audioClip->samples()) * size_t(channels);
  if (total == 0) return audioClip;
  std::vector<float> samples(total);
  if (!audioClip->GetData(samples, 0)) return audioClip;

  size_t first = total, last = total;
  for (size_t i = 0; i < total; ++i)
    if (samples[i] > trimValue) {
      first = i;
      break;
    }
  // Testing before the decrement lets the unsigned index reach 0 without wrapping round.
  for (size_t i = total; i-- > 0;)
    if (samples[i] > trimValue) {
      last = i;
      break;
    }
  if (first == total) return audioClip;  // nothing above the threshold: keep the clip as it is

  // Whole frames only. In stereo with first 5 and last 12, 7 / 2 gives 3 frames; the start moves
  // back to 4 and values 4 to 9 are copied, which stays inside the buffer.
  const int frames = int((last - first) / size_t(channels));
  if (frames <= 0) return audioClip;  // a clip cannot be empty
  // The start is taken back to its frame's first channel: starting mid-frame would swap the
  // channels of every frame after it.
  const size_t start = first - first % size_t(channels);
  AudioClipPtr trimmed = AudioClip::Create(audioClip->name(), frames, channels, audioClip->frequency(), false);
  if (!trimmed) return audioClip;
  trimmed->SetData(std::span<const float>(samples.data() + start, size_t(frames) * size_t(channels)), 0);
  return trimmed;
}

void CTrimAudioClip::Start() {
  m_Source = GetComponent<AudioSource>();
  AudioSource* src = m_Source.get();
  if (!src || !m_AudioToTrim) return;
  src->clip(TrimAudioClip(m_AudioToTrim, m_TrimValue));
  // Set even when playback is left to a later caller.
  src->loop(true);
  if (m_RunOnStart) src->Play();
}

void CTrimAudioClip::Fields(FieldList<CTrimAudioClip>& f) {
  f.add("m_AudioToTrim", &CTrimAudioClip::m_AudioToTrim)
      .add("m_TrimValue", &CTrimAudioClip::m_TrimValue)
      .add("m_RunOnStart", &CTrimAudioClip::m_RunOnStart);
}

void TrimAudioClipCtr::Start() {
  m_ArrAudioSource.clear();
  for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) m_ArrAudioSource.push_back(s);
  TrimAudioClip();
}

void TrimAudioClipCtr::TrimAudioClip() {
  for (const std::string& name : m_ListNameAudioClipTrim) {
    for (const Ref<AudioSource>& ref : m_ArrAudioSource) {
      AudioSource* src = ref.get();
      if (!src || !src->clip() || src->clip()->name() != name) continue;
      // The copy keeps the clip's name, so a name listed twice trims the same source again.
      src->clip(CTrimAudioClip::TrimAudioClip(src->clip(), 0.05f));
      break;
    }
  }
}

void TrimAudioClipCtr::Fields(FieldList<TrimAudioClipCtr>& f) {
  f.add("m_ListNameAudioClipTrim", &TrimAudioClipCtr::m_ListNameAudioClipTrim);
}
