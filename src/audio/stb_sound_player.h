// Sound players: a component beside a skeletal animation that plays the sound each animation
// event names, so sounds are timed by the artwork. Sounds are the named sources of an
// AudioController on the same object (or, for listed names, the persistent bank AudioMN).
//
// Event names: "Bell" plays Bell once; after the first underscore a suffix decides
// ("Bell_LOOP" looping, "Bell_CONT" an overlapping copy, "Bell_STOP" a 0.5 s fade-out, any
// other suffix once). StbSoundPlayerFruits plays any suffixed name looping. Only
// StbSoundPlayer drops "AUDIO_" from names and also hears an interface skeleton.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/audio_controller.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/skeleton/skeleton_animation.h"

/// Play limits of one sound name.
class SoundAudioConstraint {
 public:
  std::string m_AudioName;
  /// Plays allowed after the first.
  int m_DefaultLoopCount = 0;
  /// Plays still allowed; refused once below 0.
  int m_CurLoopCount = 0;
  /// The source that last played it.
  zs::Ref<zs::AudioSource> m_AudioSource;
  /// Runs once when the allowance is used up and the sound has stopped.
  zs::Action m_Callback;

  const std::string& AudioName() const { return m_AudioName; }
  int DefaultLoopCount() const { return m_DefaultLoopCount; }
  int CurLoopCount() const { return m_CurLoopCount; }
  zs::AudioSource* Audio_Source() const { return m_AudioSource.get(); }
  const zs::Action& Callback() const { return m_Callback; }
  /// Allowance back to the default; the source is forgotten.
  void ResetData() {
    m_CurLoopCount = m_DefaultLoopCount;
    m_AudioSource.reset();
  }
};

/// What the three players share. Not placed in scenes itself.
class StbSoundPlayerBase : public zs::Component {
 public:
  using AudioConstraint = SoundAudioConstraint;

  zs::Ref<zs::SkeletonAnimation> p_skeAnim;
  zs::Ref<AudioController> p_audioController;
  /// Listen to the animation's events as soon as the player runs.
  bool p_autoSetup = true;
  /// Without auto set-up and above 0: start listening after this many seconds.
  float p_delayTimeSetup = 0;
  /// Mute the controller when the player starts.
  bool p_turnOffSound = false;
  /// Above 0: unmute the controller after this many seconds.
  float p_unmuteAffter = 0;
  /// When unmuting, restart the current animation of track 0 (looping when p_loop).
  bool p_reset = false;
  bool p_loop = false;
  std::string m_LastAnimName;
  std::map<std::string, AudioConstraint> m_AudioConstraintDic;

  /// Starts listening to the events and animation starts (once per player).
  virtual void SetupEvent();
  /// Handles one event by name, at `volume` (0 means 1).
  virtual void ProcessEventSpine(const std::string& name, float volume) = 0;
  /// Fades the sound out over 0.5 s, then stops it.
  void StopAudio(const std::string& soundName);

  void RegisterAudioConstraint(const std::string& audioName, int loopCount, zs::Action callback);
  void RemoveAudioConstraint(const std::string& audioName);
  void ResetAudioConstraint();
  /// True without a constraint or while its allowance is 0 or more.
  bool IsAbleToPlay(const std::string& audioName) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Splits "Sound_SUFFIX" at the first underscore; the suffix comes back upper-cased and
  /// `hasSuffix` tells whether there was an underscore at all.
  static void SplitEventName(const std::string& name, std::string& sound, std::string& suffix, bool& hasSuffix);

 protected:
  /// The set-up steps of the first run.
  void InitPlayer();
  /// Plays through the controller if the constraint allows (two-argument PlayAudioName).
  void PlaySoundConstrained(const std::string& soundName, bool loop);
  /// Constraint bookkeeping after a play that returned `src`.
  void Bookkeep(const std::string& soundName, zs::AudioSource* src);
  virtual zs::SkeletonPlayer* ExtraPlayer() const { return nullptr; }
  /// Called once SetupEvent has run.
  virtual void OnSetup() {}
  /// The suffix rules of an event name: none plays once, "LOOP" loops, "CONT" plays a
  /// duplicate alongside, "STOP" fades out, anything else plays once. `play` is the player's
  /// own PlayAudio(sound, loop, volume, duplicate).
  template <class Play>
  void PlayBySuffix(const std::string& name, float volume, Play&& play) {
    std::string sound, suffix;
    bool hasSuffix = false;
    SplitEventName(name, sound, suffix, hasSuffix);
    if (hasSuffix && suffix == "STOP")
      StopAudio(sound);
    else
      play(sound, hasSuffix && suffix == "LOOP", volume, hasSuffix && suffix == "CONT");
  }
  template <class C>
  static void BaseFields(zs::FieldList<C>& f) {
    f.add("p_skeAnim", &StbSoundPlayerBase::p_skeAnim)
        .add("p_audioController", &StbSoundPlayerBase::p_audioController)
        .add("p_autoSetup", &StbSoundPlayerBase::p_autoSetup)
        .add("p_delayTimeSetup", &StbSoundPlayerBase::p_delayTimeSetup)
        .add("p_turnOffSound", &StbSoundPlayerBase::p_turnOffSound)
        .add("p_unmuteAffter", &StbSoundPlayerBase::p_unmuteAffter)
        .add("p_reset", &StbSoundPlayerBase::p_reset)
        .add("p_loop", &StbSoundPlayerBase::p_loop);
  }

 private:
  void Listen();
  void OnAnimationStart(const std::string& name);
  bool m_Listening = false;
  // The states listened to, by serial (0: none; see AnimationState::serial), and our ids there.
  struct Listened {
    uint64_t serial = 0;
    int id = 0;
    int rebuiltId = 0;  // subscription to the player's stateRebuilt; 0: none
  };
  Listened m_Listened, m_ListenedExtra;
};

class StbSoundPlayer : public StbSoundPlayerBase {
 public:
  /// A second, interface-drawn skeleton whose events are heard too.
  zs::Ref<zs::SkeletonGraphic> p_skeGraphicMulti;
  /// Do not restart a non-looping sound that still plays.
  bool p_ignorePlayingSound = false;

  bool IsActive() const { return m_IsActive; }
  void IsActive(bool on) { m_IsActive = on; }

  void ProcessEventSpine(const std::string& name, float volume) override;
  void PlayAudio(const std::string& soundName, bool _Loop, float _Volume, bool _IsDupli);
  void PlaySound(const std::string& soundName) { PlaySoundConstrained(soundName, false); }
  /// The name with every "AUDIO_" removed.
  static std::string TrimEventName(const std::string& name);

  void Awake() override;
  void Start() override { InitPlayer(); }
  static void Fields(zs::FieldList<StbSoundPlayer>& f);

 protected:
  zs::SkeletonPlayer* ExtraPlayer() const override { return p_skeGraphicMulti.get(); }

 private:
  bool m_IsActive = true;
};

class StbSoundPlayerAlphabet : public StbSoundPlayerBase {
 public:
  /// False: the player is silent.
  bool p_IsAutoPlay = true;
  bool p_ignorePlayingSound = false;
  /// Runs just before each sound (when there is a controller).
  zs::Action OnPlaySound;
  zs::Action OnComplete;
  bool showDebug = false;
  bool m_isSetup = false;
  bool IsSetuped() const { return m_isSetup; }

  void ProcessEventSpine(const std::string& name, float volume) override;
  void PlayAudio(const std::string& soundName, bool _Loop, float _Volume, bool _IsDupli);
  void PlaySound(const std::string& soundName, bool _Loop) { PlaySoundConstrained(soundName, _Loop); }
  void Init() { InitPlayer(); }

  void Awake() override;
  void Start() override { Init(); }
  static void Fields(zs::FieldList<StbSoundPlayerAlphabet>& f);

 protected:
  void OnSetup() override;

 private:
  bool m_FrozeSkeleton = false;  // found its skeleton itself and froze it until set-up
};

class StbSoundPlayerFruits : public StbSoundPlayerBase {
 public:
  bool p_IsAutoPlay = true;
  zs::Action OnPlaySound;
  zs::Action OnComplete;
  bool showDebug = false;
  bool m_isSetup = false;
  /// Sound names played on the persistent bank AudioMN instead of the controller.
  std::vector<std::string> m_ListNamePlayAudioCtr2;
  bool m_IsPlayAudioCtr1 = false;
  bool IsSetuped() const { return m_isSetup; }

  void ProcessEventSpine(const std::string& name, float volume) override;
  void PlayAudio(const std::string& soundName, bool _Loop, float _Volume);
  void PlaySound(const std::string& soundName, bool _Loop) { PlaySoundConstrained(soundName, _Loop); }
  bool CheckPlayAudioCtr2(const std::string& Name) const;
  void Init() { InitPlayer(); }

  void Start() override { Init(); }
  static void Fields(zs::FieldList<StbSoundPlayerFruits>& f);
};
