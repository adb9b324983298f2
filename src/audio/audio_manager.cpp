/*
 * Plays each requested sound on an audio source of its own and polls that source every frame to
 * notice its end. PlayNewSoundV1 looks the clip up, wraps the request in a worker, registers it
 * and starts it; UpdateAudioWorkers then drives the worker until its source falls silent. A worker
 * that ends destroys its source, puts itself on the removal list and only then runs its callback.
 * The worker list and the removal list are shared by all of this, and entries leave the worker
 * list in normal running only at the start of an update, so code reached from a callback can
 * append or kill without breaking a walk.
 */
#include "audio/audio_manager.h"

#include <algorithm>

#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"

using namespace zs;

ZS_COMPONENT(AudioManager)
ZS_COMPONENT(AudioClipGetter)

// ---- AudioWorker ----

AudioWorker::AudioWorker(AudioManager* audioManager, std::string audioClipName, float volume, bool isLoop,
                         bool doPlayOnAwake, Action callback)
    : m_AudioManager(audioManager),
      m_AudioClipName(std::move(audioClipName)),
      m_Volume(volume),
      m_IsLoop(isLoop),
      m_DoPlayOnAwake(doPlayOnAwake),
      m_CallBack(std::move(callback)) {}

bool AudioWorker::IsPlaying() const {
  AudioSource* s = m_AudioSource.get();
  return s && m_AudioClip && s->isPlaying();
}

// Reads the source rather than m_Finished, so after a Stop it turns true at once, before Update
// has run the callback.
bool AudioWorker::DidFinish() const { return !m_IsLoop && m_StartedPlaying && !IsPlaying(); }

float AudioWorker::Progress() const {
  AudioSource* s = m_AudioSource.get();
  // A clip without samples would divide by zero. Example: position 22050 in a clip of 88200
  // samples gives 0.25.
  if (!s || !m_AudioClip || m_AudioClip->samples() <= 0) return 0;
  return float(s->timeSamples()) / float(m_AudioClip->samples());
}

void AudioWorker::Play() {
  AudioSource* s = m_AudioSource.get();
  if (!s || !m_AudioClip) return;
  s->Play();
  // Set only once a source was really started; Update never ends a worker without this flag, so
  // one still waiting for its clip is not taken for finished.
  m_StartedPlaying = true;
}

void AudioWorker::Pause() {
  if (AudioSource* s = m_AudioSource.get()) s->Pause();
  m_IsPaused = true;
}

void AudioWorker::UnPause() {
  if (AudioSource* s = m_AudioSource.get()) s->UnPause();
  m_IsPaused = false;
}

// Silences the source and nothing more: the worker stays listed, and Update does the finishing and
// the callback when it finds a started, unpaused worker silent.
void AudioWorker::Stop() {
  if (AudioSource* s = m_AudioSource.get()) s->Stop();
}

void AudioWorker::Reset() {
  if (AudioSource* s = m_AudioSource.get()) s->timeSamples(0);
}

void AudioWorker::Finish() {
  if (m_Finished) return;
  // Set before anything else so that a repeated call neither destroys nor queues twice. The
  // callback is left to Kill and Update, which differ on whether it runs.
  m_Finished = true;
  if (AudioSource* s = m_AudioSource.get()) {
    s->Stop();
    Destroy(s);
  }
  if (AudioManager* m = m_AudioManager.get()) m->AddRemovalAudioWorker(this);
  m_AudioSource.reset();
}

void AudioWorker::RunCallback() {
  // Taken out first: a callback runs once, even if it kills or stops this worker again.
  Action cb = std::move(m_CallBack);
  // Moving out need not leave the member empty, so it is cleared explicitly before the call.
  m_CallBack.reset();
  cb();
}

void AudioWorker::Kill(bool doExecuteCallback) {
  // Read before Finish sets the flag; afterwards it would always be true and the callback would
  // never run.
  bool wasFinished = m_Finished;
  Finish();
  if (doExecuteCallback && !wasFinished)
    RunCallback();
  else
    m_CallBack.reset();
}

void AudioWorker::Update() {
  if (m_Finished) return;
  AudioSource* s = m_AudioSource.get();
  if (s && m_AudioClip) {
    // Written every frame, so a change to the worker's fields is heard on the next update, and a
    // value set directly on the source is overwritten.
    s->volume(m_Volume);
    s->loop(m_IsLoop);
    s->playOnAwake(m_DoPlayOnAwake);
  }
  // A paused source does not play, but a paused sound has not ended. A loop never stops by
  // itself, so a loop seen stopped was stopped (StopAudioWorker, Mute) and ends like any sound.
  if (!m_StartedPlaying || m_IsPaused || IsPlaying()) return;
  // Finishing comes first so that a callback which kills this sound by name finds it already
  // finished and changes nothing.
  Finish();
  RunCallback();
}

// ---- AudioManager ----

AudioManager* AudioManager::Instance() {
  if (AudioManager* live = m_Instance.get()) return live;
  GameObject* go = GameObject::Create("AudioManager");
  return go->AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  // A component that does not get the claim leaves before touching its lists.
  if (!ClaimSingleton(m_Instance, this, Lifetime::Scene)) return;
  m_AudioWorkerList.clear();
  m_RemovalAudioWorkerList.clear();
  m_AudioClipDic.clear();
}

void AudioManager::OnDestroy() {
  // Only the holder clears the reference; the end of a surplus component must not detach the live
  // service.
  if (m_Instance.get() == this) m_Instance.reset();
  m_AudioClipDic.clear();
  m_AudioWorkerList.clear();
  m_RemovalAudioWorkerList.clear();
}

void AudioManager::Update() { UpdateAudioWorkers(); }

AudioWorkerPtr AudioManager::PlayNewSoundV1(const std::string& audioClipName, float volume, bool isLoop,
                                            bool doPlayOnAwake, Action callback) {
  auto worker = std::make_shared<AudioWorker>(this, audioClipName, volume, isLoop, doPlayOnAwake, std::move(callback));
  auto it = m_AudioClipDic.find(audioClipName);
  if (it == m_AudioClipDic.end() || !it->second) return nullptr;
  // The clip must be in place before registration, which copies it to the new source, and before
  // Play, which does nothing without it.
  worker->m_AudioClip = it->second;
  RegisterAudioWorker(worker);
  worker->Play();
  return worker;
}

AudioClipPtr AudioManager::PlayNewSoundV2(const std::string& audioClipName, float volume, bool isLoop,
                                          bool doPlayOnAwake, Action callback) {
  AudioWorkerPtr w = PlayNewSoundV1(audioClipName, volume, isLoop, doPlayOnAwake, std::move(callback));
  return w ? w->m_AudioClip : nullptr;
}

AudioClipPtr AudioManager::PlayNewSound(AudioSource* _Audio, const std::string& audioClipName) {
  AudioClipPtr clip = GetAudioClip(audioClipName);
  // Checked before the source is touched, so an unknown name leaves its current clip and playback
  // as they were. With no worker made, the stop and kill methods do not reach this sound.
  if (!_Audio || !clip) return nullptr;
  _Audio->clip(clip);
  _Audio->Play();
  return clip;
}

void AudioManager::AddAudioClip(const AudioClipPtr& audioClip) {
  if (!audioClip) return;
  m_AudioClipDic.emplace(audioClip->name(), audioClip);  // the first clip of a name keeps it
}

void AudioManager::RemoveAudioClip(const AudioClipPtr& audioClip) {
  // Goes by name, not identity: another clip with the same name removes the registered one too.
  if (audioClip) m_AudioClipDic.erase(audioClip->name());
}

bool AudioManager::DoExist(const std::string& audioClipName) const { return m_AudioClipDic.count(audioClipName) > 0; }

AudioClipPtr AudioManager::GetAudioClip(const std::string& audioClipName) const {
  auto it = m_AudioClipDic.find(audioClipName);
  return it == m_AudioClipDic.end() ? nullptr : it->second;
}

bool AudioManager::Finished(const AudioWorker* w) const {
  return std::any_of(m_RemovalAudioWorkerList.begin(), m_RemovalAudioWorkerList.end(),
                     [w](const AudioWorkerPtr& r) { return r.get() == w; });
}

// Counts list entries, so a worker killed this frame is still included until the next update drops
// it.
int AudioManager::CountWorker(const std::string& audioClipName) const {
  return int(std::count_if(m_AudioWorkerList.begin(), m_AudioWorkerList.end(),
                           [&](const AudioWorkerPtr& w) { return w && w->m_AudioClipName == audioClipName; }));
}

AudioWorkerPtr AudioManager::FindWorker(const std::string& audioName) const {
  for (const AudioWorkerPtr& w : m_AudioWorkerList)
    if (w && w->m_AudioClipName == audioName) return w;
  return nullptr;
}

void AudioManager::StopAudioWorker(const std::string& audioClipName) {
  for (const AudioWorkerPtr& w : m_AudioWorkerList)
    if (w && w->m_AudioClipName == audioClipName) w->Stop();
}

void AudioManager::KillWorker(const std::string& audioClipName, bool allowExecuteCallback) {
  auto snapshot = m_AudioWorkerList;  // a callback may play (append) more sounds
  for (const AudioWorkerPtr& w : snapshot)
    if (w && w->m_AudioClipName == audioClipName) w->Kill(allowExecuteCallback);
}

void AudioManager::KillWorker(const AudioWorkerPtr& worker, bool allowExecuteCallback) {
  if (!worker) return;
  // A handle kept after its worker left the list is ignored.
  if (std::find(m_AudioWorkerList.begin(), m_AudioWorkerList.end(), worker) == m_AudioWorkerList.end()) return;
  worker->Kill(allowExecuteCallback);
}

void AudioManager::CleanWorkers(bool allowExecuteCallback) {
  // Sounds started by the callbacks are not in the copy, so they survive the cleaning.
  auto snapshot = m_AudioWorkerList;
  for (const AudioWorkerPtr& w : snapshot)
    if (w) w->Kill(allowExecuteCallback);
}

void AudioManager::Mute() {
  for (const AudioWorkerPtr& w : m_AudioWorkerList)
    if (w) w->Stop();
}

RoutineHandle AudioManager::PlayDelay(float delayTime, Action action) {
  return StartCoroutine(GameUtils::DelayCallBack(delayTime, std::move(action)));
}

void AudioManager::RegisterAudioWorker(const AudioWorkerPtr& worker) {
  if (!worker) return;
  // A worker that brings its own source keeps it as it is; the settings below go only to a new
  // one.
  if (!worker->m_AudioSource) {
    AudioSource* s = gameObject()->AddComponent<AudioSource>();
    s->playOnAwake(worker->m_DoPlayOnAwake);
    s->volume(worker->m_Volume);
    s->loop(worker->m_IsLoop);
    s->clip(worker->m_AudioClip);
    worker->m_AudioSource = s;
  }
  // A second entry would update the same worker twice per frame.
  if (std::find(m_AudioWorkerList.begin(), m_AudioWorkerList.end(), worker) == m_AudioWorkerList.end())
    m_AudioWorkerList.push_back(worker);
}

void AudioManager::AddRemovalAudioWorker(AudioWorker* worker) {
  if (!worker || Finished(worker)) return;
  // The removal list shares ownership, which keeps a finished worker alive until the next update.
  // A worker not owned by a shared pointer yields null and is not queued.
  if (AudioWorkerPtr p = worker->weak_from_this().lock()) m_RemovalAudioWorkerList.push_back(std::move(p));
}

void AudioManager::UpdateAudioWorkers() {
  if (!m_RemovalAudioWorkerList.empty()) {
    // Finished reads the removal list, so that list may be cleared only after this pass.
    std::erase_if(m_AudioWorkerList, [this](const AudioWorkerPtr& w) { return !w || Finished(w.get()); });
    m_RemovalAudioWorkerList.clear();
  }
  // Backwards, by the count at the start: workers appended by callbacks wait for next frame.
  for (size_t i = m_AudioWorkerList.size(); i-- > 0;) {
    // A callback may have shortened the list. With three workers i runs 2, 1, 0; if the first
    // callback empties the list, 1 and 0 are skipped here.
    if (i >= m_AudioWorkerList.size()) continue;
    AudioWorkerPtr w = m_AudioWorkerList[i];  // held: a callback may clear the list
    if (w) w->Update();
  }
}

// ---- AudioClipGetter ----

void AudioClipGetter::Start() {
  // The service is fetched per clip, so an empty list does not create it; null entries are ignored
  // by AddAudioClip.
  for (const AudioClipPtr& c : p_AudioClipList) AudioManager::Instance()->AddAudioClip(c);
}

void AudioClipGetter::Fields(FieldList<AudioClipGetter>& f) {
  f.add("p_AudioClipList", &AudioClipGetter::p_AudioClipList);
}
