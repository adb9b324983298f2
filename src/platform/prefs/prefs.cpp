// The store is one SQLite table: prefs(key TEXT PRIMARY KEY, type TEXT, value).
//
// Durability: journal_mode=WAL with synchronous=FULL, in autocommit. Each write is one
// transaction whose WAL frames are synced before sqlite3_step returns, so a value survives a
// crash or power loss as soon as the setter returns. WAL keeps that to a single fsync per write
// (a rollback journal needs several); NORMAL would only survive a process crash, not power loss.
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace zs {
namespace fs = std::filesystem;
namespace {

enum class Kind { String, Int, Float };
const char* KindName(Kind k) { return k == Kind::String ? "string" : k == Kind::Int ? "int" : "float"; }

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

class Store {
 public:
  ~Store() { Close(); }

  void Open(const std::string& dataDir) {
    Close();
    if (dataDir.empty()) return OpenMemory();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    file_ = dataDir + "/prefs.sqlite";
    int rc = OpenDb(file_);
    if (rc == SQLITE_OK) return;
    if (IsDamage(rc)) {
      std::string reason = lastError_;
      CloseDb();
      std::string aside = MoveAside();
      Log::Warning("Prefs: the store " + file_ + " is damaged (" + reason + "); it was moved to " + aside +
                   " and a fresh store begins");
      if (OpenDb(file_) == SQLITE_OK) return;
    }
    Log::Error("Prefs: cannot open the store " + file_ + " (" + lastError_ + "); values are kept in memory only");
    CloseDb();
    OpenMemory();
  }

  void Close() {
    CloseDb();
    file_.clear();
  }

  const std::string& file() const { return file_; }

  /// Reads a key of the wanted kind; false (default applies) when absent or of another kind.
  bool Get(const std::string& key, Kind kind, sqlite3_stmt*& row) {
    Ensure();
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(get_);
      sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      int rc = sqlite3_step(get_);
      if (rc == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        row = get_;
        return type && std::string(type) == KindName(kind);
      }
      if (rc == SQLITE_DONE) return false;
      if (!Recover(rc, "read \"" + key + "\"")) return false;
    }
    return false;
  }

  template <class Bind> void Put(const std::string& key, Kind kind, Bind bind) {
    Ensure();
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(put_);
      sqlite3_bind_text(put_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(put_, 2, KindName(kind), -1, SQLITE_STATIC);
      bind(put_, 3);
      int rc = sqlite3_step(put_);
      sqlite3_reset(put_);
      if (rc == SQLITE_DONE) return;
      if (!Recover(rc, "save \"" + key + "\"")) return;
    }
  }

  void Delete(const std::string* key) {
    Ensure();
    sqlite3_stmt* s = key ? del_ : delAll_;
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(s);
      if (key) sqlite3_bind_text(s, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
      int rc = sqlite3_step(s);
      sqlite3_reset(s);
      if (rc == SQLITE_DONE) return;
      if (!Recover(rc, key ? "delete \"" + *key + "\"" : std::string("delete every key"))) return;
    }
  }

  void Done(sqlite3_stmt* s) { sqlite3_reset(s); }

 private:
  void Ensure() {
    if (!db_) OpenMemory();
  }

  void OpenMemory() {
    file_.clear();
    if (OpenDb(":memory:") != SQLITE_OK) Log::Error("Prefs: cannot open an in-memory store: " + lastError_);
  }

  /// Damage found while running: move the file aside, start fresh and let the caller retry once.
  /// Other failures (disk full, read-only folder) are logged and the call gives up.
  bool Recover(int rc, const std::string& what) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (IsDamage(rc) && !file_.empty()) {
      std::string file = file_;
      CloseDb();
      file_ = file;
      std::string aside = MoveAside();
      Log::Warning("Prefs: the store " + file_ + " is damaged (" + msg + "); it was moved to " + aside +
                   " and a fresh store begins");
      if (OpenDb(file_) == SQLITE_OK) return true;
      Log::Error("Prefs: cannot open a fresh store " + file_ + " (" + lastError_ + "); values are kept in memory only");
      CloseDb();
      OpenMemory();
      return true;
    }
    Log::Error("Prefs: could not " + what + ": " + msg);
    return false;
  }

  int Fail(int rc) {
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }

  int Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc;
  }

  int OpenDb(const std::string& path) {
    lastError_.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);  // another process of the game may hold the write lock briefly
    if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc);
    if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(rc);
    // A damaged page is found here rather than on some later read.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return Fail(rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc);
    if (verdict != "ok") {
      for (char& ch : verdict)
        if (ch == '\n') ch = ' ';
      lastError_ = "integrity check: " + verdict;
      return SQLITE_CORRUPT;
    }
    if ((rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")) !=
        SQLITE_OK)
      return Fail(rc);
    // A table of another shape (a foreign file) fails to prepare: treated as damage.
    const struct { sqlite3_stmt** s; const char* sql; } stmts[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&put_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&del_, "DELETE FROM prefs WHERE key = ?1"},
        {&delAll_, "DELETE FROM prefs"},
    };
    for (auto& st : stmts) {
      if ((rc = sqlite3_prepare_v2(db_, st.sql, -1, st.s, nullptr)) != SQLITE_OK) {
        Fail(rc);
        return rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
      }
    }
    return SQLITE_OK;
  }

  void CloseDb() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_, &delAll_}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  /// Renames the damaged file (and its write-ahead log) to "<file>.damaged-<n>", n the first
  /// unused number, so nothing is lost and a stale log never replays onto the fresh store.
  std::string MoveAside() {
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
      aside = file_ + ".damaged-" + std::to_string(n);
      if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
      Log::Error("Prefs: could not move " + file_ + " aside: " + ec.message());
      fs::remove(file_, ec);
    }
    if (fs::exists(file_ + "-wal", ec)) fs::rename(file_ + "-wal", aside + "-wal", ec);
    fs::remove(file_ + "-shm", ec);
    return aside;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  std::string file_;
  std::string lastError_;
};

Store& S() {
  static Store s;
  return s;
}

}  // namespace

void Prefs::Open(const std::string& dataDir) { S().Open(dataDir); }
void Prefs::Close() { S().Close(); }
const std::string& Prefs::FilePath() { return S().file(); }

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  sqlite3_stmt* row = nullptr;
  if (!S().Get(key, Kind::String, row)) {
    if (row) S().Done(row);
    return def;
  }
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  std::string v = text ? std::string(text, size_t(sqlite3_column_bytes(row, 1))) : std::string();
  S().Done(row);
  return v;
}

int Prefs::GetInt(const std::string& key, int def) {
  sqlite3_stmt* row = nullptr;
  if (!S().Get(key, Kind::Int, row)) {
    if (row) S().Done(row);
    return def;
  }
  sqlite3_int64 v = sqlite3_column_int64(row, 1);
  S().Done(row);
  return int(v);
}

float Prefs::GetFloat(const std::string& key, float def) {
  sqlite3_stmt* row = nullptr;
  if (!S().Get(key, Kind::Float, row)) {
    if (row) S().Done(row);
    return def;
  }
  double v = sqlite3_column_double(row, 1);
  S().Done(row);
  return float(v);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  S().Put(key, Kind::String, [&](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), int(value.size()), SQLITE_TRANSIENT);
  });
  TraceEvent("prefs").Str("key", key).Str("value", value).Emit();
}

void Prefs::SetInt(const std::string& key, int value) {
  S().Put(key, Kind::Int, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
  TraceEvent("prefs").Str("key", key).Int("value", value).Emit();
}

void Prefs::SetFloat(const std::string& key, float value) {
  S().Put(key, Kind::Float, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, double(value)); });
  TraceEvent("prefs").Str("key", key).Num("value", value).Emit();
}

bool Prefs::HasKey(const std::string& key) {
  sqlite3_stmt* row = nullptr;
  S().Get(key, Kind::String, row);  // `row` is set whenever the key exists, whatever its kind
  if (!row) return false;
  S().Done(row);
  return true;
}

void Prefs::DeleteKey(const std::string& key) {
  S().Delete(&key);
  TraceEvent("prefs").Str("op", "delete").Str("key", key).Emit();
}

void Prefs::DeleteAll() {
  S().Delete(nullptr);
  TraceEvent("prefs").Str("op", "delete_all").Emit();
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zestrels";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/zestrels";
  return {};
}

}  // namespace zs
