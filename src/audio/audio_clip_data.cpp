/*
 * Keeps the scene's clips for lookup by name and swaps the listed ones for trimmed copies once the
 * component starts.
 */
#include "audio/audio_clip_data.h"

#include "audio/trim_audio_clip.h"
#include "platform/content/fields.h"

using namespace zs;

ZS_COMPONENT(AudioClipData)

void AudioClipData::Awake() {
  // Registered before Start trims, so a lookup made in between gets the untrimmed clip.
  if (!m_Instance) m_Instance = this;
}

void AudioClipData::Start() { TrimAudioClip(); }

void AudioClipData::OnDestroy() {
  for (AudioClipPtr& c : m_ListAudioClip) c.reset();
  m_ListAudioClip.clear();
  // A later instance going away leaves the registered one in place.
  if (m_Instance.get() == this) m_Instance.reset();
}

AudioClipPtr AudioClipData::GetAudioClip(const std::string& _Name) const {
  for (const AudioClipPtr& c : m_ListAudioClip)
    if (c && c->name() == _Name) return c;
  return nullptr;
}

void AudioClipData::TrimAudioClip() {
  for (const std::string& name : m_ListNameAudioClipTrim) {
    for (AudioClipPtr& c : m_ListAudioClip) {
      // Empty slots are skipped, and a name without a clip changes nothing.
      if (!c || c->name() != name) continue;
      c = CTrimAudioClip::TrimAudioClip(c, 0.05f);
      break;
    }
  }
}

void AudioClipData::Fields(FieldList<AudioClipData>& f) {
  f.add("m_ListAudioClip", &AudioClipData::m_ListAudioClip)
      .add("m_ListNameAudioClipTrim", &AudioClipData::m_ListNameAudioClipTrim);
}
