// The store is one SQLite table: prefs(key TEXT PRIMARY KEY, type TEXT, value).
//
// Durability: journal_mode=WAL with synchronous=FULL, in autocommit. Each write is one
// transaction whose WAL frames are synced before sqlite3_step returns, so a value survives a
// crash or power loss as soon as the setter returns. WAL keeps that to a single fsync per write
// (a rollback journal needs several); NORMAL would only survive a process crash, not power loss.
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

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

bool IsBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

using Clock = std::chrono::steady_clock;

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
    if (IsDamage(rc)) return ReplaceDamaged(lastError_);
    Log::Error("Prefs: cannot open the store " + file_ + " (" + lastError_ + "); values are kept in memory only");
    CloseDb();
    OpenMemory();
  }

  /// Longest a read or write waits for another connection's lock, in total.
  void busyWait(std::chrono::milliseconds w) {
    busyWait_ = w;
    if (db_) sqlite3_busy_timeout(db_, int(busyWait_.count()));
  }

  void Close() {
    CloseDb();
    file_.clear();
  }

  const std::string& file() const { return file_; }

  std::vector<std::pair<std::string, std::string>> Entries() {
    Ensure();
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* s = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr) != SQLITE_OK)
      return out;
    while (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(s, 0);
      const unsigned char* v = sqlite3_column_text(s, 1);
      out.emplace_back(k ? reinterpret_cast<const char*>(k) : "", v ? reinterpret_cast<const char*>(v) : "");
    }
    sqlite3_finalize(s);
    return out;
  }

  /// Reads a key of the wanted kind; false (default applies) when absent or of another kind.
  bool Get(const std::string& key, Kind kind, sqlite3_stmt*& row) {
    Ensure();
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(get_);
      sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      int rc = Step(get_);
      if (rc == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        row = get_;
        return type && std::string(type) == KindName(kind);
      }
      if (rc == SQLITE_DONE) return false;
      if (!Recover(rc, "\"" + key + "\" could not be read", "; the default is used")) return false;
    }
    return false;
  }

  /// False (with one error line saying the value was not saved) when the write failed.
  template <class Bind>
  bool Put(const std::string& key, Kind kind, Bind bind) {
    Ensure();
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(put_);
      sqlite3_bind_text(put_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(put_, 2, KindName(kind), -1, SQLITE_STATIC);
      bind(put_, 3);
      int rc = Step(put_);
      sqlite3_reset(put_);
      if (rc == SQLITE_DONE) return true;
      if (!Recover(rc, "the value of \"" + key + "\" was not saved")) return false;
    }
    return false;
  }

  bool Delete(const std::string* key) {
    Ensure();
    sqlite3_stmt* s = key ? del_ : delAll_;
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_reset(s);
      if (key) sqlite3_bind_text(s, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
      int rc = Step(s);
      sqlite3_reset(s);
      if (rc == SQLITE_DONE) return true;
      if (!Recover(rc, key ? "\"" + *key + "\" was not deleted" : std::string("the keys were not deleted")))
        return false;
    }
    return false;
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

  /// Runs a statement, retrying while another connection (another process of the game, a
  /// backup tool) holds the lock, for at most the busy wait in total. SQLite's own busy
  /// handler does most of the waiting; the loop covers the busy results it does not handle.
  int Step(sqlite3_stmt* s) {
    const auto deadline = Clock::now() + busyWait_;
    for (;;) {
      int rc = sqlite3_step(s);
      if (!IsBusy(rc) || Clock::now() >= deadline) return rc;
      sqlite3_reset(s);  // keeps the bindings
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  /// Damage found while running: replace the store and let the caller retry once. Other
  /// failures (a lock held past the busy wait, disk full, read-only folder) log one error line,
  /// `what` plus why plus `then`, and the call gives up.
  bool Recover(int rc, const std::string& what, const std::string& then = "") {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (IsDamage(rc) && !file_.empty()) {
      ReplaceDamaged(msg);
      return true;
    }
    Log::Error("Prefs: " + what + " (" + msg + ")" + then);
    return false;
  }

  /// The open store file is damaged (`reason`). It is never deleted: moved aside when its
  /// folder allows, otherwise left where it is while a store under another name in the same
  /// folder, or failing that memory, holds the values. One warning says which.
  void ReplaceDamaged(const std::string& reason) {
    CloseDb();
    const std::string damaged = file_;
    const std::string head = "Prefs: the store " + damaged + " is damaged (" + reason + ")";
    std::string aside, why;
    if (MoveAside(aside, why)) {
      if (OpenDb(file_) == SQLITE_OK) {
        Log::Warning(head + "; it was moved to " + aside + " and a fresh store begins");
        return;
      }
      Log::Warning(head + "; it was moved to " + aside + ", but a fresh store cannot be made (" + lastError_ +
                   "); values are kept in memory only");
      CloseDb();
      OpenMemory();
      return;
    }
    // A store that cannot be moved is also never replaced in place: a new file at its name is
    // impossible anyway, and its log must not meet another database.
    const std::string kept = head + " and could not be moved aside (" + why + "); it is left as it is and ";
    file_ = fs::path(damaged).parent_path().string() + "/prefs-fresh.sqlite";
    if (OpenDb(file_) == SQLITE_OK) {
      Log::Warning(kept + "values are kept in " + file_ + " instead");
      return;
    }
    Log::Warning(kept + "values are kept in memory only");
    CloseDb();
    OpenMemory();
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
    sqlite3_busy_timeout(db_, int(busyWait_.count()));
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
    const struct {
      sqlite3_stmt** s;
      const char* sql;
    } stmts[] = {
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

  /// Renames the damaged file and its write-ahead log to "<file>.damaged-<n>", n the first
  /// unused number, so nothing is lost and a stale log never replays onto the fresh store.
  /// The log goes first: when the file then cannot follow, the log is put back, and false
  /// with `why` says that nothing moved.
  bool MoveAside(std::string& aside, std::string& why) {
    std::error_code ec;
    for (int n = 1;; ++n) {
      aside = file_ + ".damaged-" + std::to_string(n);
      if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
    }
    const std::string wal = file_ + "-wal";
    bool walMoved = false;
    if (fs::exists(wal, ec)) {
      fs::rename(wal, aside + "-wal", ec);
      if (ec) {
        why = ec.message();
        return false;
      }
      walMoved = true;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
      why = ec.message();
      if (walMoved) fs::rename(aside + "-wal", wal, ec);
      return false;
    }
    fs::remove(file_ + "-shm", ec);  // an index SQLite rebuilds; it holds no values
    return true;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  std::string file_;
  std::string lastError_;
  std::chrono::milliseconds busyWait_{5000};
};

Store& S() {
  static Store s;
  return s;
}

}  // namespace

void Prefs::Open(const std::string& dataDir) { S().Open(dataDir); }
void Prefs::Close() { S().Close(); }
const std::string& Prefs::FilePath() { return S().file(); }
std::vector<std::pair<std::string, std::string>> Prefs::Entries() { return S().Entries(); }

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

namespace {
// Every write is traced whether or not it reached the disk; a failed one says so.
void TraceWrite(TraceEvent& e, bool saved) {
  if (!saved) e.Bool("saved", false);
  e.Emit();
}
}  // namespace

void Prefs::SetString(const std::string& key, const std::string& value) {
  bool saved = S().Put(key, Kind::String, [&](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), int(value.size()), SQLITE_TRANSIENT);
  });
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Str("value", value), saved);
}

void Prefs::SetInt(const std::string& key, int value) {
  bool saved = S().Put(key, Kind::Int, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Int("value", value), saved);
}

void Prefs::SetFloat(const std::string& key, float value) {
  bool saved = S().Put(key, Kind::Float, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, double(value)); });
  TraceEvent e("prefs");
  TraceWrite(e.Str("key", key).Num("value", value), saved);
}

bool Prefs::HasKey(const std::string& key) {
  sqlite3_stmt* row = nullptr;
  S().Get(key, Kind::String, row);  // `row` is set whenever the key exists, whatever its kind
  if (!row) return false;
  S().Done(row);
  return true;
}

void Prefs::DeleteKey(const std::string& key) {
  bool saved = S().Delete(&key);
  TraceEvent e("prefs");
  TraceWrite(e.Str("op", "delete").Str("key", key), saved);
}

void Prefs::DeleteAll() {
  bool saved = S().Delete(nullptr);
  TraceEvent e("prefs");
  TraceWrite(e.Str("op", "delete_all"), saved);
}

void Prefs::SetBusyWait(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  if (seconds > 60) seconds = 60;
  S().busyWait(std::chrono::milliseconds(int64_t(seconds * 1000)));
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zestrels";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/zestrels";
  return {};
}

}  // namespace zs
