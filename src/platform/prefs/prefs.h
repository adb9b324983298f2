// Key-value store of strings, ints and floats, kept in SQLite in the user data folder.
// Every write is durable when the call returns. A value stored with another type reads as the
// default. A damaged store file is moved aside (kept), a fresh store begins, and a warning is
// logged. Each write appears in the trace as {"ev":"prefs","key":K,"value":V}.
#pragma once

#include <string>

namespace zs {

struct Prefs {
  static std::string GetString(const std::string& key, const std::string& def = "");
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Kept for call sites written against engines that buffer writes; writes are already durable.
  static void Save() {}

  /// Opens the store in `dataDir` (file "prefs.sqlite"); empty: memory only. Called by the engine set-up.
  static void Open(const std::string& dataDir);
  static void Close();
};

}  // namespace zs
