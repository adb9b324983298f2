/*
 * Plays clips by name on sources added to the bank's own object and ends pooled sounds by timed
 * routines instead of polling. PlayAudioSetting takes an idle pool source, stamps it with a new
 * play id and starts a routine that carries the index and id; when the routine wakes, it compares
 * them with the pool to see whether the source still serves its request. m_ListAudioSourceST and
 * m_PlayIds are parallel and must change together. Init has to run before any name resolves. The
 * two derived banks add their instance handling, the music set-up and their own rules for when an
 * end counts.
 */
#include "audio/audio_mn.h"

#include "audio/audio_clip_data.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/game_object.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;

ZS_COMPONENT(AudioMNFruit)
ZS_COMPONENT(AudioMN)

namespace {
constexpr int kPoolSize = 5;

// A wait of `seconds` of game time; 0 ends with the frame rather than at once, so the
// caller's step completes first.
struct ClipWait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    // Negative times take the end-of-frame path as well.
    if (seconds > 0)
      WaitForSeconds{seconds}.await_suspend(h);
    else
      EndOfFrame{}.await_suspend(h);
  }
  void await_resume() const noexcept {}
};
}  // namespace

// ---- shared bank ----

AudioSource* AudioBank::NewSource() {
  AudioSource* s = gameObject()->AddComponent<AudioSource>();
  s->playOnAwake(false);
  return s;
}

// Can be repeated: releasing the old pool first keeps it at five sources instead of growing to
// ten. The music source must exist before InitMusic, which sets its volume and loop.
void AudioBank::Init() {
  // Taken back after FreeMemory: the one-shot and music sources were kept, the pool was not.
  if (!m_AudioSource) m_AudioSource = NewSource();
  if (!m_AudioSourceBG) m_AudioSourceBG = NewSource();
  ReleasePool();
  SetUpAudioSetting(kPoolSize);
  // Replaces any earlier map with an empty one, so cached clips are looked up again. Until the
  // first time here, FindClip answers null.
  m_AudioClipDic.emplace();
  InitMusic();
}

void AudioBank::ReleasePool() {
  // Stopped before they go, so a loop ends (and says so) rather than playing on unreachable.
  for (const Ref<AudioSource>& ref : m_ListAudioSourceST)
    if (AudioSource* src = ref.get()) {
      src->Stop();
      Destroy(src);
    }
  m_ListAudioSourceST.clear();
  // Pending waits now match nothing. m_NextPlayId is deliberately not reset: if play 3 was waiting
  // on source 0, the next request gets id 4, so the old wait cannot take it for its own.
  m_PlayIds.clear();
}

void AudioBank::SetUpAudioSetting(int count) {
  for (int i = 0; i < count; ++i) {
    m_ListAudioSourceST.push_back(NewSource());
    // 0 means no request yet, as the first id given out is 1.
    m_PlayIds.push_back(0);
  }
}

AudioClipPtr AudioBank::FindClip(const std::string& name) {
  if (!m_AudioClipDic) return nullptr;
  auto it = m_AudioClipDic->find(name);
  if (it != m_AudioClipDic->end() && it->second) return it->second;
  AudioClipData* data = AudioClipData::ST_Instance();
  AudioClipPtr clip = data ? data->GetAudioClip(name) : nullptr;
  // Only hits are kept, so a name that was not found is asked for again next time.
  if (clip) (*m_AudioClipDic)[name] = clip;
  return clip;
}

void AudioBank::AddAudioClip(const std::string& _Name) {
  if (!m_AudioClipDic) return;
  AudioClipData* data = AudioClipData::ST_Instance();
  AudioClipPtr clip = data ? data->GetAudioClip(_Name) : nullptr;
  // Stored under the clip's own name, and an entry already there stays; FindClip stores under the
  // name asked for.
  if (clip) m_AudioClipDic->emplace(clip->name(), clip);
}

void AudioBank::PlayAudio(const std::string& _Name) {
  AudioClipPtr clip = FindClip(_Name);
  AudioSource* src = m_AudioSource.get();
  if (clip && src) src->PlayOneShot(clip);
}

void AudioBank::PlayAudioSetting(const std::string& _Name, bool _IsLoop, float _Volume, int _CountLoop,
                                 Action _Callback) {
  AudioClipPtr clip = FindClip(_Name);
  if (!clip) return;
  // The list size stands for "none found".
  size_t index = m_ListAudioSourceST.size();
  for (size_t i = 0; i < m_ListAudioSourceST.size(); ++i) {
    AudioSource* s = m_ListAudioSourceST[i].get();
    if (s && !s->isPlaying()) {
      index = i;
      break;
    }
  }
  if (index == m_ListAudioSourceST.size()) return;  // all five busy
  AudioSource* src = m_ListAudioSourceST[index].get();
  src->volume(_Volume);
  src->loop(_IsLoop);
  src->clip(clip);
  src->timeSamples(0);  // a paused source would otherwise go on where it was
  src->Play();
  const uint64_t id = ++m_NextPlayId;
  if (index >= m_PlayIds.size()) m_PlayIds.resize(index + 1, 0);
  // Must be stored before the calls below: AddActionPlayEnd reads the id back from here, and both
  // routines compare against it later.
  m_PlayIds[index] = id;

  // Repeats win over _IsLoop. A loop without repeats, or a negative count, starts no wait, so its
  // callback is dropped.
  if (_CountLoop > 0) {
    StartCoroutine(RepeatAfter(clip, index, id, _CountLoop, _Name, std::move(_Callback)));
  } else if (_CountLoop == 0 && !_IsLoop) {
    AddActionPlayEnd(index, _Name, clip->length(), std::move(_Callback));
  }
}

RoutineHandle AudioBank::AddActionPlayEnd(size_t index, const std::string& _Name, float _Timer, Action _Callback) {
  if (index >= m_ListAudioSourceST.size() || index >= m_PlayIds.size()) return {};
  // An empty handle means no wait was started, and the callback goes unused.
  if (!StartsEndWait(m_ListAudioSourceST[index].get())) return {};
  // Tied to the request playing there now: a later request on that source is never ended by it.
  return StartCoroutine(EndAfter(_Timer, index, m_PlayIds[index], _Name, std::move(_Callback)));
}

// The bounds come first because the pool may have been released since the index was taken. The
// last test fails when the source itself is gone.
bool AudioBank::SameRequest(size_t index, uint64_t playId) const {
  return index < m_ListAudioSourceST.size() && index < m_PlayIds.size() && m_PlayIds[index] == playId &&
         m_ListAudioSourceST[index];
}

void AudioBank::End(size_t index, uint64_t playId, const std::string& name, const Action& callback) {
  if (!EndApplies(index, playId, name)) return;
  // Checked again because AudioMNFruit accepts every end, even one whose source is gone or reused.
  // Emptying the clip before the callback lets the callback play on this source without losing its
  // new clip.
  if (SameRequest(index, playId)) m_ListAudioSourceST[index]->clip(nullptr);
  callback();
}

// Name and callback are taken by value: they must live in the routine's frame, since the caller's
// own are gone when the wait ends.
Routine AudioBank::EndAfter(float seconds, size_t index, uint64_t playId, std::string name, Action callback) {
  co_await ClipWait{seconds};
  End(index, playId, name, callback);
}

Routine AudioBank::RepeatAfter(AudioClipPtr clip, size_t index, uint64_t playId, int count, std::string name,
                               Action callback) {
  for (int i = 0; i < count; ++i) {
    // With a clip of 3 seconds and a count of 2, the sound starts at 0 in PlayAudioSetting, again
    // at 3 and 6 here, and End follows at 9.
    co_await ClipWait{clip->length()};
    // Stopped, or handed to another request: the repeats end with it.
    if (!SameRequest(index, playId) || m_ListAudioSourceST[index]->clip() != clip) co_return;
    m_ListAudioSourceST[index]->Play();  // restarts from the beginning
  }
  co_await ClipWait{clip->length()};
  End(index, playId, name, callback);
}

void AudioBank::StopAudioST(const std::string& _Name) {
  for (const Ref<AudioSource>& ref : m_ListAudioSourceST) {
    AudioSource* s = ref.get();
    if (!s || !s->clip() || s->clip()->name() != _Name) continue;
    s->Stop();
    // The empty clip is the sign of a stop, as the play id stays. RepeatAfter gives up on it
    // before its next repeat and AudioMN drops the callback; in AudioMNFruit a plain end wait
    // still calls back on time.
    s->clip(nullptr);
    return;
  }
}

void AudioBank::StopAllAudioST() {
  for (const Ref<AudioSource>& ref : m_ListAudioSourceST) {
    AudioSource* s = ref.get();
    // Unlike StopAudioST this goes by playback, so a source that is not playing keeps its clip.
    if (!s || !s->isPlaying()) continue;
    s->Stop();
    s->clip(nullptr);
  }
}

void AudioBank::SetVolumeAudioST(const std::string& _Name, float _Value, float _Speed) {
  for (const Ref<AudioSource>& ref : m_ListAudioSourceST) {
    AudioSource* s = ref.get();
    if (!s || !s->clip() || s->clip()->name() != _Name) continue;
    // The functions hold the reference, not the raw pointer, so a source destroyed during the fade
    // reads as 0 and is no longer written.
    Tweens::TweenFloat(
        s, [ref] { return ref ? ref->volume() : 0.f; },
        [ref](float v) {
          if (ref) ref->volume(v);
        },
        _Value, _Speed);
    return;
  }
}

void AudioBank::PlayMusicBGRD() {
  m_ISPlayBG = true;
  const int n = int(m_ListNameMusicBG.size());
  if (n == 0) return;
  int index = Random::Range(0, n);
  // With one track there is nothing else to pick: it plays again.
  while (n > 1 && index == m_IndexMusicBGIsPlay) index = Random::Range(0, n);
  // Remembered even if the clip turns out to be missing, so the next call picks another track.
  m_IndexMusicBGIsPlay = index;
  auto it = m_AudioClipBGDic.find(m_ListNameMusicBG[size_t(index)]);
  AudioSource* src = m_AudioSourceBG.get();
  if (it == m_AudioClipBGDic.end() || !it->second || !src) return;
  src->clip(it->second);
  src->timeSamples(0);
  src->Play();
}

void AudioBank::StopMusicBG() {
  // m_IndexMusicBGIsPlay is kept, so music started again later avoids the track just stopped when
  // there are others.
  m_ISPlayBG = false;
  if (AudioSource* src = m_AudioSourceBG.get())
    if (src->isPlaying()) src->Stop();
}

RoutineHandle AudioBank::WaitCallAction(float _Timer, Action _Action) {
  // Time and action are parameters, not captures: parameters are moved into the routine's frame,
  // while captures would die with this local lambda on return.
  auto run = [](float t, Action a) -> Routine {
    co_await ClipWait{t};
    a();
  };
  return StartCoroutine(run(_Timer, std::move(_Action)));
}

// ---- AudioMNFruit ----

AudioMNFruit* AudioMNFruit::Instance() {
  if (AudioMNFruit* live = m_Instance.get()) return live;
  return GameObject::Create("AudioMNFruit")->AddComponent<AudioMNFruit>();
}

void AudioMNFruit::Awake() {
  // Init runs only for the bank that gets the claim, so a surplus one makes no sources.
  if (!ClaimSingleton(m_Instance, this, Lifetime::Scene)) return;
  Init();
}

void AudioMNFruit::OnDestroy() {
  if (m_Instance.get() == this) m_Instance.reset();
}

void AudioMNFruit::InitMusic() {
  m_ListNameMusicBG.clear();
  m_AudioClipBGDic.clear();
  for (const AudioClipPtr& c : m_ListMusicBG)
    if (c) m_ListNameMusicBG.push_back(c->name());
  // No track has this index, so the first pick may be any of them.
  m_IndexMusicBGIsPlay = -1;
  if (AudioSource* bg = m_AudioSourceBG.get()) {
    bg->volume(m_VolumeBG);
    bg->loop(true);
  }
  for (const AudioClipPtr& c : m_ListMusicBG)
    if (c) m_AudioClipBGDic.emplace(c->name(), c);
}

// The end of a play always calls back; SameRequest in End keeps a reused source playing.
bool AudioMNFruit::EndApplies(size_t, uint64_t, const std::string&) const { return true; }
bool AudioMNFruit::StartsEndWait(const AudioSource* src) const { return src && src->clip(); }

void AudioMNFruit::Fields(FieldList<AudioMNFruit>& f) {
  f.add("m_ListMusicBG", &AudioMNFruit::m_ListMusicBG).add("m_VolumeBG", &AudioMNFruit::m_VolumeBG);
}

// ---- AudioMN ----

AudioMN* AudioMN::Instance() {
  if (AudioMN* live = m_Instance.get()) return live;
  AudioMN* bank = nullptr;
  // AudioManager::Instance creates an object of the same name, so the bank may join one that
  // already carries other components.
  if (GameObject* go = Find("AudioManager")) {
    bank = go->GetComponent<AudioMN>();
    if (!bank) bank = go->AddComponent<AudioMN>();
  } else {
    bank = GameObject::Create("AudioManager")->AddComponent<AudioMN>();
  }
  if (bank && bank->IsAlive()) {
    // Needed for a bank found after FreeMemory, which cleared the reference but left the component
    // in place.
    m_Instance = bank;
    // An empty pool marks a bank that needs setting up; one with a pool keeps its cache and its
    // sounds.
    if (bank->m_ListAudioSourceST.empty()) bank->Init();  // taken back after FreeMemory
  }
  return m_Instance.get();
}

void AudioMN::Awake() {
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  Init();
}

void AudioMN::OnDestroy() {
  if (m_Instance.get() == this) m_Instance.reset();
}

void AudioMN::FreeMemory() {
  // The map is emptied, not removed, so names still resolve on a bank someone holds. All
  // references here must go before the unload below, or the clips would still count as used.
  if (m_AudioClipDic) m_AudioClipDic->clear();
  m_AudioClipBGDic.clear();
  if (AudioSource* s = m_AudioSource.get()) s->clip(nullptr);
  if (AudioSource* s = m_AudioSourceBG.get()) s->clip(nullptr);
  ReleasePool();
  if (m_Instance.get() == this) m_Instance.reset();
  Resources::UnloadUnusedAssets();  // the clips only the maps held, and the pool's, once it is gone
}

void AudioMN::RemoveData() {
  if (m_Instance.get() == this) m_Instance.reset();
  // Takes the whole object, including other components on it.
  Destroy(gameObject());
}

// A stopped source (clip emptied) or one given to another request is left alone.
bool AudioMN::EndApplies(size_t index, uint64_t playId, const std::string& name) const {
  // Comes first because it also checks the index used below.
  if (!SameRequest(index, playId)) return false;
  const AudioClipPtr& c = m_ListAudioSourceST[index]->clip();
  return c && c->name() == name;
}
// No clip test here: EndApplies makes it when the wait is over.
bool AudioMN::StartsEndWait(const AudioSource* src) const { return src != nullptr; }

void AudioMN::Fields(FieldList<AudioMN>& f) { f.add("m_VolumeBG", &AudioMN::m_VolumeBG); }
