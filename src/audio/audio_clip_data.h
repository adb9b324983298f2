// AudioClipData: the scene's list of sound clips. The sound banks find their clips here by
// name; at first run the clips it names are trimmed of their leading and trailing silence.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/core/component.h"

class AudioClipData : public zs::Component {
 public:
  /// The first instance created (a later one stays, but is not the instance).
  static inline zs::Ref<AudioClipData> m_Instance;
  static AudioClipData* ST_Instance() { return m_Instance.get(); }

  /// Every clip the scene's banks may play (set in the scene).
  std::vector<zs::AudioClipPtr> m_ListAudioClip;
  /// Names of clips of that list to trim at first run (set in the scene).
  std::vector<std::string> m_ListNameAudioClipTrim;

  const std::vector<zs::AudioClipPtr>& p_ListAudioClip() const { return m_ListAudioClip; }
  void p_ListAudioClip(std::vector<zs::AudioClipPtr> list) { m_ListAudioClip = std::move(list); }

  /// The first non-empty clip of the list named `_Name`; null when none.
  zs::AudioClipPtr GetAudioClip(const std::string& _Name) const;
  /// Replaces, in place, the first clip of each listed name by its trimmed copy (threshold 0.05).
  void TrimAudioClip();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AudioClipData>& f);
};
