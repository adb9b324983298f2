#include "platform/audio/clip.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>
#include <unordered_map>

#include "platform/audio/decode.h"
#include "platform/content/loader.h"
#include "platform/core/asset_service.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace zs {
namespace {

std::atomic<uint64_t> g_nextId{1};

// Every clip, by id, so that copies of an object find a clip made in code ("#clip:ID"). Weak: it
// keeps nothing alive (loaded clips are cached in the world's asset service).
std::unordered_map<uint64_t, std::weak_ptr<AudioClip>>& Live() {
  static std::unordered_map<uint64_t, std::weak_ptr<AudioClip>> live;
  return live;
}

void Remember(const AudioClipPtr& c) {
  auto& live = Live();
  live[c->id()] = c;
  if (live.size() > 256 && live.size() % 256 == 0)  // prune now and then, not on every clip
    std::erase_if(live, [](auto& kv) { return kv.second.expired(); });
}

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (EndsWith(base, ".wav") || EndsWith(base, ".ogg")) base.resize(base.size() - 4);
  return base;
}

std::string AssetsDir() {
  World* w = World::Current();
  return w ? w->config().assetsDir : std::string("assets");
}

constexpr size_t kMaxFileBytes = size_t(256) << 20;

bool ReadFile(const std::string& file, std::vector<uint8_t>& out, bool& tooBig) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  auto len = in.tellg();
  if (len < 0) return false;
  if (size_t(len) > kMaxFileBytes) {
    tooBig = true;
    return true;
  }
  out.resize(size_t(len));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()))) || out.empty();
}

}  // namespace

AudioClipPtr AudioClip::Shell(const std::string& name, int samples, int channels, int frequency,
                              std::vector<float> data) {
  auto c = AudioClipPtr(new AudioClip());
  c->name_ = name;
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->samples_ = samples;
  c->id_ = g_nextId++;
  c->data_ = std::make_shared<std::vector<float>>(std::move(data));
  Remember(c);
  return c;
}

AudioClipPtr AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency, bool) {
  if (lengthSamples <= 0 || channels <= 0 || channels > 8 || frequency < 1000 || frequency > 384000) {
    Log::Error("AudioClip.Create \"" + name + "\": bad size (" + std::to_string(lengthSamples) + " samples, " +
               std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
    return nullptr;
  }
  return Shell(name, lengthSamples, channels, frequency,
               std::vector<float>(size_t(lengthSamples) * size_t(channels), 0.f));
}

AudioClipPtr AudioClip::FromPcm(const std::string& name, PcmData&& pcm) {
  if (pcm.channels <= 0 || pcm.frames() <= 0 || pcm.frames() > INT32_MAX) return nullptr;
  const int frames = int(pcm.frames());
  pcm.samples.resize(size_t(frames) * size_t(pcm.channels));
  return Shell(name, frames, pcm.channels, pcm.frequency, std::move(pcm.samples));
}

struct AudioClip::Pending {
  struct Result {
    std::optional<PcmData> pcm;
    std::string error;
  };
  // A clip freed mid-decode (a scene left at once) waits only for the chunk being decoded.
  ~Pending() { stop->store(true, std::memory_order_relaxed); }
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::future<Result> result;  // its destructor waits for the thread
  std::string label;           // the file, for messages
  uint64_t sayBy = 0;          // the frame by which what the decode found is said
  bool taken = false;          // the samples are in; only the message is left
  std::string warning, error;
};

namespace {
void ReportDamage(const std::string& label, const std::string& damage) {
  if (!damage.empty()) Log::Warning("Audio clip " + label + " is damaged (" + damage + "); playing what could be read");
}

// Clips whose decode was started and whose message is not said yet, oldest first (main thread).
std::vector<std::weak_ptr<AudioClip>>& Decoding() {
  static std::vector<std::weak_ptr<AudioClip>> decoding;
  return decoding;
}
}  // namespace

bool AudioClip::TakeDecoded(bool wait) const {
  Pending& p = *pending_;
  if (p.taken) return true;
  if (!wait && p.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Pending::Result r = p.result.get();
  std::vector<float> samples;
  if (r.pcm) {
    p.warning = std::move(r.pcm->damage);
    samples = std::move(r.pcm->samples);
  } else {
    p.error = std::move(r.error);
  }
  // The length the headers gave: a decode that stops short ends in silence.
  samples.resize(size_t(samples_) * size_t(channels_));
  data_ = std::make_shared<std::vector<float>>(std::move(samples));
  p.taken = true;
  return true;
}

bool AudioClip::decoding() const { return pending_ && !pending_->taken; }

void AudioClip::FinishDecode() const {
  if (!pending_) return;
  TakeDecoded(true);
  const std::shared_ptr<Pending> p = std::move(pending_);
  pending_ = nullptr;
  // Here, not when the thread ends, so the line sits at the same frame on every run.
  TraceEvent("clip_decoded").Str("clip", name_).Int("frames", samples_).Bool("ok", p->error.empty()).Emit();
  ReportDamage(p->label, p->warning);
  if (!p->error.empty()) Log::Error("Audio clip " + p->label + ": " + p->error + "; it plays as silence");
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  FinishDecode();
  const size_t total = data_->size();
  if (offsetSamples < 0 || offsetSamples >= samples_ || data.size() > total) {
    Log::Error("AudioClip.GetData \"" + name_ + "\": " + std::to_string(data.size()) + " values at frame " +
               std::to_string(offsetSamples) + " do not fit a clip of " + std::to_string(samples_) + " frames");
    return false;
  }
  size_t start = size_t(offsetSamples) * size_t(channels_);
  size_t first = std::min(data.size(), total - start);
  std::copy_n(data_->begin() + long(start), first, data.begin());
  std::copy_n(data_->begin(), data.size() - first, data.begin() + long(first));
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  FinishDecode();
  const size_t total = data_->size();
  if (offsetSamples < 0 || offsetSamples >= samples_ || data.size() > total) {
    Log::Error("AudioClip.SetData \"" + name_ + "\": " + std::to_string(data.size()) + " values at frame " +
               std::to_string(offsetSamples) + " do not fit a clip of " + std::to_string(samples_) + " frames");
    return false;
  }
  // The mixer may be reading the current buffer on its thread: write into a private copy.
  if (data_.use_count() > 1) data_ = std::make_shared<std::vector<float>>(*data_);
  auto& d = *data_;
  size_t start = size_t(offsetSamples) * size_t(channels_);
  size_t first = std::min(data.size(), total - start);
  std::copy_n(data.begin(), first, d.begin() + long(start));
  std::copy_n(data.begin() + long(first), data.size() - first, d.begin());
  return true;
}

AudioClipPtr AudioClips::Decode(std::span<const uint8_t> bytes, const std::string& name, const std::string& label) {
  std::string err;
  auto pcm = DecodeAudio(bytes, &err);
  if (!pcm) {
    Log::Error("Audio clip " + label + ": " + err);
    return nullptr;
  }
  ReportDamage(label, pcm->damage);
  return AudioClip::FromPcm(name, std::move(*pcm));
}

AudioClipPtr AudioClips::DecodeOffTheFrame(const std::vector<uint8_t>& bytes, const std::string& name,
                                           const std::string& label) {
#ifndef __EMSCRIPTEN__  // the browser build decodes at once: its page has no threads to spare
  // Only a whole Ogg file goes: a damaged one is decoded at once, so that what is said about
  // it is said here, at load. A world is needed for the frame that takes the samples over.
  const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
  if (ogg && World::Current() && OggPageDamage(bytes).empty()) {
    std::string err;
    auto stream = OggStream::Open(bytes, &err);
    if (stream && stream->frames() > 0 && stream->frames() <= std::min<int64_t>(DecodeLimits{}.maxFrames, INT32_MAX)) {
      const int frames = int(stream->frames());
      AudioClipPtr clip = AudioClip::Shell(name, frames, stream->channels(), stream->frequency(), {});
      auto pending = std::make_shared<AudioClip::Pending>();
      pending->label = label;
      pending->sayBy = World::Current()->frameCount() + kDecodeFrames;
      auto job = [s = std::move(stream), stop = pending->stop] {
        AudioClip::Pending::Result r;
        r.pcm = s->Decode(&r.error, stop.get());
        return r;
      };
      try {
        pending->result = std::async(std::launch::async, std::move(job));
      } catch (const std::system_error&) {
        return Decode(bytes, name, label);  // no thread to be had: at once, then
      }
      clip->pending_ = std::move(pending);
      std::erase_if(Decoding(), [](auto& c) { return c.expired(); });  // dropped before any frame took them
      Decoding().push_back(clip);
      return clip;
    }
  }
#endif
  return Decode(bytes, name, label);
}

void AudioClips::TakeDecoded(uint64_t frame) {
  std::erase_if(Decoding(), [frame](const std::weak_ptr<AudioClip>& w) {
    AudioClipPtr clip = w.lock();
    if (!clip || !clip->pending_) return true;  // gone, or finished by a read
    if (frame < clip->pending_->sayBy) {
      clip->TakeDecoded(false);
      return false;
    }
    clip->FinishDecode();
    return true;
  });
}

AudioClipPtr AudioClips::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string dir = AssetsDir();
  AssetService* assets = AssetService::Current();
  // The path as asked ("audio/X"): a second key, beside the file's own ("audio/X.wav"). A path
  // that is refused keeps its own spelling: normalised, "a/../../x" would pass for "../x".
  const bool safe = IsSafeRelativePath(path);
  const std::string asked = safe ? AssetService::Normalise(dir + "/" + path) : "refused:" + path;
  if (assets) {
    if (auto hit = assets->Find<AudioClip>(asked)) return hit;
    if (assets->Failed<AudioClip>(asked)) return nullptr;  // reported once
  }
  auto fail = [&] {
    if (assets) assets->Put<AudioClip>(asked, nullptr);
    return nullptr;
  };
  if (!safe) {
    // Clip paths come from content: one that would leave the assets folder is never opened.
    Log::Error("Audio clip \"" + path + "\" is not a path inside the assets folder; nothing is read");
    return fail();
  }

  std::vector<std::string> candidates;
  if (EndsWith(path, ".wav") || EndsWith(path, ".ogg"))
    candidates.push_back(path);
  else
    candidates = {path + ".wav", path + ".ogg"};

  AudioClipPtr clip;
  std::string file;
  bool found = false;
  for (const auto& rel : candidates) {
    file = AssetService::Normalise(dir + "/" + rel);
    if (assets && (assets->Find<AudioClip>(file) || assets->Failed<AudioClip>(file))) {
      clip = assets->Find<AudioClip>(file);  // "X" and "X.wav" share one clip (or one failure)
      found = true;
      break;
    }
    std::vector<uint8_t> bytes;
    bool tooBig = false;
    if (!ReadFile(file, bytes, tooBig)) continue;
    found = true;
    if (tooBig)
      Log::Error("Audio clip " + file + ": file too large (over 256 MB)");
    else
      clip = DecodeOffTheFrame(bytes, Stem(path), file);
    if (clip) {
      std::string logical = path;
      if (EndsWith(logical, ".wav") || EndsWith(logical, ".ogg")) logical.resize(logical.size() - 4);
      clip->assetPath_ = logical;
    }
    if (assets) assets->Put(file, clip);
    break;  // a bad .wav does not fall back to an .ogg of the same name: the fault should show
  }
  if (!found) Log::Warning("Audio clip not found: " + path + " (looked in " + dir + " for .wav and .ogg)");
  if (!clip) return fail();
  if (assets && asked != file) assets->PutAlias(asked, clip);
  return clip;
}

AudioClipPtr AudioClips::Find(const std::string& name) {
  AudioClipPtr hit;
  if (AssetService* assets = AssetService::Current())
    assets->ForEach<AudioClip>([&](const std::string&, const AudioClipPtr& clip) {
      if (!hit && clip->name() == name) hit = clip;
    });
  if (hit) return hit;
  // Lowest id first, so the answer does not depend on hash order.
  AudioClipPtr best;
  for (auto& [id, w] : Live())
    if (auto p = w.lock(); p && p->name() == name && (!best || p->id() < best->id())) best = p;
  return best;
}

AudioClipPtr AudioClips::FindById(uint64_t id) {
  auto& live = Live();
  auto it = live.find(id);
  return it == live.end() ? nullptr : it->second.lock();
}

void AudioClips::UnloadUnused() {
  if (AssetService* assets = AssetService::Current()) assets->UnloadUnusedOf<AudioClip>();
  std::erase_if(Live(), [](auto& kv) { return kv.second.expired(); });
}

void AudioClips::Clear() {
  if (AssetService* assets = AssetService::Current()) assets->Forget<AudioClip>();
  std::erase_if(Live(), [](auto& kv) { return kv.second.expired(); });
}

bool FieldCodec<AudioClipPtr>::Read(const Value& v, AudioClipPtr& out, ReadContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  if (!v.isString()) return false;
  const std::string& s = v.asString();
  if (s.empty()) {
    out = nullptr;
    return true;
  }
  if (s.rfind("#clip:", 0) == 0) {
    out = AudioClips::FindById(std::strtoull(s.c_str() + 6, nullptr, 10));
    return true;
  }
  if (CheckAssetPath(s, ctx)) out = AudioClips::Load(s);
  return true;
}

Value FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& c, const WriteContext&) {
  if (!c) return Value();
  if (!c->assetPath().empty()) return Value(c->assetPath());
  return Value("#clip:" + std::to_string(c->id()));
}

}  // namespace zs
