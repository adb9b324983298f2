/*
 * Plays sounds on the cue of skeleton animation events. InitPlayer, run from each player's Start,
 * leads to SetupEvent at once, after a delay, or not until someone calls it, and SetupEvent
 * attaches listeners to the animation state. An event then goes through ProcessEventSpine, which
 * splits its name, to the player's PlayAudio and on to the controller or the bank. The constraint
 * map is shared: PlaySoundConstrained asks it, Bookkeep counts in it, Update runs its callbacks,
 * and the start of a different animation refills it.
 */
#include "audio/stb_sound_player.h"

#include <algorithm>
#include <cctype>

#include "audio/audio_mn.h"
#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"

using namespace zs;

ZS_COMPONENT(StbSoundPlayer)
ZS_COMPONENT(StbSoundPlayerAlphabet)
ZS_COMPONENT(StbSoundPlayerFruits)

namespace {
float EventVolume(float v) { return v == 0 ? 1.f : v; }
// A missing skeleton does not count as frozen, so a player with only one of its two skeletons
// still sounds.
bool Frozen(const SkeletonPlayer* p) { return p && p->timeScale == 0; }
}  // namespace

// ---- shared ----

void StbSoundPlayerBase::Awake() {
  // References set beforehand win; the object's own components only fill the gaps.
  if (!p_skeAnim) p_skeAnim = GetComponent<SkeletonAnimation>();
  if (!p_audioController) p_audioController = GetComponent<AudioController>();
}

void StbSoundPlayerBase::InitPlayer() {
  // With the name empty, the first named animation heard counts as new and refills the
  // constraints.
  m_LastAnimName.clear();
  // With auto set-up off and no delay, nothing here starts the listening; SetupEvent must then be
  // called from outside.
  if (p_delayTimeSetup > 0 && !p_autoSetup)
    StartCoroutine(GameUtils::DelayCallBack(p_delayTimeSetup, Bind(this, [this] { SetupEvent(); })));
  if (p_unmuteAffter > 0)
    StartCoroutine(GameUtils::DelayCallBack(p_unmuteAffter, Bind(this, [this] {
                                              if (AudioController* c = p_audioController.get()) c->UnMute();
                                              if (!p_reset) return;
                                              SkeletonPlayer* p = p_skeAnim.get();
                                              // The second skeleton is restarted only when there
                                              // is no main one.
                                              if (!p) p = ExtraPlayer();
                                              if (!p || !p->state()) return;
                                              // Setting the same animation again plays track 0
                                              // from its beginning, so its events fire anew with
                                              // the controller unmuted.
                                              if (TrackEntryPtr cur = p->state()->GetCurrent(0))
                                                p->state()->SetAnimation(0, cur->animationName(), p_loop);
                                            })));
  if (p_autoSetup) SetupEvent();
  if (p_turnOffSound)
    if (AudioController* c = p_audioController.get()) c->Mute();
}

void StbSoundPlayerBase::SetupEvent() {
  // A delayed set-up and a direct call may both arrive; the second must not subscribe again.
  if (m_Listening) return;
  m_Listening = true;
  Listen();
  // A skeleton rebuilt after set-up (asset set late) gets a new state to listen to.
  auto follow = [this](SkeletonPlayer* p, Listened& listened) {
    // Listen visits both skeletons whichever was rebuilt; its serial test keeps the unchanged one
    // from getting a second listener.
    if (p) listened.rebuiltId = p->stateRebuilt.Add(Bind<SkeletonPlayer&>(this, [this](SkeletonPlayer&) { Listen(); }));
  };
  follow(p_skeAnim.get(), m_Listened);
  follow(ExtraPlayer(), m_ListenedExtra);
  // Comes last because the alphabet player unfreezes its skeleton here, and the listeners must be
  // in place before time runs.
  OnSetup();
}

void StbSoundPlayerBase::Listen() {
  // By serial, not address: a state rebuilt where a freed one lived would look already heard.
  auto attach = [this](SkeletonPlayer* p, Listened& listened) {
    if (!p) return;
    // The state is asked for only after initialization, since a skeleton not yet built may have
    // none to attach to.
    p->Initialize();
    AnimationState* st = p->state();
    if (!st || st->serial() == listened.serial) return;
    listened.serial = st->serial();
    AnimationListeners l;
    l.event = Bind<TrackEntry&, const Event&>(
        this, [this](TrackEntry&, const Event& e) { ProcessEventSpine(e.name(), e.volume); });
    l.start = Bind<TrackEntry&>(this, [this](TrackEntry& e) { OnAnimationStart(e.animationName()); });
    listened.id = st->AddListener(std::move(l));
  };
  attach(p_skeAnim.get(), m_Listened);
  attach(ExtraPlayer(), m_ListenedExtra);
}

void StbSoundPlayerBase::OnDestroy() {
  // Leave only the states joined: one rebuilt since may have given the same id to another.
  auto leave = [](SkeletonPlayer* p, Listened& listened) {
    if (p && p->state() && p->state()->serial() == listened.serial) p->state()->RemoveListener(listened.id);
    // This subscription belongs to the player, not to its state, so it is dropped even when the
    // serials differ.
    if (p && listened.rebuiltId) p->stateRebuilt.Remove(listened.rebuiltId);
    listened = {};
  };
  leave(p_skeAnim.get(), m_Listened);
  leave(ExtraPlayer(), m_ListenedExtra);
}

void StbSoundPlayerBase::OnAnimationStart(const std::string& name) {
  // Restarting the same animation keeps the used-up allowance. Both skeletons share this one name,
  // so a different animation on either refills every constraint.
  if (name == m_LastAnimName) return;
  m_LastAnimName = name;
  ResetAudioConstraint();
}

// Watches the constrained sounds frame by frame. With an allowance of 0, the first frame after the
// sound stops takes it to -1, and the next frame runs the callback.
void StbSoundPlayerBase::Update() {
  for (auto& [name, c] : m_AudioConstraintDic) {
    AudioSource* src = c.m_AudioSource.get();
    // Not played since registration or the last reset, or its source is gone: the allowance stays
    // untouched.
    if (!src) continue;
    if (!src->isPlaying() && c.m_CurLoopCount >= 0) {
      --c.m_CurLoopCount;
    } else if (c.m_Callback && c.m_CurLoopCount < 0) {
      // The callback is taken out of its slot before it runs, so later frames find the slot empty
      // and it runs only once.
      Action cb = std::move(c.m_Callback);
      c.m_Callback.reset();
      cb();
    }
  }
}

void StbSoundPlayerBase::SplitEventName(const std::string& name, std::string& sound, std::string& suffix,
                                        bool& hasSuffix) {
  // Only the first underscore splits: "Bell_loop" gives "Bell" and "LOOP", but "Big_Bell_LOOP"
  // gives "Big" and "BELL_LOOP", which is no known suffix. "Bell_" has a suffix, though an empty
  // one.
  size_t us = name.find('_');
  hasSuffix = us != std::string::npos;
  sound = hasSuffix ? name.substr(0, us) : name;
  suffix = hasSuffix ? name.substr(us + 1) : std::string();
  // The unsigned char parameter matters: toupper is undefined for negative values, which plain
  // char can hold for non-ASCII bytes.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
}

void StbSoundPlayerBase::StopAudio(const std::string& soundName) {
  if (AudioController* c = p_audioController.get()) c->DecreaseVolumnAndStop(soundName, 0, 0.5f);
}

void StbSoundPlayerBase::RegisterAudioConstraint(const std::string& audioName, int loopCount, Action callback) {
  // The first registration of a name stands, and a later count or callback is ignored. Call
  // RemoveAudioConstraint first to replace it.
  if (m_AudioConstraintDic.count(audioName)) return;
  AudioConstraint c;
  c.m_AudioName = audioName;
  c.m_DefaultLoopCount = loopCount;
  c.m_CurLoopCount = loopCount;
  c.m_Callback = std::move(callback);
  m_AudioConstraintDic.emplace(audioName, std::move(c));
}

// Lifts the limit for this name and drops a callback that has not run yet.
void StbSoundPlayerBase::RemoveAudioConstraint(const std::string& audioName) { m_AudioConstraintDic.erase(audioName); }

// Callbacks still waiting survive the reset; one that has already run does not come back.
void StbSoundPlayerBase::ResetAudioConstraint() {
  for (auto& [name, c] : m_AudioConstraintDic) c.ResetData();
}

bool StbSoundPlayerBase::IsAbleToPlay(const std::string& audioName) const {
  auto it = m_AudioConstraintDic.find(audioName);
  return it == m_AudioConstraintDic.end() || it->second.m_CurLoopCount >= 0;
}

void StbSoundPlayerBase::Bookkeep(const std::string& soundName, AudioSource* src) {
  auto it = m_AudioConstraintDic.find(soundName);
  if (it == m_AudioConstraintDic.end()) return;
  // The first play is free because no source is recorded yet; each later one takes 1 off. If a
  // play returned no source, the next counts as a first play again.
  if (it->second.m_AudioSource) --it->second.m_CurLoopCount;
  it->second.m_AudioSource = src;
}

void StbSoundPlayerBase::PlaySoundConstrained(const std::string& soundName, bool loop) {
  // An allowance of 0 still passes. Starting from 1 with the sound kept running, three plays leave
  // 1, 0 and -1, and the fourth is refused.
  if (!IsAbleToPlay(soundName)) return;
  AudioController* c = p_audioController.get();
  if (!c) return;
  Bookkeep(soundName, c->PlayAudioName(soundName, loop));
}

// ---- StbSoundPlayer ----

void StbSoundPlayer::Awake() {
  StbSoundPlayerBase::Awake();
  if (!p_skeGraphicMulti) p_skeGraphicMulti = GetComponent<SkeletonGraphic>();
}

std::string StbSoundPlayer::TrimEventName(const std::string& name) {
  static const std::string kTag = "AUDIO_";
  std::string out = name;
  // Must happen before the suffix split, or "AUDIO_Bell_LOOP" would yield the sound "AUDIO". The
  // search restarts from the front after each removal, so a tag formed by joining the remains goes
  // too.
  for (size_t at; (at = out.find(kTag)) != std::string::npos;) out.erase(at, kTag.size());
  return out;
}

void StbSoundPlayer::ProcessEventSpine(const std::string& name, float volume) {
  // Either skeleton standing still silences the events of both. Stop events are dropped here as
  // well.
  if (Frozen(p_skeAnim.get()) || Frozen(p_skeGraphicMulti.get()) || !m_IsActive) return;
  PlayBySuffix(TrimEventName(name), EventVolume(volume),
               [this](const std::string& s, bool loop, float v, bool dupli) { PlayAudio(s, loop, v, dupli); });
}

void StbSoundPlayer::PlayAudio(const std::string& soundName, bool _Loop, float _Volume, bool _IsDupli) {
  AudioController* c = p_audioController.get();
  if (!c) return;
  // Overlapping copies stay out of the bookkeeping, as a constraint follows a single source.
  if (_IsDupli) {
    c->PlayAudioNameDuplicated(soundName, _Loop, _Volume);
    return;
  }
  // Event plays are counted against the constraint but not refused by it; only PlaySound asks
  // first.
  Bookkeep(soundName, c->PlayAudioName(soundName, _Loop, _Volume, p_ignorePlayingSound));
}

void StbSoundPlayer::Fields(FieldList<StbSoundPlayer>& f) {
  BaseFields(f);
  f.add("p_skeGraphicMulti", &StbSoundPlayer::p_skeGraphicMulti)
      .add("p_ignorePlayingSound", &StbSoundPlayer::p_ignorePlayingSound);
}

// ---- StbSoundPlayerAlphabet ----

void StbSoundPlayerAlphabet::Awake() {
  // Must be read before the base Awake, which may fill the reference in.
  const bool given = bool(p_skeAnim);
  StbSoundPlayerBase::Awake();
  // Frozen until it listens, so no event passes unheard.
  if (!given && p_skeAnim) {
    p_skeAnim->timeScale = 0;
    // Remembered so that OnSetup restarts only a skeleton frozen here; one given beforehand keeps
    // its own time scale. Until SetupEvent runs, the animation stands still.
    m_FrozeSkeleton = true;
  }
}

void StbSoundPlayerAlphabet::OnSetup() {
  if (m_FrozeSkeleton && p_skeAnim) p_skeAnim->timeScale = 1;
  m_FrozeSkeleton = false;
}

void StbSoundPlayerAlphabet::ProcessEventSpine(const std::string& name, float volume) {
  // Set before the checks, so even an event that stays silent marks the player as set up.
  m_isSetup = true;
  if (Frozen(p_skeAnim.get()) || !p_IsAutoPlay) return;
  PlayBySuffix(name, EventVolume(volume),
               [this](const std::string& s, bool loop, float v, bool dupli) { PlayAudio(s, loop, v, dupli); });
}

void StbSoundPlayerAlphabet::PlayAudio(const std::string& soundName, bool _Loop, float _Volume, bool _IsDupli) {
  AudioController* c = p_audioController.get();
  if (!c) return;
  // Not reached by stop events, nor by PlaySound, which goes straight to the controller.
  OnPlaySound();
  if (_IsDupli)
    c->PlayAudioNameDuplicated(soundName, _Loop, _Volume);
  else
    c->PlayAudioName(soundName, _Loop, _Volume, p_ignorePlayingSound);
}

void StbSoundPlayerAlphabet::Fields(FieldList<StbSoundPlayerAlphabet>& f) {
  BaseFields(f);
  f.add("p_IsAutoPlay", &StbSoundPlayerAlphabet::p_IsAutoPlay)
      .add("p_ignorePlayingSound", &StbSoundPlayerAlphabet::p_ignorePlayingSound)
      .add("showDebug", &StbSoundPlayerAlphabet::showDebug);
}

// ---- StbSoundPlayerFruits ----

bool StbSoundPlayerFruits::CheckPlayAudioCtr2(const std::string& Name) const {
  // Compared exactly and without the suffix: the list must hold "Bell", not "Bell_LOOP".
  return std::find(m_ListNamePlayAudioCtr2.begin(), m_ListNamePlayAudioCtr2.end(), Name) !=
         m_ListNamePlayAudioCtr2.end();
}

void StbSoundPlayerFruits::ProcessEventSpine(const std::string& name, float volume) {
  m_isSetup = true;
  if (Frozen(p_skeAnim.get()) || !p_IsAutoPlay) return;
  const float vol = EventVolume(volume);
  std::string sound, suffix;
  bool hasSuffix = false;
  SplitEventName(name, sound, suffix, hasSuffix);
  PlayAudio(sound, hasSuffix, vol);  // any suffix means a loop here
}

void StbSoundPlayerFruits::PlayAudio(const std::string& soundName, bool _Loop, float _Volume) {
  // Runs even when neither a controller nor a bank is there to play the sound.
  OnPlaySound();
  if (CheckPlayAudioCtr2(soundName)) {
    // A listed name never falls back to the controller: without a bank it is silent.
    if (AudioMN* bank = AudioMN::Instance()) bank->PlayAudioSetting(soundName, _Loop, _Volume, 0, nullptr);
    return;
  }
  if (AudioController* c = p_audioController.get()) c->PlayAudioName(soundName, _Loop, _Volume, false);
}

void StbSoundPlayerFruits::Fields(FieldList<StbSoundPlayerFruits>& f) {
  BaseFields(f);
  f.add("p_IsAutoPlay", &StbSoundPlayerFruits::p_IsAutoPlay)
      .add("showDebug", &StbSoundPlayerFruits::showDebug)
      .add("m_ListNamePlayAudioCtr2", &StbSoundPlayerFruits::m_ListNamePlayAudioCtr2)
      .add("m_IsPlayAudioCtr1", &StbSoundPlayerFruits::m_IsPlayAudioCtr1);
}
