// Utilities: the game's static helpers.
//
//   scenes       LoadSceneByName, LoadSceneByNameAsync, UnloadSceneAsync, GetSceneByName
//   lookup       FindObjectChild, FindObject, FindObjectStartWith, FindAllRootObjects
//   routines     the global runner (tags and handles), DelayCallback, DelayOneFrameCallback
//   UI           IsAnyPointerOverUI, IsAnyPointerOverUI_Ver2
//   comparisons  IsEqualFloat and friends (window tests with an epsilon)
//   screen       DeviceDiagonalSizeInInches, GetScreenRatio, GetShader, FreeMemory
//   time         GetDateTimeNow and friends
//   crypto       Encrypt, Decrypt, Generate256BitsOfRandomEntropy, SHA256_Encryption, Md5Sum
//   files        GetFilePath, WriteDataToFile, ReadDataFromFile
//   misc         Module, MinVector2, IsPowerOfTwo, Random..., ShuffleList, text helpers
//   fades        ShowImgFadeEffect, ShowSkeAnimFadeEffect, ShowSkeGraphicFadeEffect
//
// Lookups answer null rather than failing; callers test the result.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/routine/routine.h"

namespace zs {
class Texture;
class Image;
class SkeletonAnimation;
class SkeletonGraphic;
class Tween;
}  // namespace zs

/// How FindObjectChild compares names. The culture modes compare like the ordinal ones:
/// the game's object names are ASCII.
enum class StringComparison {
  CurrentCulture,
  CurrentCultureIgnoreCase,
  InvariantCulture,
  InvariantCultureIgnoreCase,
  Ordinal,
  OrdinalIgnoreCase
};

/// The engine keeps one scene at a time: Single replaces it. Additive is refused (logged).
enum class LoadSceneMode { Single, Additive };

/// A calendar date and time of day.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  bool utc = false;
  /// Text in a culture: "" or "invariant" gives "MM/dd/yyyy HH:mm:ss"; "en-US" gives
  /// "M/d/yyyy h:mm:ss AM"; another name uses that system locale's date-time form when it is
  /// installed, else the invariant form.
  std::string ToString(const std::string& culture = "") const;
};

class Utilities {
 public:
  /// Tag of the global delayed callbacks (they outlive scene loads and stop by this tag).
  static inline const std::string CANBEKILLED = "CANBEKILLED";

  // ---- scenes ----
  /// Loads the named scene at the end of this frame, replacing the current one. False when
  /// there is no such scene or the mode is Additive (logged). A scene that is missing, or whose
  /// file turns out unusable at the end of the frame, is reported to the world's systems as a
  /// failed load, and the current scene stays.
  static bool LoadSceneByName(const std::string& sceneName, LoadSceneMode mode = LoadSceneMode::Single);
  /// Requests the load, then waits frame by frame until the scene is the active one (or the
  /// request was refused).
  static zs::Routine LoadSceneByNameAsync(std::string sceneName);
  /// With one scene at a time the active scene is only replaced, never unloaded: logs a
  /// warning for the active scene, and finishes at the next frame.
  static zs::Routine UnloadSceneAsync(std::string sceneName);
  static zs::Routine UnloadSceneByNameAsync(std::string sceneName) { return UnloadSceneAsync(std::move(sceneName)); }
  /// The name when that scene is loaded, else nullopt.
  static std::optional<std::string> GetSceneByName(const std::string& sceneName);

  // ---- object lookup ----
  /// First direct child of `root` named exactly `name`; null when none or `root` is null.
  static zs::GameObject* FindObjectChild(zs::GameObject* root, const std::string& name);
  /// First direct child whose name starts with `contain` under `comparison`.
  static zs::GameObject* FindObjectChild(zs::GameObject* root, const std::string& contain, StringComparison comparison);
  /// Depth-first: each child is tested, then its whole subtree, before the next child.
  static zs::GameObject* FindObject(zs::GameObject* go, const std::string& name);
  /// As FindObject, matching the first name that starts with `name`.
  static zs::GameObject* FindObjectStartWith(zs::GameObject* go, const std::string& name);
  /// Root objects of the loaded scene and the persistent area.
  static std::vector<zs::GameObject*> FindAllRootObjects();
  /// Roots whose name equals one of `exactNames` or contains one of `partialNames`.
  static std::vector<zs::GameObject*> FindAllRootObjects(const std::vector<std::string>& exactNames,
                                                         const std::vector<std::string>& partialNames);

  // ---- the global routine runner (not tied to objects; survives scene loads) ----
  static zs::RoutineHandle StartGlobalRoutine(zs::Routine routine, const std::string& tag = "DEFAULT");
  /// Stops every routine of the tag; returns how many.
  static int StopGlobalRoutines(const std::string& tag);
  static void StopGlobalRoutine(zs::RoutineHandle handle);
  static bool IsGlobalRoutineRunning(zs::RoutineHandle handle);
  /// Waits (inside a routine) until `handle` has ended.
  static zs::Routine WaitForRoutine(zs::RoutineHandle handle);
  /// Waits until `isDone` answers true (an asynchronous operation's completion).
  static zs::Routine WaitForAsyncOperation(std::function<bool()> isDone);
  /// Waits while `keepWaiting` answers true (a custom wait condition).
  static zs::Routine WaitForCustomYield(std::function<bool()> keepWaiting);
  /// Global routine: waits `duration` seconds of game time, then calls back.
  static zs::RoutineHandle DelayCallback(float duration, zs::Action callback, const std::string& tag = CANBEKILLED);
  /// Global routine: waits one frame, then calls back.
  static zs::RoutineHandle DelayOneFrameCallback(zs::Action callback, const std::string& tag = CANBEKILLED);

  // ---- UI hit tests ----
  /// True when the mouse or any touch is over a UI element.
  static bool IsAnyPointerOverUI();
  /// True when the primary pointer is over a UI element on the "UI" layer whose layer number
  /// is not in `ignoreRaycastArr` (sorted ascending; may be null or empty).
  static bool IsAnyPointerOverUI_Ver2(const std::vector<int>* ignoreRaycastArr);
  static bool IsAnyPointerOverUI_Ver2(const std::vector<int>& ignoreRaycastArr) {
    return IsAnyPointerOverUI_Ver2(&ignoreRaycastArr);
  }

  // ---- comparisons: `b` within / beyond a window of `epsilon` around `a` ----
  static bool IsEqualFloat(float a, float b, float epsilon = 1e-5f) { return b >= a - epsilon && b <= a + epsilon; }
  static bool IsGreaterFloat(float a, float b, float epsilon = 1e-5f) { return b <= a - epsilon; }
  static bool IsLesserFloat(float a, float b, float epsilon = 1e-5f) { return b >= a + epsilon; }
  static bool IsEqualDouble(double a, double b, double epsilon = 1e-9) { return b >= a - epsilon && b <= a + epsilon; }
  static bool IsEqualVector2(zs::Vec2 a, zs::Vec2 b, float epsilon = 1e-5f) {
    return IsEqualFloat(a.x, b.x, epsilon) && IsEqualFloat(a.y, b.y, epsilon);
  }
  static bool IsEqualVector3(zs::Vec3 a, zs::Vec3 b, float epsilon = 1e-5f) {
    return IsEqualFloat(a.x, b.x, epsilon) && IsEqualFloat(a.y, b.y, epsilon) && IsEqualFloat(a.z, b.z, epsilon);
  }
  static bool IsEqualColor(zs::Color first, zs::Color second, bool ignoreAlpha, float epsilon = 1e-5f) {
    return IsEqualFloat(first.r, second.r, epsilon) && IsEqualFloat(first.g, second.g, epsilon) &&
           IsEqualFloat(first.b, second.b, epsilon) && (ignoreAlpha || IsEqualFloat(first.a, second.a, epsilon));
  }

  // ---- screen and assets ----
  /// Screen diagonal in inches for `dpi` pixels per inch (the platform reports no density;
  /// 160 is the usual phone baseline).
  static float DeviceDiagonalSizeInInches(float dpi = 160.f);
  /// Screen width / height.
  static float GetScreenRatio();
  /// The shader of that name, cached once found; Unknown when there is none.
  static zs::ShaderKind GetShader(const std::string& shaderName);
  /// Drops templates and assets that nothing references any more.
  static void FreeMemory();

  // ---- date and time ----
  static DateTime GetDateTimeNow();
  static DateTime GetDateTimeUtcNow();
  /// Local time (the same as GetDateTimeNow).
  static DateTime GetLocalDateTimeNow();
  /// The UTC time converted to local time.
  static DateTime GetLocalDateTimeUtcNow();
  static std::string GetDateTimeNowString(const std::string& culture = "") {
    return GetDateTimeNow().ToString(culture);
  }
  static std::string GetDateTimeUtcNowString(const std::string& culture = "") {
    return GetDateTimeUtcNow().ToString(culture);
  }
  static std::string GetLocalDateTimeNowString(const std::string& culture = "") {
    return GetLocalDateTimeNow().ToString(culture);
  }
  static std::string GetLocalDateTimeUtcNowString(const std::string& culture = "") {
    return GetLocalDateTimeUtcNow().ToString(culture);
  }
  /// Local time as "{hour}h{minute}p_{day}-{month}-{year}" (numbers unpadded).
  static std::string Get_Local_DateTimeNow_File_Format_String();

  // ---- crypto ----
  /// AES-256-CBC, PKCS7 padding, key from PBKDF2-HMAC-SHA1 (1000 iterations) over the pass
  /// phrase and a random 32-byte salt, random 16-byte IV. Base64 of salt | IV | cipher text.
  static std::string Encrypt(const std::string& plainText, const std::string& passPhrase);
  /// The plain text, or nullopt (logged) for text that is not ours or a wrong pass phrase.
  /// A wrong pass phrase can very rarely pass the padding check: then garbage comes back.
  static std::optional<std::string> Decrypt(const std::string& cipherText, const std::string& passPhrase);
  /// 32 bytes from a cryptographic random source.
  static std::vector<uint8_t> Generate256BitsOfRandomEntropy();
  /// Lower-case hexadecimal digests of the text's bytes.
  static std::string SHA256_Encryption(const std::string& text);
  static std::string Md5Sum(const std::string& text);

  // ---- files in the persistent data folder ----
  /// Path of `fileName` in the user data folder ("" when the game runs without one).
  static std::string GetFilePath(const std::string& fileName);
  /// Writes (replacing) the text; false on failure (logged).
  static bool WriteDataToFile(const std::string& fileName, const std::string& data);
  /// All text of the file; empty on any error.
  static std::string ReadDataFromFile(const std::string& fileName);

  // ---- numbers and vectors ----
  /// A remainder that is never negative for positive `b`.
  static int Module(int a, int b) { return b == 0 ? 0 : ((a % b) + b) % b; }
  static float Module(float a, float b);
  static zs::Vec2 MinVector2(zs::Vec2 a, zs::Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
  static bool IsPowerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }
  static bool IsMultipleOfFour(int x) { return x % 4 == 0; }
  static bool IsPowerOfTwo(const zs::Texture& texture);
  static bool IsMultipleOfFour(const zs::Texture& texture);

  // ---- random picks (the world's seeded random source) ----
  /// A random element; nullopt for an empty collection.
  template <class T>
  static std::optional<T> Random(const std::vector<T>& items) {
    if (items.empty()) return std::nullopt;
    return items[size_t(RandomIndex(int(items.size())))];
  }
  /// A random element not in `restricted`; nullopt when every element is restricted.
  template <class T>
  static std::optional<T> RandomWithRestriction(const std::vector<T>& items, const std::vector<T>& restricted) {
    std::vector<T> allowed;
    for (const T& x : items)
      if (std::find(restricted.begin(), restricted.end(), x) == restricted.end()) allowed.push_back(x);
    return Random(allowed);
  }
  /// As RandomWithRestriction, colours compared with epsilon 0.01.
  static std::optional<zs::Color> RandomColorWithRestriction(const std::vector<zs::Color>& items,
                                                             const std::vector<zs::Color>& restricted);
  /// In place: each position swaps with a random position at or after it.
  template <class T>
  static void ShuffleList(std::vector<T>& items) {
    for (int i = 0; i < int(items.size()); ++i)
      std::swap(items[size_t(i)], items[size_t(i + RandomIndex(int(items.size()) - i))]);
  }

  /// A new list with the first occurrence of each distinct element, in first-seen order
  /// (elements compared with ==, so handles and pointers compare by identity).
  template <class T>
  static std::vector<T> RemoveCollectionDuplicate(const std::vector<T>& items) {
    std::vector<T> out;
    out.reserve(items.size());
    for (const T& x : items)
      if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    return out;
  }

  // ---- fades (include platform/tween/tween.h to use the result) ----
  /// Sets the alpha to 0 (fade in) or 1 (fade out), then tweens it to the other end over
  /// `fadeDuration` seconds with InOutQuad. A null tween for a null target.
  static zs::Tween ShowImgFadeEffect(zs::Image* image, float fadeDuration, bool doFadeIn);
  /// The same on the skeleton's tint (a null tween while it has no skeleton).
  static zs::Tween ShowSkeAnimFadeEffect(zs::SkeletonAnimation* skeAnim, float fadeDuration, bool doFadeIn);
  /// The same on the UI skeleton's colour.
  static zs::Tween ShowSkeGraphicFadeEffect(zs::SkeletonGraphic* skeGraphic, float fadeDuration, bool doFadeIn);

  // ---- text ----
  /// Text after the last `indicatorChar`; `path` itself when there is none or it is last.
  static std::string GetOriginNameFromPath(const std::string& path, char indicatorChar);
  /// Lower-cases, then upper-cases the first character.
  static std::string GetUpperCaseFirtCharInString(const std::string& text);
  static bool IsEmailValid(const std::string& text);
  /// "1.2.3" -> "1_2_3".
  static std::string GetDLCBuildFormatVersion(const std::string& version);

 private:
  /// Uniform in [0, n).
  static int RandomIndex(int n);
};
