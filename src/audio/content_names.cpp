// What the audio components' content fields mean, and where the sound banks find the clips they
// play by name: the persistent bank and the scene banks in the scene's AudioClipData list, the
// sound service in the lists AudioClipGetter registers.
#include "platform/content/contract.h"

using zs::contract::Asset;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  n.Assets("AudioClipData", "m_ListAudioClip", Asset::Clip);
  n.Assets("AudioClipGetter", "p_AudioClipList", Asset::Clip);
  n.Assets("AudioMNFruit", "m_ListMusicBG", Asset::Clip);
  n.Assets("CTrimAudioClip", "m_AudioToTrim", Asset::Clip);
  n.ClipNames("AudioClipData", "m_ListNameAudioClipTrim", "m_ListAudioClip");

  n.Clips("AudioMN", "AudioClipData", "m_ListAudioClip");
  n.Clips("AudioMNFruit", "AudioClipData", "m_ListAudioClip");
  n.Clips("AudioManager", "AudioClipGetter", "p_AudioClipList");

  // The persistent bank settles on the scene object of the sound service, so both outlive the
  // first scene together.
  n.Object("scenes/Zestrels_Intro", "AudioManager", "AudioMN::Instance", "AudioManager|AudioMN");
});
