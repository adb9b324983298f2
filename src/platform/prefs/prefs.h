// Key-value store of strings, ints and floats, kept in SQLite in the user data folder.
// Every write is durable when the call returns. A value stored with another type reads as the
// default. A damaged store file is never deleted: it is moved aside and a fresh store begins;
// when it cannot be moved it stays as it is and the values go to "prefs-fresh.sqlite" in the
// same folder, or to memory; one warning says which. A write that meets another connection's
// lock waits for it (5 s at most in total); a write that still fails logs one error line
// saying the value was not saved.
// Each write appears in the trace as {"ev":"prefs","key":K,"value":V} (V a string or a number,
// as written); deletions as {"ev":"prefs","op":"delete","key":K} and
// {"ev":"prefs","op":"delete_all"}; a write or deletion that failed adds "saved":false.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

  /// Opens the store in `dataDir` (file "prefs.sqlite", the folder is made if needed); empty:
  /// memory only. Called by the engine set-up. Before any Open the store is in memory.
  static void Open(const std::string& dataDir);
  static void Close();
  /// Longest a read or write waits for another connection's lock before it gives up, in
  /// seconds (0..60; 5 by default).
  static void SetBusyWait(double seconds);
  /// Path of the open store file; empty when in memory.
  static const std::string& FilePath();
  /// Every key with its value as text, in key order (for inspection; nothing is traced).
  static std::vector<std::pair<std::string, std::string>> Entries();
};

/// User data folder when none is given: $XDG_DATA_HOME/zestrels, else ~/.local/share/zestrels
/// (empty when neither HOME nor XDG_DATA_HOME is set).
std::string DefaultDataDir();

}  // namespace zs
