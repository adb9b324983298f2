// Clip trimming: a copy of a clip without the near-silence at its start and end, so a sound
// starts on its trigger and a wait of the clip's length matches what is heard.
//
//   CTrimAudioClip     plays one trimmed clip, looping, on its own source.
//   TrimAudioClipCtr   trims, by clip name, the clips of the audio sources on its object.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/core/component.h"

class CTrimAudioClip : public zs::Component {
 public:
  /// The clip to trim (set in the scene).
  zs::AudioClipPtr m_AudioToTrim;
  /// Threshold in sample units (0..1): values at or below it count as silence.
  float m_TrimValue = 0.05f;
  /// Start playing when first run.
  bool m_RunOnStart = true;
  /// The object's own source, taken when first run.
  zs::Ref<zs::AudioSource> m_Source;

  /// A new clip named like `audioClip` holding the values from the first one strictly above
  /// `trimValue` up to, not including, the last one above it (signed: negative peaks do not
  /// count). The input is left unchanged. Returned as is when nothing exceeds the threshold
  /// or less than one sample frame would remain; null for a null clip.
  static zs::AudioClipPtr TrimAudioClip(const zs::AudioClipPtr& audioClip, float trimValue);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CTrimAudioClip>& f);
};

class TrimAudioClipCtr : public zs::Component {
 public:
  /// Names of the clips to trim (set in the scene).
  std::vector<std::string> m_ListNameAudioClipTrim;
  /// Every audio source of the object, in component order, taken when first run.
  std::vector<zs::Ref<zs::AudioSource>> m_ArrAudioSource;

  /// For each listed name, in order: the first source whose clip bears it gets the trimmed
  /// copy (threshold 0.05). Names without a source are skipped.
  void TrimAudioClip();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<TrimAudioClipCtr>& f);
};
