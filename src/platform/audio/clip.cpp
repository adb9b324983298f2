#include "platform/audio/clip.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/audio/decode.h"
#include "platform/content/loader.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace zs {
namespace {

std::atomic<uint64_t> g_nextId{1};

struct Cache {
  std::map<std::string, AudioClipPtr> byPath;       // null entries remember failures
  std::map<std::string, AudioClipPtr> byFile;       // "X" and "X.wav" share one clip
  std::unordered_map<uint64_t, std::weak_ptr<AudioClip>> live;  // every clip, by id
};
Cache& TheCache() {
  static Cache c;
  return c;
}

void Remember(const AudioClipPtr& c) {
  auto& live = TheCache().live;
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

AudioClipPtr AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency, bool) {
  if (lengthSamples <= 0 || channels <= 0 || channels > 8 || frequency < 1000 || frequency > 384000) {
    Log::Error("AudioClip.Create \"" + name + "\": bad size (" + std::to_string(lengthSamples) + " samples, " +
               std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
    return nullptr;
  }
  auto c = AudioClipPtr(new AudioClip());
  c->name_ = name;
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->samples_ = lengthSamples;
  c->id_ = g_nextId++;
  c->data_ = std::make_shared<std::vector<float>>(size_t(lengthSamples) * size_t(channels), 0.f);
  Remember(c);
  return c;
}

AudioClipPtr AudioClip::FromPcm(const std::string& name, PcmData&& pcm) {
  if (pcm.channels <= 0 || pcm.frames() <= 0 || pcm.frames() > INT32_MAX) return nullptr;
  auto c = AudioClipPtr(new AudioClip());
  c->name_ = name;
  c->channels_ = pcm.channels;
  c->frequency_ = pcm.frequency;
  c->samples_ = int(pcm.frames());
  c->id_ = g_nextId++;
  pcm.samples.resize(size_t(c->samples_) * size_t(c->channels_));
  c->data_ = std::make_shared<std::vector<float>>(std::move(pcm.samples));
  Remember(c);
  return c;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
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
  return AudioClip::FromPcm(name, std::move(*pcm));
}

AudioClipPtr AudioClips::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string dir = AssetsDir();
  auto& cache = TheCache().byPath;
  const std::string key = dir + "\n" + path;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!IsSafeRelativePath(path)) {
    // Clip paths come from content: one that would leave the assets folder is never opened.
    Log::Error("Audio clip \"" + path + "\" is not a path inside the assets folder; nothing is read");
    cache[key] = nullptr;  // reported once
    return nullptr;
  }

  std::vector<std::string> candidates;
  if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) candidates.push_back(path);
  else candidates = {path + ".wav", path + ".ogg"};

  AudioClipPtr clip;
  bool found = false;
  for (const auto& rel : candidates) {
    std::string file = dir + "/" + rel;
    std::vector<uint8_t> bytes;
    bool tooBig = false;
    if (!ReadFile(file, bytes, tooBig)) continue;
    found = true;
    if (auto it = TheCache().byFile.find(file); it != TheCache().byFile.end()) {
      clip = it->second;
      break;
    }
    if (tooBig) Log::Error("Audio clip " + file + ": file too large (over 256 MB)");
    else clip = Decode(bytes, Stem(path), file);
    TheCache().byFile[file] = clip;
    break;  // a bad .wav does not fall back to an .ogg of the same name: the fault should show
  }
  if (!found) Log::Warning("Audio clip not found: " + path + " (looked in " + dir + " for .wav and .ogg)");
  if (clip && clip->assetPath_.empty()) {
    std::string logical = path;
    if (EndsWith(logical, ".wav") || EndsWith(logical, ".ogg")) logical.resize(logical.size() - 4);
    clip->assetPath_ = logical;
  }
  cache[key] = clip;
  return clip;
}

AudioClipPtr AudioClips::Find(const std::string& name) {
  auto& c = TheCache();
  for (auto& [k, clip] : c.byPath)
    if (clip && clip->name() == name) return clip;
  // Lowest id first, so the answer does not depend on hash order.
  AudioClipPtr best;
  for (auto& [id, w] : c.live)
    if (auto p = w.lock(); p && p->name() == name && (!best || p->id() < best->id())) best = p;
  return best;
}

AudioClipPtr AudioClips::FindById(uint64_t id) {
  auto& live = TheCache().live;
  auto it = live.find(id);
  return it == live.end() ? nullptr : it->second.lock();
}

void AudioClips::UnloadUnused() {
  auto& c = TheCache();
  // A clip is unused when only the cache maps hold it.
  std::map<const AudioClip*, long> held;
  for (auto& [k, p] : c.byPath) if (p) ++held[p.get()];
  for (auto& [k, p] : c.byFile) if (p) ++held[p.get()];
  for (auto it = held.begin(); it != held.end();) {
    const AudioClip* p = it->first;
    auto holder = std::find_if(c.byFile.begin(), c.byFile.end(), [&](auto& kv) { return kv.second.get() == p; });
    if (holder == c.byFile.end()) holder = std::find_if(c.byPath.begin(), c.byPath.end(), [&](auto& kv) { return kv.second.get() == p; });
    it = holder->second.use_count() == it->second ? std::next(it) : held.erase(it);
  }
  auto unused = [&](auto& kv) { return kv.second && held.count(kv.second.get()); };
  std::erase_if(c.byPath, unused);
  std::erase_if(c.byFile, unused);
  std::erase_if(c.live, [](auto& kv) { return kv.second.expired(); });
}

void AudioClips::Clear() {
  auto& c = TheCache();
  c.byPath.clear();
  c.byFile.clear();
  std::erase_if(c.live, [](auto& kv) { return kv.second.expired(); });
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
