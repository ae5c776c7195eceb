// Storage on an embedded SQLite file: opening with DAO's rules, catalogue queries,
// keyed row access and single-row writes, plus the collation and LIKE function
// that criteria use.
#include "daoengine/sqlite_backend.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "daoengine/dao_errors.h"
#include "daoengine/fetch_rows.h"
#include "daoengine/text_compare.h"
#include "rtl/automation.h"
#include "rtl/classes.h"

namespace daoengine {

namespace {

// How each SQLite result reads as a storage failure: extended codes first, then primary
// codes; a plain SQLITE_ERROR is told apart by its message.
struct CodeKind {
  // The result code compared exactly: an extended code in kExtendedKinds, or a primary code (0 to
  // 255) in kPrimaryKinds.
  int code;
  StorageError::Kind kind;
};

// Checked before kPrimaryKinds, so SQLITE_CONSTRAINT_UNIQUE maps to kDuplicate and not to the
// kOther that its primary code SQLITE_CONSTRAINT gets; an extended code not listed here falls
// through to its primary code.
constexpr CodeKind kExtendedKinds[] = {
    {SQLITE_CONSTRAINT_UNIQUE, StorageError::kDuplicate},
    {SQLITE_CONSTRAINT_PRIMARYKEY, StorageError::kDuplicate},
    {SQLITE_CONSTRAINT_ROWID, StorageError::kDuplicate},
    {SQLITE_CONSTRAINT_FOREIGNKEY, StorageError::kForeignKey},
    {SQLITE_CONSTRAINT_NOTNULL, StorageError::kNotNull},
    {SQLITE_CONSTRAINT_CHECK, StorageError::kCheck},
    {SQLITE_READONLY_ROLLBACK, StorageError::kNeedsRecovery},
    {SQLITE_READONLY_RECOVERY, StorageError::kNeedsRecovery},
    {SQLITE_READONLY_CANTINIT, StorageError::kNeedsRecovery},
    {SQLITE_IOERR_NOMEM, StorageError::kNoMemory},
};

// Matched against the low byte of the extended code, so SQLITE_BUSY_SNAPSHOT still reads as kBusy
// and any IOERR variant other than NOMEM as kIoError; SQLITE_ERROR is absent, so it reaches the
// message table.
constexpr CodeKind kPrimaryKinds[] = {
    {SQLITE_BUSY, StorageError::kBusy},
    {SQLITE_LOCKED, StorageError::kBusy},
    {SQLITE_PROTOCOL, StorageError::kBusy},
    {SQLITE_NOTADB, StorageError::kNotADatabase},
    {SQLITE_CORRUPT, StorageError::kCorrupt},
    {SQLITE_READONLY, StorageError::kReadOnly},
    {SQLITE_PERM, StorageError::kReadOnly},
    {SQLITE_FULL, StorageError::kDiskFull},
    {SQLITE_IOERR, StorageError::kIoError},
    {SQLITE_CANTOPEN, StorageError::kCantOpen},
    {SQLITE_NOMEM, StorageError::kNoMemory},
    {SQLITE_TOOBIG, StorageError::kTooComplex},
    {SQLITE_MISMATCH, StorageError::kTypeMismatch},
    {SQLITE_CONSTRAINT, StorageError::kOther},
};

// One message pattern: where it must appear and whether the text after it names the failing
// object.
struct MessageKind {
  const char* text;  // found at the start of the message, or anywhere when anywhere is set
  bool anywhere;
  StorageError::Kind kind;
  bool subject;  // the rest of the message names the table or column
};

// Searched in order and the first match wins; only the two "no such" entries are anchored at the
// start, and only they carry a subject.
constexpr MessageKind kMessageKinds[] = {
    {"no such table: ", false, StorageError::kNoSuchTable, true},
    {"no such column: ", false, StorageError::kNoSuchColumn, true},
    {"parser stack overflow", true, StorageError::kTooComplex, false},
    {"Expression tree is too large", true, StorageError::kTooComplex, false},
    {"too many SQL variables", true, StorageError::kTooComplex, false},
    {"too many terms", true, StorageError::kTooComplex, false},
    {"too many columns", true, StorageError::kTooComplex, false},
    {"too many FROM clause terms", true, StorageError::kTooComplex, false},
    {"pattern too complex", true, StorageError::kTooComplex, false},
    {"syntax error", true, StorageError::kSyntax, false},
    {"incomplete input", true, StorageError::kSyntax, false},
    {"unrecognized token", true, StorageError::kSyntax, false},
};

// Worked case: extended SQLITE_CONSTRAINT_NOTNULL with message "NOT NULL constraint failed: t.c"
// hits the first table, sets subject to "t.c" and returns kNotNull; a plain SQLITE_ERROR with "no
// such table: x" skips both code tables and returns kNoSuchTable with subject "x".
StorageError::Kind KindOf(int extended, const std::string& msg, std::string& subject) {
  // NOT NULL and CHECK messages end with the column or constraint: "... failed: t.c".
  auto failedSubject = [&] {
    // 8 is the length of "failed: "; without that marker the subject stays empty.
    auto p = msg.find("failed: ");
    if (p != std::string::npos) subject = msg.substr(p + 8);
  };
  for (const auto& k : kExtendedKinds) {
    if (k.code != extended) continue;
    if (k.kind == StorageError::kNotNull || k.kind == StorageError::kCheck) failedSubject();
    return k.kind;
  }
  // Reached only when the extended code is not listed above.
  for (const auto& k : kPrimaryKinds)
    if (k.code == (extended & 0xFF)) return k.kind;
  // Reached only for codes in neither table, such as plain SQLITE_ERROR, whose messages vary by
  // cause.
  for (const auto& m : kMessageKinds) {
    size_t at = msg.find(m.text);
    // An anchored pattern found later in the message is skipped, so "no such table: " inside a
    // longer message does not count.
    if (at == std::string::npos || (!m.anywhere && at != 0)) continue;
    // Safe to cut at the pattern's length because every entry with a subject is anchored, so the
    // match is at offset 0.
    if (m.subject) subject = msg.substr(std::strlen(m.text));
    return m.kind;
  }
  // Any code and message matched by nothing above, including a code of 0.
  return StorageError::kOther;
}

// Registered below as the DAOTEXT collation; SQLite passes byte lengths rather than NUL-terminated
// text, so each side is wrapped with its length, and the sign of CompareTextNoCase orders the
// rows.
int CollateNoCase(void*, int n1, const void* p1, int n2, const void* p2) {
  return CompareTextNoCase(std::string_view(static_cast<const char*>(p1), static_cast<size_t>(n1)),
                           std::string_view(static_cast<const char*>(p2), static_cast<size_t>(n2)));
}

// dao_like(value, pattern): 1, 0, or Null when either is Null.
void LikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A Null on either side yields Null rather than 0, so a NOT around a LIKE test over Null stays
  // Null under SQL's three-valued logic.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // Text is fetched before its byte count, the order SQLite asks for, so the count measures the
  // UTF-8 form just produced; the null checks below give string_view a valid pointer.
  auto text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  int n1 = sqlite3_value_bytes(argv[0]);
  auto pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  int n2 = sqlite3_value_bytes(argv[1]);
  bool m = MatchesLikePattern(std::string_view(text ? text : "", static_cast<size_t>(n1)),
                              std::string_view(pattern ? pattern : "", static_cast<size_t>(n2)));
  sqlite3_result_int(ctx, m ? 1 : 0);
}

// A file left with a hot journal (its writer stopped in the middle of a transaction)
// cannot be read until the journal is rolled back, which a read-only connection may not
// do. Reading the file once through a connection that can write rolls it back, as any
// later writer would; false when this process cannot write the file.
bool RollBackInterruptedTransaction(const std::string& file) {
  // A second, short-lived connection that exists only for the rollback; the caller's read-only
  // connection is left as it was.
  sqlite3* rw = nullptr;
  // READWRITE without CREATE, so a missing file is never created here.
  int rc = sqlite3_open_v2(file.c_str(), &rw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can open a file read-only even when read-write was asked, for example when permissions
  // deny writing; such a connection cannot roll the journal back either.
  if (rc == SQLITE_OK && !sqlite3_db_readonly(rw, "main")) {
    // A brief lock held by another connection is waited out for up to one second instead of
    // failing the rollback at once.
    sqlite3_busy_timeout(rw, 1000);
    // Any read makes a writable connection roll back a hot journal before reading, so this query
    // does the recovery.
    rc = sqlite3_exec(rw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  } else if (rc == SQLITE_OK) {
    // Turns a connection that opened but cannot write into a failure, so the function returns
    // false.
    rc = SQLITE_READONLY;
  }
  // Closes on every path; sqlite3_close_v2 also accepts the handle a failed open leaves behind, or
  // a null one.
  sqlite3_close_v2(rw);
  return rc == SQLITE_OK;
}

// An uncached statement that belongs to this object alone and is finalized with it, unlike those
// from SqliteBackend::Cached, which the cache keeps.
class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }
  void Bind(int index, const rtl::Variant& value) override { SqliteBind(db_, stmt_, index, value); }
  // True for each row and false once at the end; on an error the statement is reset before the
  // connection's error is thrown.
  bool Step() override {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    // ThrowSqliteError always throws, so control never falls off the end of this non-void
    // function.
    ThrowSqliteError(db_, rc);
  }
  // Besides rewinding, clears every parameter to NULL, so values from an earlier run are not
  // reused.
  void Reset() override {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int ColumnCount() const override { return sqlite3_column_count(stmt_); }
  rtl::Variant Column(int i) const override { return SqliteColumnValue(stmt_, i); }
  int64_t ColumnInt64(int i) const override { return sqlite3_column_int64(stmt_, i); }
  // Each name is empty where SQLite gives none; an expression column, for instance, has no
  // declared type, table or origin name.
  std::vector<ResultColumnInfo> Columns() const override {
    std::vector<ResultColumnInfo> cols;
    int n = sqlite3_column_count(stmt_);
    for (int i = 0; i < n; ++i) {
      auto s = [](const char* p) { return p ? std::string(p) : std::string(); };
      cols.push_back({s(sqlite3_column_name(stmt_, i)), s(sqlite3_column_decltype(stmt_, i)),
                      s(sqlite3_column_database_name(stmt_, i)), s(sqlite3_column_table_name(stmt_, i)),
                      s(sqlite3_column_origin_name(stmt_, i))});
    }
    return cols;
  }
  int ParameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }
  std::string ParameterName(int index) const override {
    const char* n = sqlite3_bind_parameter_name(stmt_, index);
    return n ? std::string(n) : std::string();
  }
  // SqliteBackend::Execute uses this to count a write before running the statement.
  bool ReadsOnly() const override { return sqlite3_stmt_readonly(stmt_) != 0; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// Runs a cached statement to completion; resets it on every path.
struct StepGuard {
  // Not owned: the statement stays in SqliteBackend's cache and is only reset here.
  sqlite3_stmt* stmt;
  // Resetting releases the statement's read or write hold on the file even when stepping threw
  // part way through, and leaves it ready for its next use.
  ~StepGuard() { sqlite3_reset(stmt); }
};

}  // namespace

// Builds, but does not throw, the StorageError for a failed call; with a null db only rc and
// SQLite's generic text for it are used.
StorageError SqliteError(sqlite3* db, int rc) {
  int extended = db ? sqlite3_extended_errcode(db) : rc;
  // The connection's last extended code is kept only when it belongs to the same primary code as
  // rc; for example, rc SQLITE_BUSY with a stale SQLITE_CONSTRAINT_UNIQUE on the connection (low
  // byte 19, not 5) is classified from rc alone.
  if ((extended & 0xFF) != (rc & 0xFF)) extended = rc;
  // The connection's message is taken when there is one, since the SQLITE_ERROR cases in KindOf
  // are told apart only by their text.
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  std::string subject;
  auto kind = KindOf(extended, msg, subject);
  return StorageError(kind, msg, subject);
}

// Never returns; callers rely on that after a failed step.
void ThrowSqliteError(sqlite3* db, int rc) { throw SqliteError(db, rc); }

// Maps SQLite's storage class to a Variant: INTEGER to int64, FLOAT to double, TEXT to a string of
// its full byte length (embedded NULs kept), BLOB to a byte array, and anything else to Null.
rtl::Variant SqliteColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return rtl::Variant(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return rtl::Variant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      // Text before its byte count, so the length matches the UTF-8 form returned.
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return rtl::Variant(std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    case SQLITE_BLOB: {
      // A zero-length blob comes back as a null pointer, and a span of a null pointer with size 0
      // is valid.
      auto p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, i));
      size_t n = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
      return rtl::Variant::ByteArray(std::span<const uint8_t>(p, n));
    }
    default: return rtl::Variant::Null();
  }
}

namespace {

// SqliteColumnValue written into a slot that may hold an earlier value: text read into
// text reuses the slot's string storage.
void SqliteColumnInto(sqlite3_stmt* stmt, int i, rtl::Variant& out) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: out = rtl::Variant(static_cast<int64_t>(sqlite3_column_int64(stmt, i))); return;
    case SQLITE_FLOAT: out = rtl::Variant(sqlite3_column_double(stmt, i)); return;
    case SQLITE_TEXT: {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      const auto n = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
      // A string slot keeps its capacity, so rereading text of a similar length allocates nothing.
      if (out.Type() == rtl::varString) {
        out.StringRef().assign(p, n);
      } else {
        out = rtl::Variant(std::string(p, n));
      }
      return;
    }
    // Blobs and Null go through SqliteColumnValue.
    default: out = SqliteColumnValue(stmt, i); return;
  }
}

}  // namespace

// Binds one Variant at a 1-based parameter index, choosing the SQLite type from the Variant's
// type.
void SqliteBind(sqlite3* db, sqlite3_stmt* stmt, int index, const rtl::Variant& v) {
  int rc;
  switch (v.Type()) {
    // Empty and Null both store SQL NULL.
    case rtl::varEmpty: case rtl::varNull: rc = sqlite3_bind_null(stmt, index); break;
    // All integer kinds, Boolean included, are widened through AsInt64 and stored as 64-bit
    // integers.
    case rtl::varBoolean: case rtl::varByte: case rtl::varSmallint: case rtl::varInteger: case rtl::varInt64:
      rc = sqlite3_bind_int64(stmt, index, v.AsInt64());
      break;
    // Currency and Date have no storage class of their own in SQLite and are stored as the double
    // that AsDouble returns.
    case rtl::varSingle: case rtl::varDouble: case rtl::varCurrency: case rtl::varDate:
      // SQLite would bind NaN as Null: a value silently lost.
      if (std::isnan(v.AsDouble())) throw StorageError(StorageError::kTypeMismatch, "NaN has no stored form");
      rc = sqlite3_bind_double(stmt, index, v.AsDouble());
      break;
    case rtl::varString: case rtl::varOleStr:
      // SQLITE_TRANSIENT makes SQLite copy the text, so the Variant need not outlive the binding;
      // the 64-bit form takes the size_t length as it stands.
      rc = sqlite3_bind_text64(stmt, index, v.StringRef().data(), v.StringRef().size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
    default:
      // Only a byte array is accepted among the array types.
      if (v.Type() == (rtl::varArray | rtl::varByte)) {
        auto b = v.Bytes();
        // An empty array passes "" rather than a null pointer, because SQLite binds a null blob
        // pointer as NULL; this keeps a zero-length blob distinct from Null.
        rc = sqlite3_bind_blob64(stmt, index, b.empty() ? "" : static_cast<const void*>(b.data()), b.size(),
                                 SQLITE_TRANSIENT);
      } else {
        // Any other Variant type, such as an object, is refused instead of converted.
        throw StorageError(StorageError::kOther, "unsupported parameter type");
      }
  }
  // Covers the bind's own failures, for example SQLITE_RANGE for an index beyond the statement's
  // parameters.
  if (rc != SQLITE_OK) ThrowSqliteError(db, rc);
}

// Picks the storage from the connect string: "ODBC;" opens a server, an empty string or options
// only opens the embedded file named by name, and anything else is refused.
std::unique_ptr<Backend> Backend::Open(const std::string& name, const std::string& connect,
                                       const OpenOptions& options) {
  // Trims blanks at both ends, so " ODBC;DSN=x " is still a server connection.
  std::string c = connect;
  while (!c.empty() && std::isspace(static_cast<unsigned char>(c.back()))) c.pop_back();
  size_t b = 0;
  while (b < c.size() && std::isspace(static_cast<unsigned char>(c[b]))) ++b;
  c = c.substr(b);
  // Compared without regard to case: "odbc;DSN=x" goes to OpenServer with the whole trimmed
  // string.
  if (c.size() >= 5 && rtl::SameText(c.substr(0, 5), "ODBC;")) return OpenServer(name, c, options);
  // Empty, or only options after a leading ";" (as in ";PWD=..."), means the embedded file.
  if (!c.empty() && c[0] != ';') RaiseDaoError(kNoInstallableIsam);
  OpenOptions o = options;
  // ";JOURNAL=WAL" puts a file shared by several users in write-ahead-log mode, where
  // readers never wait for a writer; ";JOURNAL=DELETE" returns it to the rollback journal
  // other tools expect. Other options are not the embedded file's and are ignored.
  for (size_t at = 0; at < c.size();) {
    // Splits on ';'. For ";PWD=x;JOURNAL=wal" the pieces are "", "PWD=x" and "JOURNAL=wal": the
    // first two are skipped and the last sets journalMode to "WAL".
    size_t end = c.find(';', at);
    if (end == std::string::npos) end = c.size();
    std::string option = c.substr(at, end - at);
    at = end + 1;
    size_t eq = option.find('=');
    // The key is trimmed and compared without case, so " journal = delete " also counts.
    if (eq == std::string::npos || !rtl::SameText(rtl::Trim(option.substr(0, eq)), "JOURNAL")) continue;
    std::string mode = rtl::UpperCase(rtl::Trim(option.substr(eq + 1)));
    // Any other value, for instance TRUNCATE, raises kInvalidArgument rather than being ignored.
    if (mode != "WAL" && mode != "DELETE") RaiseDaoError(kInvalidArgument);
    o.journalMode = mode;
  }
  // The name is taken as the file's path.
  return std::make_unique<SqliteBackend>(name, o);
}

// Opens an existing file only, then proves it is a readable database and applies the journal and
// locking options; every failure closes the connection and raises a DAO error naming the path.
SqliteBackend::SqliteBackend(const std::string& path, const OpenOptions& options) {
  struct stat st {};
  // A missing path, a directory or any other non-regular file is reported as not found; nothing is
  // ever created.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) RaiseDaoError(kFileNotFound, path);
  // A relative name that starts like a URI is still a file name.
  std::string file = path.rfind("file:", 0) == 0 ? "./" + path : path;
  // NOMUTEX drops SQLite's own per-connection lock, so this connection must not be used by two
  // threads at once.
  int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  // An open that fails can still leave a handle, which is closed before raising.
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (rc == SQLITE_CANTOPEN) RaiseDaoError(kFileNotFound, path);
    RaiseDaoError(kUnrecognizedFormat, path);
  }
  // Turned on so that KindOf sees extended codes such as SQLITE_CONSTRAINT_UNIQUE.
  sqlite3_extended_result_codes(db_, 1);
  // Set before the handler is installed, because the handler reads it through this pointer.
  busyTimeoutMs_ = options.busyTimeoutMs;
  sqlite3_busy_handler(db_, &SqliteBackend::WaitWhileBusy, this);
  // Makes "COLLATE DAOTEXT" available in SQL text built elsewhere, ordering by CompareTextNoCase.
  sqlite3_create_collation_v2(db_, "DAOTEXT", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
  // Exactly two arguments; DETERMINISTIC lets SQLite use it where only deterministic functions are
  // allowed, such as index expressions.
  sqlite3_create_function_v2(db_, "dao_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction,
                             nullptr, nullptr, nullptr);
  // Closes and clears db_ before raising, so the destructor never sees a half-opened connection.
  auto fail = [&](int code) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    RaiseDaoError(code, path);
  };
  // Reading the catalogue tells a database from any other file, and a file in use.
  const char* probe = "SELECT count(*) FROM sqlite_master";
  // The first read fails for a non-database file, a locked file or a hot journal, and each case is
  // sorted out below.
  rc = sqlite3_exec(db_, probe, nullptr, nullptr, nullptr);
  // Only read-only opens retry, and RollBackInterruptedTransaction runs only when the failure was
  // kNeedsRecovery; a writable connection rolls the journal back itself.
  if (rc != SQLITE_OK && options.readOnly && SqliteError(db_, rc).kind() == StorageError::kNeedsRecovery &&
      RollBackInterruptedTransaction(file)) {
    rc = sqlite3_exec(db_, probe, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // Classified before closing, since closing discards the connection's message.
    StorageError e = SqliteError(db_, rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    switch (e.kind()) {
      // A file another connection holds locked beyond the busy timeout.
      case StorageError::kBusy: RaiseDaoError(kFileInUse, path);
      case StorageError::kCorrupt: case StorageError::kNeedsRecovery: case StorageError::kIoError:
      // Damage and resource failures keep their storage detail in the DAO error.
      case StorageError::kCantOpen: case StorageError::kNoMemory: RaiseStorageError(e, path, path, false);
      // Everything else, such as kNotADatabase, means the file is not a database.
      default: RaiseDaoError(kUnrecognizedFormat, path);
    }
  }
  if (!options.journalMode.empty() && !options.readOnly) {
    // The journal a file shared by several users asks for; the mode stays with the file.
    std::string pragma = "PRAGMA journal_mode = " + options.journalMode;
    rc = sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
    // The low byte also catches extended codes such as SQLITE_BUSY_SNAPSHOT.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) fail(kFileInUse);
    if (rc != SQLITE_OK) fail(kUnrecognizedFormat);
  }
  // Taking the lock now makes a file that is already in use fail at open time and not at the first
  // read or write.
  if (options.exclusive) {
    // Exclusive locking mode keeps the lock taken by the next transaction until close.
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    // A read-only connection takes a shared lock with a read, while a writable one takes the
    // exclusive lock through an empty write transaction; both locks are then held until close.
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db_, options.readOnly ? "SELECT count(*) FROM sqlite_master" : "BEGIN EXCLUSIVE; COMMIT",
                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Ends a transaction that BEGIN opened before COMMIT failed; its result is ignored because
      // fail raises next.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      fail(kFileInUse);
    }
  }
  // Also true when SQLite fell back to read-only, for example on a file this process may not
  // write.
  readOnly_ = options.readOnly || sqlite3_db_readonly(db_, "main") == 1;
  // The raw file handle lets ChangeStamp read the header without a statement; it is null when
  // SQLite does not give one.
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK) file_ = nullptr;
  // A file still without its first page (a new, empty database) is read the slow way.
  header_.Map(file, kHeaderBytes);
}

// Returning 0 gives up (the statement then fails with SQLITE_BUSY), and 1 asks SQLite to try
// again. With a 5000 ms timeout, the first 200 attempts sleep 0.5 ms each (about 100 ms) and later
// ones 2 ms, until 5 s have passed since attempt 0.
int SqliteBackend::WaitWhileBusy(void* self, int attempts) {
  // SQLite's own wait sleeps longer and longer between attempts; a reader then keeps
  // missing the short moments between the commits of a busy writer and gives up. Trying
  // every millisecond or two until the timeout finds them.
  auto* backend = static_cast<SqliteBackend*>(self);
  auto now = std::chrono::steady_clock::now();
  // SQLite numbers the attempts from 0 for each new wait, so each wait gets a full timeout of its
  // own.
  if (attempts == 0) backend->busySince_ = now;
  // A timeout of 0 gives up on the first call, so nothing waits.
  if (now - backend->busySince_ >= std::chrono::milliseconds(backend->busyTimeoutMs_)) return 0;
  // Microsecond sleeps: 500 for the first 200 attempts, then 2000.
  std::this_thread::sleep_for(std::chrono::microseconds(attempts < 200 ? 500 : 2000));
  return 1;
}

uint64_t SqliteBackend::ChangeStamp() {
  // Every committed write in rollback-journal mode increments the file change counter
  // (bytes 24-27 of the header). Reading it takes no locks, and no system call while the
  // header is mapped; a write-ahead log file (format byte 18 = 2) does not keep the
  // counter current, so it cannot tell. A file cut short under the mapping is read
  // through SQLite, whose short read says it cannot tell either.
  unsigned char h[10];
  // Ten bytes from offset 18 cover the format byte (h[0]) and the change counter at offsets 24-27
  // (h[6] to h[9]).
  if (!header_.Read(18, h, sizeof h) &&
      (!file_ || !file_->pMethods || file_->pMethods->xRead(file_, h, sizeof h, 18) != SQLITE_OK)) {
    return kNoStamp;
  }
  if (h[0] == 2) return kNoStamp;
  // The counter is stored big-endian, so h[6] is the most significant byte.
  uint32_t counter = (uint32_t(h[6]) << 24) | (uint32_t(h[7]) << 16) | (uint32_t(h[8]) << 8) | h[9];
  // The counter fills the high 32 bits and this connection's own write count the low ones, so
  // writes not yet committed, which leave the file's counter alone, still change the stamp;
  // counter 7 with writes_ 3 gives 0x0000000700000003.
  return (uint64_t(counter) << 32) | writes_;
}

// Cached statements are finalized first; sqlite3_close_v2 would otherwise keep the connection open
// until every one of them was finalized.
SqliteBackend::~SqliteBackend() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close_v2(db_);
}

// Statements are kept by their exact SQL text and belong to the cache; callers reset them through
// StepGuard and never finalize them, and each is finalized only with the backend.
sqlite3_stmt* SqliteBackend::Cached(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) {
    // A reused statement starts with no leftover row position and all parameters NULL, so no value
    // from its last use carries over.
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  // PERSISTENT tells SQLite the statement will be kept and reused for a long time.
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                              nullptr);
  // A text that fails to prepare is not stored, so the next call prepares it again and raises
  // again.
  if (rc != SQLITE_OK) ThrowSqliteError(db_, rc);
  cache_.emplace(sql, stmt);
  return stmt;
}

// Wraps a name in double quotes and doubles any quote inside it: a"b becomes "a""b", so any name
// reads as one identifier.
std::string SqliteBackend::QuoteIdentifier(std::string_view name) const {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

// For 3 columns the temp table is (c0, c1, c2); with 0 columns it still gets a single c0, since a
// table needs at least one column.
CopyPlan SqliteBackend::PlanCopy(const std::string& table, const std::string& query, size_t columns,
                                 bool direct) const {
  // Untyped columns keep each value as the query gave it; rowids number the rows.
  std::string cols;
  for (size_t i = 0; i < columns; ++i) cols += (i ? ", c" : "c") + std::to_string(i);
  CopyPlan plan;
  plan.create = "CREATE TEMP TABLE IF NOT EXISTS " + QuoteIdentifier(table) + " (" + (cols.empty() ? "c0" : cols) + ")";
  // A direct query is inserted as given and must yield the table's column count; otherwise it is
  // wrapped as a subquery, so any SELECT text can be used as the source.
  plan.fill = "INSERT INTO temp." + QuoteIdentifier(table) + " " + (direct ? query : "SELECT * FROM (" + query + ")");
  // Rows copied in order receive ascending rowids, which then act as the copy's keys.
  plan.keyColumn = "rowid";
  return plan;
}

// Builds the temp table that gives a table without rowids integer keys: korvane_k numbers each
// primary key, and korvane_p0, korvane_p1 and so on hold its parts. mapCols starts with ", ",
// hence the substr(2) calls below.
CopyPlan SqliteBackend::PlanKeyMap(const std::string& map, const std::string& table,
                                   const std::vector<std::string>& keyColumns, const std::string& query) const {
  // Untyped columns hold the key's parts as stored; the map's own integer key numbers them.
  std::string mapCols, pkCols;
  for (size_t i = 0; i < keyColumns.size(); ++i) {
    mapCols += ", korvane_p" + std::to_string(i);
    pkCols += (i ? ", " : "") + QuoteIdentifier(keyColumns[i]);
  }
  CopyPlan plan;
  plan.create = "CREATE TEMP TABLE IF NOT EXISTS " + QuoteIdentifier(map) + " (korvane_k INTEGER PRIMARY KEY" + mapCols + ")";
  // With no query, every row of the table is numbered in primary-key order; with a query, its
  // first columns, taken by position, are the key parts, numbered in the order the query returns
  // them.
  if (query.empty())
    plan.fill = "INSERT INTO temp." + QuoteIdentifier(map) + " (" + mapCols.substr(2) + ") SELECT " + pkCols + " FROM " +
                Qualified("main", table) + " ORDER BY " + pkCols;
  else  // numbered as the query gives its rows, as a copy of a query is
    plan.fill = "INSERT INTO temp." + QuoteIdentifier(map) + " (" + mapCols.substr(2) + ") SELECT " + mapCols.substr(2) +
                " FROM (" + query + ")";
  plan.keyColumn = "korvane_k";
  return plan;
}

// Both schema and table are quoted, so names containing dots or quotes still resolve.
std::string SqliteBackend::TableRef(const RowSource& s) const {
  return QuoteIdentifier(s.schema) + "." + QuoteIdentifier(s.table);
}

// Without a key map, the table itself; with one, each map entry is joined to the table row whose
// key parts equal it, so map entries whose row has gone yield nothing.
std::string SqliteBackend::KeyedFrom(const RowSource& s) const {
  if (s.keyMap.empty()) return TableRef(s);
  std::string on;
  for (size_t i = 0; i < s.keyColumns.size(); ++i) {
    on += i ? " AND " : "";
    on += "korvane_t." + QuoteIdentifier(s.keyColumns[i]) + " = korvane_m.korvane_p" + std::to_string(i);
  }
  return "temp." + QuoteIdentifier(s.keyMap) + " AS korvane_m JOIN " + TableRef(s) + " AS korvane_t ON " + on;
}

// The key column is used as given, not quoted, since it can be an expression such as rowid.
std::string SqliteBackend::KeyExpr(const RowSource& s) const {
  return s.keyMap.empty() ? s.keyColumn : std::string("korvane_m.korvane_k");
}

// A WHERE condition that finds the row for key parameter ?n. For n = 3 with key columns a and b it
// reads ("a", "b") = (SELECT korvane_p0, korvane_p1 FROM temp."m" WHERE korvane_k = ?3).
std::string SqliteBackend::RowOfKey(const RowSource& s, int n) const {
  std::string slot = "?" + std::to_string(n);
  if (s.keyMap.empty()) return s.keyColumn + " = " + slot;
  std::string cols, mapCols;
  for (size_t i = 0; i < s.keyColumns.size(); ++i) {
    cols += (i ? ", " : "") + QuoteIdentifier(s.keyColumns[i]);
    mapCols += (i ? ", korvane_p" : "korvane_p") + std::to_string(i);
  }
  return "(" + cols + ") = (SELECT " + mapCols + " FROM temp." + QuoteIdentifier(s.keyMap) +
         " WHERE korvane_k = " + slot + ")";
}

// Returns at most limit keys whose rows meet a SQL condition; among, when given, restricts the
// result to those keys.
std::vector<int64_t> SqliteBackend::MatchingKeys(const RowSource& source, const std::string& condition,
                                                 const std::vector<rtl::Variant>& params, size_t limit,
                                                 const std::vector<int64_t>* among) {
  // The condition's numbered parameters come first; the keys' plain ? follow them.
  std::string sql = "SELECT " + KeyExpr(source) + " FROM " + KeyedFrom(source) + " WHERE " + condition;
  // SQLite numbers a plain ? one past the highest number used so far, so when the condition uses
  // ?1 and ?2 the first key becomes ?3, matching its place in all.
  std::vector<rtl::Variant> all = params;
  if (among) {
    sql += " AND " + KeyExpr(source) + " IN (";
    for (size_t i = 0; i < among->size(); ++i) {
      sql += i ? ",?" : "?";
      all.emplace_back((*among)[i]);
    }
    sql += ")";
  }
  // A limit of 0 returns no keys.
  sql += " LIMIT " + std::to_string(limit);
  return CollectKeys(sql, all);
}

// Quoted column names in source order; with no columns it selects NULL, so the statement stays
// valid.
std::string SqliteBackend::SelectList(const RowSource& s) const {
  std::string list;
  for (size_t i = 0; i < s.columns.size(); ++i) {
    if (i) list += ", ";
    list += QuoteIdentifier(s.columns[i]);
  }
  return list.empty() ? "NULL" : list;
}

std::vector<TableInfo> SqliteBackend::Tables() {
  std::vector<TableInfo> out;
  // The wr column is 1 for WITHOUT ROWID tables, and the list is ordered without regard to case,
  // as DAO lists tables.
  sqlite3_stmt* st = Cached(
      "SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
      "AND name NOT IN ('sqlite_schema', 'sqlite_master') "
      "ORDER BY name COLLATE NOCASE");
  StepGuard g{st};
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    TableInfo t;
    // A table row always has a name, so the text is not checked for null.
    t.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    t.hasRowid = sqlite3_column_int(st, 1) == 0;
    // Other internal tables, such as sqlite_sequence, are still listed but marked as system
    // tables.
    t.system = t.name.rfind("sqlite_", 0) == 0;
    out.push_back(std::move(t));
  }
  // Any stop other than the end of the rows raises; StepGuard still resets the statement.
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  return out;
}

std::vector<ViewInfo> SqliteBackend::Views() {
  std::vector<ViewInfo> out;
  sqlite3_stmt* st = Cached("SELECT name, sql FROM main.sqlite_master WHERE type = 'view' ORDER BY name COLLATE NOCASE");
  StepGuard g{st};
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // A view without stored text gives an empty string instead of a null pointer.
    auto sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sql ? sql : ""});
  }
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  return out;
}

// Lists a table's columns in declaration order and marks a lone INTEGER primary key of a rowid
// table as the rowid's alias.
std::vector<ColumnInfo> SqliteBackend::Columns(const std::string& schema, const std::string& table) {
  std::vector<ColumnInfo> out;
  sqlite3_stmt* st = Cached("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2)");
  StepGuard g{st};
  // Bound after Cached cleared the bindings, and before stepping.
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  int pkCount = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ColumnInfo c;
    auto txt = [&](int i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return p ? std::string(p) : std::string();
    };
    c.name = txt(0);
    c.declaredType = txt(1);
    c.notNull = sqlite3_column_int(st, 2) != 0;
    // A NULL dflt_value means no default; otherwise defaultExpr holds the default as SQL
    // expression text.
    c.hasDefault = sqlite3_column_type(st, 3) != SQLITE_NULL;
    c.defaultExpr = txt(3);
    // 0 for a column outside the primary key, otherwise its 1-based position within the key.
    c.primaryKeyIndex = sqlite3_column_int(st, 4);
    if (c.primaryKeyIndex > 0) ++pkCount;
    out.push_back(std::move(c));
  }
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  // Only a single-column key can alias the rowid; a two-column key leaves rowidAlias false for
  // both columns.
  if (pkCount == 1) {
    bool hasRowid = true;
    if (schema == "main") {
      // Only main is listed by Tables, so for another schema hasRowid stays true.
      for (const auto& t : Tables())
        if (t.name == table) hasRowid = t.hasRowid;
    }
    for (auto& c : out) {
      std::string up = c.declaredType;
      for (auto& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // The declared type must be exactly INTEGER in any case: "integer" counts, while "INT" and
      // "BIGINT" do not.
      if (c.primaryKeyIndex == 1 && up == "INTEGER" && hasRowid) c.rowidAlias = true;
    }
  }
  return out;
}

// Prepares one uncached statement for the caller to own.
std::unique_ptr<Statement> SqliteBackend::Prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    ThrowSqliteError(db_, rc);
  }
  // Text holding only blanks or comments prepares to a null statement with SQLITE_OK.
  if (!stmt) throw StorageError(StorageError::kSyntax, "empty statement");
  // Only blanks and semicolons may follow, so "SELECT 1; " is accepted and "SELECT 1; SELECT 2" is
  // refused before anything runs.
  for (; tail && *tail; ++tail) {
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
      sqlite3_finalize(stmt);
      throw StorageError(StorageError::kSyntax, "characters found after end of SQL statement");
    }
  }
  return std::make_unique<SqliteStatement>(db_, stmt);
}

// Runs one statement to its end and discards any rows it returns.
int64_t SqliteBackend::Execute(const std::string& sql, const std::vector<rtl::Variant>& params) {
  auto st = Prepare(sql);
  // Counted before running, so a write that fails part way still changes ChangeStamp.
  if (!st->ReadsOnly()) ++writes_;
  st->BindAll(params);
  while (st->Step()) {
  }
  // The rows changed by the last completed INSERT, UPDATE or DELETE on this connection; after a
  // statement that writes nothing, this is an earlier statement's count.
  return sqlite3_changes64(db_);
}

// Reads column 0 of every row as a 64-bit integer.
std::vector<int64_t> SqliteBackend::CollectKeys(const std::string& sql, const std::vector<rtl::Variant>& params) {
  auto st = Prepare(sql);
  st->BindAll(params);
  std::vector<int64_t> keys;
  while (st->Step()) keys.push_back(st->ColumnInt64(0));
  // The list can be held for long, so spare capacity is given back.
  keys.shrink_to_fit();
  return keys;
}

namespace {
// Every field that the texts in ReadTexts are built from takes part, so two sources that compare
// equal yield the same SQL.
bool SameSource(const RowSource& a, const RowSource& b) {
  return a.table == b.table && a.schema == b.schema && a.columns == b.columns && a.keyColumn == b.keyColumn &&
         a.keyMap == b.keyMap && a.keyColumns == b.keyColumns;
}
}  // namespace

// Keeps the texts of the four sources used most recently, newest first; a match moves to the front
// and a new source pushes the oldest out. A returned reference can move on the next call that
// reorders or inserts.
SqliteBackend::ReadTexts& SqliteBackend::ReadTextsOf(const RowSource& source) {
  constexpr size_t kKept = 4;
  for (size_t i = 0; i < readTexts_.size(); ++i) {
    if (!SameSource(readTexts_[i].source, source)) continue;
    // Moves entry i to the front and shifts the others back by one: with i = 2, [A, B, C, D]
    // becomes [C, A, B, D].
    if (i != 0) std::rotate(readTexts_.begin(), readTexts_.begin() + static_cast<std::ptrdiff_t>(i),
                            readTexts_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return readTexts_.front();
  }
  ReadTexts t;
  t.source = source;
  const std::string key = KeyExpr(source);
  // Reads one row; the columns start at index 0.
  t.one = "SELECT " + SelectList(source) + " FROM " + KeyedFrom(source) + " WHERE " + key + " = ?1";
  // The key is the first column so that rows can be matched to the wanted keys; the source's
  // columns start at index 1.
  t.range = "SELECT " + key + ", " + SelectList(source) + " FROM " + KeyedFrom(source) + " WHERE " + key +
            " BETWEEN ?1 AND ?2 ORDER BY " + key;
  if (readTexts_.size() == kKept) readTexts_.pop_back();
  readTexts_.insert(readTexts_.begin(), std::move(t));
  return readTexts_.front();
}

// Returns false and leaves row untouched when no row has that key.
bool SqliteBackend::FetchRow(const RowSource& source, int64_t key, std::vector<rtl::Variant>& row) {
  sqlite3_stmt* st = Cached(ReadTextsOf(source).one);
  StepGuard g{st};
  sqlite3_bind_int64(st, 1, key);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) ThrowSqliteError(db_, rc);
  // Sized to the source's columns, so a row of a different length is reshaped.
  row.resize(source.columns.size());
  for (size_t i = 0; i < source.columns.size(); ++i) row[i] = SqliteColumnValue(st, static_cast<int>(i));
  return true;
}

void SqliteBackend::FetchRows(const RowSource& source, std::span<const int64_t> keys,
                              std::vector<std::vector<rtl::Variant>>& rows, std::vector<bool>& found) {
  if (!StartFetch(keys.size(), rows, found)) return;
  const size_t ncol = source.columns.size();
  // Column c of the source is read from c + 1, because column 0 of both fetch texts is the key.
  auto store = [&](sqlite3_stmt* st, size_t slot) {
    rows[slot].resize(ncol);
    for (size_t c = 0; c < ncol; ++c) SqliteColumnInto(st, static_cast<int>(c) + 1, rows[slot][c]);
    found[slot] = true;
  };
  // The merge below requires the keys to be ascending: front() and back() bound the range, and the
  // walk only moves forward.
  if (DenseRun(keys)) {
    // One range scan, merged with the wanted keys.
    sqlite3_stmt* st = Cached(ReadTextsOf(source).range);
    StepGuard g{st};
    // The keys at either end are the bounds of BETWEEN.
    sqlite3_bind_int64(st, 1, keys.front());
    sqlite3_bind_int64(st, 2, keys.back());
    size_t k = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      int64_t id = sqlite3_column_int64(st, 0);
      while (k < keys.size() && keys[k] < id) ++k;
      // Every wanted key lies below this row, so the scan stops early.
      if (k == keys.size()) break;
      // For keys 3, 4, 6 and rows 3, 5, 6: row 3 is stored; at row 5 key 4 is passed and 6 does
      // not match; row 6 is stored. Key 4 stays not found.
      if (keys[k] == id) store(st, k++);
    }
    // Leaving early through break ends with SQLITE_ROW, which is not an error.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
    return;
  }
  // Scattered keys: batches of IN lists.
  constexpr size_t kBatch = 64;
  // Maps each key of the current batch to its slot in rows and found.
  std::unordered_map<int64_t, size_t> slotOf;
  for (size_t start = 0; start < keys.size(); start += kBatch) {
    // Batches of up to 64 keys; each batch size is a separate SQL text, so at most 64 texts per
    // source reach the cache.
    size_t n = std::min(kBatch, keys.size() - start);
    std::string sql = "SELECT " + KeyExpr(source) + ", " + SelectList(source) + " FROM " + KeyedFrom(source) +
                      " WHERE " + KeyExpr(source) + " IN (";
    for (size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
    sql += ")";
    // The key values are bound rather than written into the text, so batches of the same size
    // share one cached statement.
    sqlite3_stmt* st = Cached(sql);
    StepGuard g{st};
    slotOf.clear();
    for (size_t i = 0; i < n; ++i) {
      sqlite3_bind_int64(st, static_cast<int>(i) + 1, keys[start + i]);
      // emplace keeps the first slot of a repeated key, so only that slot is filled.
      slotOf.emplace(keys[start + i], start + i);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto it = slotOf.find(sqlite3_column_int64(st, 0));
      if (it != slotOf.end()) store(st, it->second);
    }
    if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  }
}

// sqlite3_exec runs every statement in the text, so "ROLLBACK TO x; RELEASE x" works as one call.
void SqliteBackend::Run(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ThrowSqliteError(db_, rc);
}

// With levels_ above 0 but SQLite back in autocommit, the transaction no longer exists; levels_
// returns to 0 so the next BeginTransaction starts a new one.
void SqliteBackend::CheckLevelsAlive() {
  // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back.
  if (levels_ > 0 && sqlite3_get_autocommit(db_)) levels_ = 0;
}

namespace {
// Runs a statement of its own, prepared once and kept (a row's savepoint is taken and
// released around every update).
void StepToEnd(sqlite3* db, sqlite3_stmt* st) {
  // The statement is reset on return, whether stepping succeeded or not.
  StepGuard g{st};
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowSqliteError(db, rc);
}
}  // namespace

// Opens the single-row write that Commit or Rollback must close; outside any transaction BEGIN
// IMMEDIATE takes the write lock at once, so waiting and busy failures happen here and not part
// way through the write.
void SqliteBackend::BeginWrite() {
  ++writes_;
  CheckLevelsAlive();
  // Inside a transaction (the workspace's, or one SQL text began) the row joins it.
  rowSavepoint_ = !sqlite3_get_autocommit(db_);
  StepToEnd(db_, Cached(rowSavepoint_ ? "SAVEPOINT korvane_row" : "BEGIN IMMEDIATE"));
}

// If COMMIT or RELEASE throws, rowSavepoint_ keeps its value, so a later Rollback closes the same
// form.
void SqliteBackend::Commit() {
  ++writes_;
  StepToEnd(db_, Cached(rowSavepoint_ ? "RELEASE korvane_row" : "COMMIT"));
  rowSavepoint_ = false;
}

// Every step's result is ignored, so this never throws from SQLite and can run after a failed
// write.
void SqliteBackend::Rollback() {
  ++writes_;
  if (rowSavepoint_) {
    rowSavepoint_ = false;
    // SQLite may already have rolled the whole transaction back (after a full disk, say); then
    // there is no savepoint left, and CheckLevelsAlive drops the levels.
    if (!sqlite3_get_autocommit(db_)) {
      // ROLLBACK TO alone keeps the savepoint open; RELEASE then removes it, so the enclosing
      // transaction carries on as before.
      sqlite3_exec(db_, "ROLLBACK TO korvane_row; RELEASE korvane_row", nullptr, nullptr, nullptr);
      return;
    }
    CheckLevelsAlive();
  }
  // Runs only while a transaction is open, so it does nothing after SQLite has ended one by
  // itself.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {
// Level 2 is korvane_level2, and so on; level 1 is the transaction itself and has no savepoint.
std::string LevelSavepoint(int level) { return "korvane_level" + std::to_string(level); }
}  // namespace

// Three calls run BEGIN, SAVEPOINT korvane_level2 and SAVEPOINT korvane_level3, leaving levels_ at
// 3; BEGIN is deferred, so locks are taken by the first read or write.
void SqliteBackend::BeginTransaction() {
  ++writes_;
  CheckLevelsAlive();
  if (levels_ == 0) {
    // A transaction SQL text began is taken over as the outermost level.
    if (sqlite3_get_autocommit(db_)) Run("BEGIN");
  } else {
    // Named by the level it opens, so the matching commit or rollback can find it by levels_.
    Run(("SAVEPOINT " + LevelSavepoint(levels_ + 1)).c_str());
  }
  ++levels_;
}

void SqliteBackend::CommitTransaction() {
  ++writes_;
  CheckLevelsAlive();
  // Also reached when SQLite ended the transaction by itself, since CheckLevelsAlive has just set
  // levels_ to 0.
  if (levels_ == 0) throw StorageError(StorageError::kOther, "no transaction is active");
  // A failing COMMIT (another connection still reading) leaves the level open.
  Run(levels_ == 1 ? "COMMIT" : ("RELEASE " + LevelSavepoint(levels_)).c_str());
  // Lowered only after Run succeeds, since Run throws on failure.
  --levels_;
}

// Undoes the innermost level: level 1 rolls back the whole transaction, while deeper levels roll
// back to their savepoint and then release it.
void SqliteBackend::RollbackTransaction() {
  ++writes_;
  CheckLevelsAlive();
  if (levels_ == 0) throw StorageError(StorageError::kOther, "no transaction is active");
  if (levels_ == 1) {
    // A transaction SQLite already ended is not rolled back again.
    if (!sqlite3_get_autocommit(db_)) Run("ROLLBACK");
  } else {
    std::string sp = LevelSavepoint(levels_);
    // With levels_ at 2: "ROLLBACK TO korvane_level2; RELEASE korvane_level2".
    Run(("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str());
  }
  --levels_;
}

// fields holds indexes into source.columns and values the matching values, bound in the same
// order. Returns the new row's rowid, or, with a key map, the integer key it was given.
int64_t SqliteBackend::InsertRow(const RowSource& source, const std::vector<int>& fields,
                                 const std::vector<rtl::Variant>& values) {
  std::string sql = "INSERT INTO " + TableRef(source);
  // With no fields given, every column takes its default.
  if (fields.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string cols, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) {
        cols += ", ";
        marks += ", ";
      }
      // A field index must lie within source.columns.
      cols += QuoteIdentifier(source.columns[static_cast<size_t>(fields[i])]);
      marks += "?";
    }
    sql += " (" + cols + ") VALUES (" + marks + ")";
  }
  // The same set of fields yields the same text, so later inserts of that shape reuse the cached
  // statement.
  sqlite3_stmt* st = Cached(sql);
  StepGuard g{st};
  // Value i goes to ?(i + 1), the column named by fields[i].
  for (size_t i = 0; i < values.size(); ++i) SqliteBind(db_, st, static_cast<int>(i) + 1, values[i]);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  // For a rowid table the rowid itself is the key.
  if (source.keyMap.empty()) return sqlite3_last_insert_rowid(db_);
  // A table without rowids: number the new row's primary key in the key map.
  std::vector<rtl::Variant> pk;
  std::string cols, marks;
  // Each key column's value must be among those inserted; its position in fields gives its
  // position in values.
  for (size_t i = 0; i < source.keyColumns.size(); ++i) {
    auto f = std::find_if(fields.begin(), fields.end(), [&](int k) {
      return source.columns[static_cast<size_t>(k)] == source.keyColumns[i];
    });
    // A key column left out of fields is raised as kNotNull, naming that column.
    if (f == fields.end()) throw StorageError(StorageError::kNotNull, "primary key left empty", source.keyColumns[i]);
    pk.push_back(values[static_cast<size_t>(f - fields.begin())]);
    cols += (i ? ", korvane_p" : "korvane_p") + std::to_string(i);
    marks += i ? ", ?" : "?";
  }
  // Execute counts this as a write; the INTEGER PRIMARY KEY korvane_k gets the next number, which
  // sqlite3_last_insert_rowid then returns.
  Execute("INSERT INTO temp." + QuoteIdentifier(source.keyMap) + " (" + cols + ") VALUES (" + marks + ")", pk);
  return sqlite3_last_insert_rowid(db_);
}

// Sets the given fields of the row with this key and returns whether a row changed; with no fields
// it changes nothing and returns true.
bool SqliteBackend::UpdateRow(const RowSource& source, int64_t key, const std::vector<int>& fields,
                              const std::vector<rtl::Variant>& values) {
  // An UPDATE with an empty SET would not be valid SQL.
  if (fields.empty()) return true;
  auto text = [&] {
    std::string sql = "UPDATE " + TableRef(source) + " SET ";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) sql += ", ";
      sql += QuoteIdentifier(source.columns[static_cast<size_t>(fields[i])]) + " = ?";
    }
    // The key parameter comes after the values: with 2 values, the key is ?3.
    return sql + " WHERE " + RowOfKey(source, static_cast<int>(values.size()) + 1);
  };
  sqlite3_stmt* st = nullptr;
  // Texts are kept only when there is one value per field; any other shape builds the text afresh.
  if (values.size() == fields.size()) {
    // The texts of the last few sets of fields updated are kept with their source.
    auto& updates = ReadTextsOf(source).updates;
    // Matched by the exact list of field indexes, order included.
    auto known = std::find_if(updates.begin(), updates.end(), [&](const auto& u) { return u.first == fields; });
    if (known == updates.end()) {
      constexpr size_t kKeptUpdates = 8;
      // Up to eight texts per source are kept, newest first; the oldest is dropped.
      if (updates.size() == kKeptUpdates) updates.pop_back();
      // emplace returns an iterator to the new front entry, which is used right away.
      known = updates.emplace(updates.begin(), fields, text());
    }
    // The text is then looked up in the statement cache, so the SQL is built and parsed once per
    // set of fields.
    st = Cached(known->second);
  } else {
    st = Cached(text());
  }
  StepGuard g{st};
  for (size_t i = 0; i < values.size(); ++i) SqliteBind(db_, st, static_cast<int>(i) + 1, values[i]);
  // The key is bound as an integer and used as written by RowOfKey.
  sqlite3_bind_int64(st, static_cast<int>(values.size()) + 1, key);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  // Counts only the rows this UPDATE changed; 0 when no row had the key.
  bool changed = sqlite3_changes(db_) > 0;
  // A changed primary key is renumbered under the same key in the key map.
  for (size_t i = 0; changed && i < source.keyColumns.size(); ++i) {
    // For each key column among the updated fields, the map's part is set to the new value, so the
    // same integer key still finds the row.
    for (size_t k = 0; k < fields.size(); ++k) {
      if (source.columns[static_cast<size_t>(fields[k])] != source.keyColumns[i]) continue;
      // Runs through Execute, which counts one more write.
      Execute("UPDATE temp." + QuoteIdentifier(source.keyMap) + " SET korvane_p" + std::to_string(i) +
                  " = ? WHERE korvane_k = ?",
              {values[k], rtl::Variant(key)});
    }
  }
  // False when the key matched no row.
  return changed;
}

// Removes the row with this key and returns whether a row was removed; with a key map, its entry
// is left, and KeyedFrom's join finds no row for it any more.
bool SqliteBackend::DeleteRow(const RowSource& source, int64_t key) {
  // RowOfKey with n = 1 matches the single bound key, and the text is cached once per source.
  sqlite3_stmt* st = Cached("DELETE FROM " + TableRef(source) + " WHERE " + RowOfKey(source, 1));
  StepGuard g{st};
  sqlite3_bind_int64(st, 1, key);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) ThrowSqliteError(db_, rc);
  // Counts the rows this DELETE removed.
  return sqlite3_changes(db_) > 0;
}

}  // namespace daoengine
