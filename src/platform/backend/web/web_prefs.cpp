// The key-value store of the browser build, over the page's localStorage: a write is in the
// browser's storage when the call returns (setItem is synchronous), with nothing to flush at
// unload, which an SQLite file in the browser's file system would need after every write.
// Entries are "zestrels:<key>" -> "<kind>:<text>" (kind s, i or f), so a value stored with
// another type reads as the default, as in the native store. All entries are read once at
// Open; reads come from that copy. Storage that is refused (private modes, blocked by the
// user) or full logs a warning and the game goes on with the values in memory.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/trace/trace.h"

// The page side, in web_library.js.
extern "C" {
int zs_ls_usable();
char* zs_ls_dump();  // every stored entry as one JSON object, in memory the caller frees
int zs_ls_set(const char* key, const char* value);
int zs_ls_remove(const char* key);
int zs_ls_clear();
}

namespace zs {
namespace {

struct Store {
  std::map<std::string, std::string> values;  // key -> "<kind>:<text>"
  bool browser = false;                       // false: memory only
  std::string path;
  std::set<std::string> warned;

  void Open(const std::string& dataDir) {
    values.clear();
    browser = false;
    path.clear();
    if (dataDir.empty()) return;
    int usable = zs_ls_usable();
    if (usable < 0) return;  // no page (tests under node): memory, as for an empty dataDir
    if (usable == 0) {
      Log::Warning("The browser refuses this page its storage: the fruit and settings last until the page closes");
      return;
    }
    browser = true;
    path = "localStorage";
    char* dump = zs_ls_dump();
    auto j = nlohmann::json::parse(dump, nullptr, false);
    std::free(dump);
    if (j.is_object())
      for (auto& [k, v] : j.items())
        if (v.is_string()) values[k] = v.get<std::string>();
  }

  const std::string* Find(const std::string& key, char kind) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.size() < 2 || it->second[0] != kind || it->second[1] != ':') return nullptr;
    return &it->second;
  }

  bool Put(const std::string& key, char kind, const std::string& text) {
    std::string stored = std::string(1, kind) + ":" + text;
    values[key] = stored;
    if (!browser) return true;
    if (zs_ls_set(key.c_str(), stored.c_str())) return true;
    if (warned.insert(key).second)
      Log::Warning("The browser did not store '" + key + "' (storage full or refused): it lasts until the page closes");
    return false;
  }

  bool Remove(const std::string* key) {
    if (key)
      values.erase(*key);
    else
      values.clear();
    if (!browser) return true;
    bool ok = key ? zs_ls_remove(key->c_str()) : zs_ls_clear();
    if (!ok) Log::Warning("The browser did not delete " + (key ? "'" + *key + "'" : std::string("the stored values")));
    return ok;
  }
};

Store& S() {
  static Store s;
  return s;
}

void TraceWrite(TraceEvent& e, bool saved) {
  if (!saved) e.Bool("saved", false);
  e.Emit();
}

}  // namespace

void Prefs::Open(const std::string& dataDir) { S().Open(dataDir); }
void Prefs::Close() {}
const std::string& Prefs::FilePath() { return S().path; }
void Prefs::SetBusyWait(double) {}  // one page, one store: nobody else holds a lock

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  const std::string* v = S().Find(key, 's');
  return v ? v->substr(2) : def;
}

int Prefs::GetInt(const std::string& key, int def) {
  const std::string* v = S().Find(key, 'i');
  if (!v) return def;
  char* end = nullptr;
  long long n = std::strtoll(v->c_str() + 2, &end, 10);
  if (end == v->c_str() + 2 || *end || n < INT32_MIN || n > INT32_MAX) return def;
  return int(n);
}

float Prefs::GetFloat(const std::string& key, float def) {
  const std::string* v = S().Find(key, 'f');
  if (!v) return def;
  char* end = nullptr;
  float f = std::strtof(v->c_str() + 2, &end);
  if (end == v->c_str() + 2 || *end) return def;
  return f;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  bool saved = S().Put(key, 's', value);
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Str("value", value), saved);
}

void Prefs::SetInt(const std::string& key, int value) {
  bool saved = S().Put(key, 'i', std::to_string(value));
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Int("value", value), saved);
}

void Prefs::SetFloat(const std::string& key, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  bool saved = S().Put(key, 'f', text);
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Num("value", value), saved);
}

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
  bool saved = S().Remove(&key);
  TraceEvent e("prefs");
  TraceWrite(e.Str("op", "delete").Str("key", key), saved);
}

void Prefs::DeleteAll() {
  bool saved = S().Remove(nullptr);
  TraceEvent e("prefs");
  TraceWrite(e.Str("op", "delete_all"), saved);
}

std::string DefaultDataDir() { return "localStorage"; }  // any non-empty name: the page's storage

}  // namespace zs

/// The page's view of the store (the browser test reads what the game reads after a reload):
/// the string stored under `key`, "" when there is none. Memory owned by the store.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zs_web_prefs_string(const char* key) {
  static std::string last;
  last = key ? zs::Prefs::GetString(key) : std::string();
  return last.c_str();
}
