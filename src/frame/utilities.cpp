/*
 * Gathers the game's shared helpers as thin layers over the engine's world, routine, input and
 * crypto services, together with plain date, file and text code. The helpers are largely
 * independent; what this code keeps between calls is a reused raycast buffer and a cache of found
 * shaders. FindObject and FindObjectStartWith share one recursive search and differ in the name
 * test they pass to it. Encrypt and Decrypt form a pair bound by the same salt, IV and iteration
 * constants, and the file helpers both resolve names through GetFilePath.
 */
#include "frame/utilities.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <regex>
#include <sstream>

#include "frame/game_utils.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/util/crypto.h"

using namespace zs;

// ---- scenes ----

bool Utilities::LoadSceneByName(const std::string& sceneName, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Additive) {
    Log::Error("Additive scene loading is not supported: " + sceneName);
    return false;
  }
  return World::Get().LoadScene(sceneName);
}

// The name is taken by value because the coroutine reads it again after each suspension, when a
// caller's temporary would be gone.
Routine Utilities::LoadSceneByNameAsync(std::string sceneName) {
  // A refused load ends the routine here, since the wait below would otherwise go on with no load
  // coming.
  if (!LoadSceneByName(sceneName)) co_return;
  while (World::Get().activeSceneName() != sceneName) co_await NextFrame{};
}

Routine Utilities::UnloadSceneAsync(std::string sceneName) {
  if (World::Get().activeSceneName() == sceneName)
    Log::Warning("The active scene is replaced by the next load, not unloaded: " + sceneName);
  co_await NextFrame{};
}

std::optional<std::string> Utilities::GetSceneByName(const std::string& sceneName) {
  if (World::Get().activeSceneName() == sceneName) return sceneName;
  return std::nullopt;
}

// ---- lookup ----

namespace {
// Compares byte by byte, so it folds case for single-byte characters. The unsigned char casts are
// required: tolower is undefined for negative char values. An empty prefix matches every name.
bool IEqualsPrefix(const std::string& s, const std::string& prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool IgnoresCase(StringComparison c) {
  return c == StringComparison::CurrentCultureIgnoreCase || c == StringComparison::InvariantCultureIgnoreCase ||
         c == StringComparison::OrdinalIgnoreCase;
}

// Searches below `go`, never testing `go` itself. A child that is not alive is skipped together
// with its subtree. Because a subtree is finished before the next sibling, with children A and X
// where A also holds an X, the X inside A is returned.
template <class Match>
GameObject* FindDepthFirst(GameObject* go, const Match& match) {
  if (!go) return nullptr;
  for (Transform* child : go->transform()->children()) {
    GameObject* c = child->gameObject();
    if (!c->IsAlive()) continue;
    if (match(c->name())) return c;
    if (GameObject* deep = FindDepthFirst(c, match)) return deep;
  }
  return nullptr;
}
}  // namespace

GameObject* Utilities::FindObjectChild(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  // The IsAlive test comes before the name, so a dead child cannot hide a living sibling of the
  // same name.
  for (Transform* child : root->transform()->children())
    if (child->gameObject()->IsAlive() && child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

GameObject* Utilities::FindObjectChild(GameObject* root, const std::string& contain, StringComparison comparison) {
  if (!root) return nullptr;
  bool icase = IgnoresCase(comparison);
  for (Transform* child : root->transform()->children()) {
    GameObject* c = child->gameObject();
    if (!c->IsAlive()) continue;
    if (icase ? IEqualsPrefix(c->name(), contain) : c->name().starts_with(contain)) return c;
  }
  return nullptr;
}

GameObject* Utilities::FindObject(GameObject* go, const std::string& name) {
  return FindDepthFirst(go, [&](const std::string& n) { return n == name; });
}

GameObject* Utilities::FindObjectStartWith(GameObject* go, const std::string& name) {
  return FindDepthFirst(go, [&](const std::string& n) { return n.starts_with(name); });
}

std::vector<GameObject*> Utilities::FindAllRootObjects() { return World::Get().Roots(); }

std::vector<GameObject*> Utilities::FindAllRootObjects(const std::vector<std::string>& exactNames,
                                                       const std::vector<std::string>& partialNames) {
  std::vector<GameObject*> out;
  for (GameObject* r : World::Get().Roots()) {
    const std::string& n = r->name();
    bool hit = std::find(exactNames.begin(), exactNames.end(), n) != exactNames.end();
    // Substrings are tried just when no exact name matched, and the loop stops at the first hit,
    // so a root is added once however many patterns fit. An empty partial name matches every root.
    for (size_t i = 0; !hit && i < partialNames.size(); ++i) hit = n.find(partialNames[i]) != std::string::npos;
    if (hit) out.push_back(r);
  }
  return out;
}

// ---- global runner ----

RoutineHandle Utilities::StartGlobalRoutine(Routine routine, const std::string& tag) {
  return Routines::StartGlobal(std::move(routine), tag);
}
int Utilities::StopGlobalRoutines(const std::string& tag) { return Routines::StopTag(tag); }
void Utilities::StopGlobalRoutine(RoutineHandle handle) { Routines::Stop(handle); }
bool Utilities::IsGlobalRoutineRunning(RoutineHandle handle) { return Routines::IsRunning(handle); }

Routine Utilities::WaitForRoutine(RoutineHandle handle) { co_await WaitRoutine{handle}; }

Routine Utilities::WaitForAsyncOperation(std::function<bool()> isDone) {
  // Calling an empty std::function throws, so a missing condition counts as already finished.
  if (!isDone) co_return;
  co_await Until{std::move(isDone)};
}

// Until resumes when its condition turns true, while this wait ends when `keepWaiting` turns
// false, so the condition is wrapped in its negation.
Routine Utilities::WaitForCustomYield(std::function<bool()> keepWaiting) {
  if (!keepWaiting) co_return;
  // Named first: g++ 12 frees lambdas with captures built inside a co_await expression wrongly.
  std::function<bool()> done = [k = std::move(keepWaiting)] { return !k(); };
  co_await Until{done};
}

RoutineHandle Utilities::DelayCallback(float duration, Action callback, const std::string& tag) {
  return GameUtils::WaitCallAction(duration, std::move(callback), tag);
}
RoutineHandle Utilities::DelayOneFrameCallback(Action callback, const std::string& tag) {
  return GameUtils::WaitForOneFrameCallback(std::move(callback), tag);
}

// ---- UI ----

namespace {
// Reused between calls: the hit test runs every frame in some scenes.
std::vector<RaycastHit>& RaycastResults() {
  static std::vector<RaycastHit> results;
  return results;
}
}  // namespace

bool Utilities::IsAnyPointerOverUI() { return World::Get().Sys<InputSystem>()->IsAnyPointerOverUI(); }

bool Utilities::IsAnyPointerOverUI_Ver2(const std::vector<int>* ignoreRaycastArr) {
  InputSystem* input = World::Get().Sys<InputSystem>();
  Vec2 at = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition().xy();
  std::vector<RaycastHit>& results = RaycastResults();
  // The buffer still holds the previous call's hits; clearing drops them but keeps the allocated
  // capacity for reuse.
  results.clear();
  for (RaycastHit& h : input->RaycastUI(at)) results.push_back(h);
  const int uiLayer = Layers::NameToLayer("UI");
  bool useIgnore = ignoreRaycastArr && !ignoreRaycastArr->empty();
  // Walks backwards because erasing shifts the later elements down, and those have been examined
  // already. Erasing index 2 of 4 moves index 3, while 1 and 0 stay where the loop expects them.
  for (int i = int(results.size()) - 1; i >= 0; --i) {
    GameObject* go = results[size_t(i)].object.get();
    if (!go) continue;  // a result whose object is gone is left as it is
    int layer = go->layer();
    if (layer != uiLayer) {
      results.erase(results.begin() + i);
      continue;
    }
    // Binary search relies on the caller's list being in ascending order; in an unsorted list a
    // present layer can be missed.
    if (useIgnore && std::binary_search(ignoreRaycastArr->begin(), ignoreRaycastArr->end(), layer))
      results.erase(results.begin() + i);
  }
  return !results.empty();
}

// ---- screen and assets ----

float Utilities::DeviceDiagonalSizeInInches(float dpi) {
  // Guards the divisions below. At 160 dpi a 1920 x 1080 screen measures 12 by 6.75 inches, a
  // diagonal of about 13.77.
  if (dpi <= 0) return 0;
  Vec2 s = Camera::ScreenSize();
  float w = s.x / dpi, h = s.y / dpi;
  return std::sqrt(w * w + h * h);
}

float Utilities::GetScreenRatio() {
  Vec2 s = Camera::ScreenSize();
  return s.y != 0 ? s.x / s.y : 0.f;
}

ShaderKind Utilities::GetShader(const std::string& shaderName) {
  static std::map<std::string, ShaderKind> cache;
  if (auto it = cache.find(shaderName); it != cache.end()) return it->second;
  ShaderKind k = ShaderKindOf(shaderName);
  // Only found shaders are remembered, so an unknown name is looked up again on the next call.
  if (k != ShaderKind::Unknown) cache.emplace(shaderName, k);
  return k;
}

void Utilities::FreeMemory() { Resources::UnloadUnusedAssets(); }

// ---- date and time ----

namespace {
// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year
// 2024, month 1.
DateTime FromTm(const std::tm& t, int ms, bool utc) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms, utc};
}
DateTime Now(bool utc) {
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, since two readings could fall on either side
  // of a second boundary. The remainder keeps the part within the second: a count ending in 5123
  // gives 123.
  int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm t{};
  if (utc)
    gmtime_r(&tt, &t);
  else
    localtime_r(&tt, &t);
  return FromTm(t, ms, utc);
}
std::string Pad2(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string DateTime::ToString(const std::string& culture) const {
  if (culture == "en-US") {
    // Hours 0 and 12 both show as 12, told apart by the suffix: 0 gives 12 AM, 12 gives 12 PM and
    // 15 gives 3 PM.
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) + " " + std::to_string(h12) +
           ":" + Pad2(minute) + ":" + Pad2(second) + (hour < 12 ? " AM" : " PM");
  }
  if (!culture.empty() && culture != "invariant") {
    std::string name = culture;
    // System locale names use an underscore and an encoding suffix, so "fr-FR" is requested as
    // "fr_FR.UTF-8". The std::locale constructor throws when that name is not installed, which
    // leads to the fallback.
    std::replace(name.begin(), name.end(), '-', '_');
    try {
      std::locale loc(name + ".UTF-8");
      std::tm t{};
      t.tm_year = year - 1900;
      t.tm_mon = month - 1;
      t.tm_mday = day;
      t.tm_hour = hour;
      t.tm_min = minute;
      t.tm_sec = second;
      std::ostringstream os;
      os.imbue(loc);
      os << std::put_time(&t, "%x %X");
      return os.str();
    } catch (const std::exception&) {
      // Locale not installed: the invariant form below.
    }
  }
  return Pad2(month) + "/" + Pad2(day) + "/" + std::to_string(year) + " " + Pad2(hour) + ":" + Pad2(minute) + ":" +
         Pad2(second);
}

DateTime Utilities::GetDateTimeNow() { return Now(false); }
DateTime Utilities::GetDateTimeUtcNow() { return Now(true); }
DateTime Utilities::GetLocalDateTimeNow() { return Now(false); }
// Converting the current UTC time to local time gives the local clock, so that clock is read
// directly.
DateTime Utilities::GetLocalDateTimeUtcNow() { return Now(false); }

std::string Utilities::Get_Local_DateTimeNow_File_Format_String() {
  // One reading supplies all the fields, so they belong to the same moment. 9:05 on 3 July 2024
  // gives "9h5p_3-7-2024", which has no colon or slash and so can serve in a file name.
  DateTime t = GetLocalDateTimeNow();
  return std::to_string(t.hour) + "h" + std::to_string(t.minute) + "p_" + std::to_string(t.day) + "-" +
         std::to_string(t.month) + "-" + std::to_string(t.year);
}

// ---- crypto ----

namespace {
// These sizes and the iteration count are part of the stored format: salt at offset 0, IV at 32,
// cipher text from 48. The iteration count is not written into the text, so changing it makes
// existing texts undecryptable.
constexpr size_t kSaltBytes = 32;
constexpr size_t kIvBytes = crypto::kAesBlockBytes;
constexpr int kIterations = 1000;
}  // namespace

std::vector<uint8_t> Utilities::Generate256BitsOfRandomEntropy() {
  auto bytes = crypto::RandomBytes(32);
  if (!bytes) {
    Log::Error("No cryptographic random source");
    return std::vector<uint8_t>(32);
  }
  return *bytes;
}

std::string Utilities::Encrypt(const std::string& plainText, const std::string& passPhrase) {
  auto salt = crypto::RandomBytes(kSaltBytes);
  auto iv = crypto::RandomBytes(kIvBytes);
  // A missing salt leaves the key empty too, so the check on IV and key below also covers the
  // salt, which is dereferenced later. A fresh salt and IV per call make equal inputs encrypt to
  // different texts.
  auto key = salt ? crypto::Pbkdf2Sha1(passPhrase, *salt, kIterations, crypto::kAes256KeyBytes) : std::nullopt;
  if (!iv || !key) {
    Log::Error("Encrypt: key derivation failed");
    return {};
  }
  auto ct = crypto::Aes256Cbc(true, *key, *iv, reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size());
  if (!ct) {
    Log::Error("Encrypt: cipher failed");
    return {};
  }
  // Decrypt cuts the bytes apart by position, so this order must match it. A 20-byte text pads to
  // 32 cipher bytes, 80 bytes in all before Base64; an empty text still yields one block, 64 in
  // all.
  std::vector<uint8_t> all(*salt);
  all.insert(all.end(), iv->begin(), iv->end());
  all.insert(all.end(), ct->begin(), ct->end());
  return crypto::Base64Encode(all);
}

std::optional<std::string> Utilities::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
  // The size check has to precede the slicing below, whose iterators would otherwise run past the
  // end. The shortest accepted input is 64 bytes; 70 is rejected because 22 bytes after the header
  // are not whole blocks.
  auto bytes = crypto::Base64Decode(cipherText);
  // Salt, IV and at least one cipher block, in whole blocks.
  if (!bytes || bytes->size() < kSaltBytes + kIvBytes + crypto::kAesBlockBytes ||
      (bytes->size() - kSaltBytes - kIvBytes) % crypto::kAesBlockBytes != 0) {
    Log::Warning("Decrypt: not an encrypted text");
    return std::nullopt;
  }
  std::vector<uint8_t> salt(bytes->begin(), bytes->begin() + kSaltBytes);
  std::vector<uint8_t> iv(bytes->begin() + kSaltBytes, bytes->begin() + kSaltBytes + kIvBytes);
  auto key = crypto::Pbkdf2Sha1(passPhrase, salt, kIterations, crypto::kAes256KeyBytes);
  if (!key) return std::nullopt;
  const uint8_t* body = bytes->data() + kSaltBytes + kIvBytes;
  auto pt = crypto::Aes256Cbc(false, *key, iv, body, bytes->size() - kSaltBytes - kIvBytes);
  if (!pt) {
    Log::Warning("Decrypt: wrong pass phrase or damaged text");
    return std::nullopt;
  }
  return std::string(pt->begin(), pt->end());
}

std::string Utilities::SHA256_Encryption(const std::string& text) { return crypto::Sha256Hex(text); }
std::string Utilities::Md5Sum(const std::string& text) { return crypto::Md5Hex(text); }

// ---- files ----

std::string Utilities::GetFilePath(const std::string& fileName) {
  const std::string& dir = World::Get().config().dataDir;
  // Without this test the path would be the bare file name, resolved against the working
  // directory. Callers take the empty result as having no data folder.
  if (dir.empty()) return {};
  return (std::filesystem::path(dir) / fileName).string();
}

bool Utilities::WriteDataToFile(const std::string& fileName, const std::string& data) {
  std::string path = GetFilePath(fileName);
  if (path.empty()) {
    Log::Warning("No data folder: cannot write " + fileName);
    return false;
  }
  // Binary mode keeps line endings unchanged. Truncation empties an existing file on opening, so
  // its old content is gone even if the write then fails.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(data.data(), std::streamsize(data.size()));
  // A failed open skips the write and arrives at the same test as a failed write.
  if (!f) {
    Log::Warning("Cannot write " + path);
    return false;
  }
  return true;
}

std::string Utilities::ReadDataFromFile(const std::string& fileName) {
  std::string path = GetFilePath(fileName);
  if (path.empty()) return {};
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  std::ostringstream ss;
  ss << f.rdbuf();
  // For an empty file the insertion sets a failure flag on the string stream, not on `f`, and the
  // result is still empty text. Callers cannot tell an empty file from an unreadable one.
  return f.bad() ? std::string() : ss.str();
}

// ---- numbers ----

float Utilities::Module(float a, float b) { return b == 0 ? 0.f : std::fmod(std::fmod(a, b) + b, b); }

bool Utilities::IsPowerOfTwo(const Texture& texture) {
  return IsPowerOfTwo(texture.width()) && IsPowerOfTwo(texture.height());
}
bool Utilities::IsMultipleOfFour(const Texture& texture) {
  return IsMultipleOfFour(texture.width()) && IsMultipleOfFour(texture.height());
}

// Zero is returned for an empty range too, although no element 0 exists then, so callers test for
// emptiness first, as Random does.
int Utilities::RandomIndex(int n) { return n <= 0 ? 0 : zs::Random::Range(0, n); }

std::optional<Color> Utilities::RandomColorWithRestriction(const std::vector<Color>& items,
                                                           const std::vector<Color>& restricted) {
  std::vector<Color> allowed;
  for (const Color& c : items) {
    bool banned = false;
    // Alpha is compared as well, so the same colour with a clearly different alpha stays allowed.
    // With the 0.01 window, channels of 0.5 and 0.505 match, while 0.5 and 0.52 do not.
    for (const Color& r : restricted) banned = banned || IsEqualColor(c, r, false, 0.01f);
    if (!banned) allowed.push_back(c);
  }
  return Random(allowed);
}

// ---- text ----

std::string Utilities::GetOriginNameFromPath(const std::string& path, char indicatorChar) {
  size_t at = path.rfind(indicatorChar);
  // A trailing indicator would leave an empty name, so the whole path is returned: with '/',
  // "a/b.png" gives "b.png" but "a/b/" stays "a/b/".
  if (at == std::string::npos || at + 1 == path.size()) return path;
  return path.substr(at + 1);
}

std::string Utilities::GetUpperCaseFirtCharInString(const std::string& text) {
  std::string s = text;
  // Lowering everything first leaves a single capital at most, so "hELLO wORLD" becomes "Hello
  // world"; later words are not capitalised.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool Utilities::IsEmailValid(const std::string& text) {
  // Static, so the pattern is compiled once. The host needs at least one dot and must end in two
  // or more letters; since its labels cannot be empty, two dots in a row there fail.
  static const std::regex re(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}$)");
  return std::regex_match(text, re);
}

std::string Utilities::GetDLCBuildFormatVersion(const std::string& version) {
  std::string s = version;
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}
