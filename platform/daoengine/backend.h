// The storage interface under the engine's object model: opening a database, its
// catalogue, key queries, fetching rows by key, writing one row inside a
// transaction, and locking. The embedded SQLite file is one implementation; a
// server database can implement the same interface, chosen by the connect text.
//
// Values cross this interface in their storage form, as rtl::Variant: Null,
// 64-bit integer (varInt64), double, UTF-8 text (varString) or bytes (byte array).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/variant.h"

namespace daoengine {

// A failure reported by storage, classified so the engine can answer with DAO's error.
class StorageError : public std::runtime_error {
 public:
  enum Kind {
    kBusy,           // locked by another connection beyond the busy timeout
    kDuplicate,      // unique or primary key constraint
    kForeignKey,     // a related record is required
    kNotNull,        // a NOT NULL column got Null
    kCheck,          // a CHECK constraint refused the row
    kNotADatabase,   // the file is not a database
    kCorrupt,        // the file is a damaged database
    kReadOnly,       // storage refused a write
    kNeedsRecovery,  // an interrupted transaction must be rolled back by a connection that can write
    kDiskFull,       // no room left on the disk
    kIoError,        // the operating system failed a read or write
    kCantOpen,       // a file storage needs (journal, temporary file) could not be opened
    kNoMemory,       // storage ran out of memory
    kTooComplex,     // a statement beyond storage's limits (nesting, parameters, size)
    kTypeMismatch,   // a value storage cannot keep in its column
    kNoSuchTable,    // SQL names a missing table
    kNoSuchColumn,   // SQL names a missing column
    kSyntax,         // SQL text is malformed
    kConnection,     // the connection to a database server failed or was lost
    kTimeout,        // a server cancelled a statement that ran beyond its time limit
    kAmbiguousName,  // a name matches several stored names that differ only in case
    kOther,
  };
  StorageError(Kind kind, std::string message, std::string subject = {})
      : std::runtime_error(message), kind_(kind), subject_(std::move(subject)) {}
  Kind kind() const { return kind_; }
  // The table or column a message names ("no such table: X" gives X), when known.
  const std::string& subject() const { return subject_; }

 private:
  Kind kind_;
  std::string subject_;
};

// Raises the DAO error of a storage failure: the database's name and the SQL or object
// the failure concerns fill its text; a lock met while writing is an update error, one
// met while reading a read error.
[[noreturn]] void RaiseStorageError(const StorageError& e, const std::string& database, const std::string& context,
                                    bool writing);

// Which of several stored names differing only in case a name means: the one spelled
// exactly so, else the only one; "" for none. Several and none exact: a kAmbiguousName
// StorageError naming them all.
std::string MeantName(const std::vector<std::string>& stored, const std::string& written);
std::string AmbiguousNameMessage(const std::string& written, const std::vector<std::string>& stored);

// A column of a table as the catalogue declares it.
struct ColumnInfo {
  std::string name;
  std::string declaredType;
  bool notNull = false;
  bool hasDefault = false;
  std::string defaultExpr;  // the declared default, as SQL text
  // 1-based position in the primary key, 0 when not part of it; a server table without
  // one is keyed by a unique index over NOT NULL columns, counted here as its primary key.
  int primaryKeyIndex = 0;
  bool rowidAlias = false;  // INTEGER PRIMARY KEY: filled in by storage when left Null
};

struct TableInfo {
  std::string name;
  bool system = false;  // storage's own tables and the engine's catalogue
  bool hasRowid = true;
  // An integer column storage identifies rows by, where it has no rowid (a server
  // table's integer primary key); empty: the rowid.
  std::string keyColumn;
};

struct ViewInfo {
  std::string name;
  std::string sql;  // the SELECT the view stands for
};

// A result column of a query, with where its values come from when the column is a
// plain column of a table (empty origin for expressions).
struct ResultColumnInfo {
  std::string name;
  std::string declaredType;
  std::string originSchema;
  std::string originTable;
  std::string originColumn;
};

// How a private copy of a query's rows is made: create makes the temporary table (doing
// nothing when it exists), fill adds the rows in the query's order, keyColumn numbers them.
struct CopyPlan {
  std::string create;
  std::string fill;
  std::string keyColumn;
};

// A prepared query with positional parameters (1-based).
class Statement {
 public:
  virtual ~Statement() = default;
  virtual void Bind(int index, const rtl::Variant& value) = 0;
  void BindAll(const std::vector<rtl::Variant>& values) {
    for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
  }
  virtual bool Step() = 0;  // true while a row is available
  virtual void Reset() = 0;
  virtual int ColumnCount() const = 0;
  virtual rtl::Variant Column(int i) const = 0;
  virtual int64_t ColumnInt64(int i) const = 0;
  virtual std::vector<ResultColumnInfo> Columns() const = 0;
  virtual int ParameterCount() const = 0;
  virtual std::string ParameterName(int index) const = 0;
  // True for statements that only read (queries).
  virtual bool ReadsOnly() const = 0;
};

// How long a statement waits for a file another connection holds before it gives up.
// A commit holds a shared file against readers for as long as the disk takes to sync it,
// which on a busy or slow disk is seconds, not milliseconds.
inline constexpr int kDefaultBusyTimeoutMs = 5000;

struct OpenOptions {
  bool exclusive = false;
  bool readOnly = false;
  int busyTimeoutMs = kDefaultBusyTimeoutMs;
  std::string journalMode;  // "WAL" or "DELETE" to set the file's journal; empty leaves it
  // A server login from the workspace: used where the connect text names no user or the
  // same one, and kept only while connecting.
  std::string user;
  std::string password;
};

// Where the rows of a keyed recordset live: a table and the column behind each field.
// Keys are rowids (or a server table's integer key); a table without them is reached
// through a key map, a table in the temporary schema that numbers its primary keys
// (keys are then those numbers).
struct RowSource {
  std::string schema = "main";
  std::string table;
  std::vector<std::string> columns;
  std::string keyColumn = "rowid";      // the rowid's name in this table (a column may hide "rowid")
  std::string keyMap;                   // the key map's name; empty for rowid tables
  std::vector<std::string> keyColumns;  // the primary key's columns, with a key map
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens a database by name and connect text; an empty connect text is the embedded
  // SQLite file. Raises the DAO errors for a missing file (3024), a file that is no
  // database (3343), a file in use (3045) and an unknown connect kind (3170).
  static std::unique_ptr<Backend> Open(const std::string& name, const std::string& connect,
                                       const OpenOptions& options);

  // Opens a server database from "ODBC;..." connect text; raises 3170 for a driver no
  // backend serves and 3151 when the server cannot be reached or refuses the login.
  static std::unique_ptr<Backend> OpenServer(const std::string& name, const std::string& connect,
                                             const OpenOptions& options);

  virtual bool ReadOnly() const = 0;
  // False once a server connection is lost: such a connection is never shared again.
  virtual bool Connected() const { return true; }

  // Catalogue.
  virtual std::vector<TableInfo> Tables() = 0;
  virtual std::vector<ViewInfo> Views() = 0;
  virtual std::vector<ColumnInfo> Columns(const std::string& schema, const std::string& table) = 0;

  // Queries. Prepared statements are the backend's; the caller owns the handle.
  virtual std::unique_ptr<Statement> Prepare(const std::string& sql) = 0;
  // Runs a statement that returns no rows (or whose rows are ignored); rows changed.
  virtual int64_t Execute(const std::string& sql, const std::vector<rtl::Variant>& params = {}) = 0;
  // The first column of every row of a query, as keys.
  virtual std::vector<int64_t> CollectKeys(const std::string& sql, const std::vector<rtl::Variant>& params) = 0;

  // Keys of the rows meeting a condition (parenthesised SQL over the source's columns
  // whose parameters are numbered 1..n, as ? or ?N), at most limit of them, or only among
  // the given keys when among is set.
  virtual std::vector<int64_t> MatchingKeys(const RowSource& source, const std::string& condition,
                                            const std::vector<rtl::Variant>& params, size_t limit,
                                            const std::vector<int64_t>* among) = 0;

  // Rows by key: FetchRow reads one (false when the key is gone); FetchRows reads
  // many, filling rows[i] for keys[i] and found[i] telling which still exist (rows
  // may hold an earlier call's rows, whose storage is reused).
  virtual bool FetchRow(const RowSource& source, int64_t key, std::vector<rtl::Variant>& row) = 0;
  virtual void FetchRows(const RowSource& source, std::span<const int64_t> keys,
                         std::vector<std::vector<rtl::Variant>>& rows, std::vector<bool>& found) = 0;

  // A hint that FetchRows will soon be asked for these keys: storage may start reading
  // them now, so that the read overlaps the caller's work with the rows it has.
  // Ignoring the hint is always correct.
  virtual void FetchRowsAhead(const RowSource& source, std::span<const int64_t> keys) {
    (void)source;
    (void)keys;
  }

  // Writing one row; callers bracket these with BeginWrite and Commit or Rollback.
  // Inside a transaction (a workspace's, or one SQL opened) the row's write joins it
  // and Rollback undoes only that row's write.
  virtual void BeginWrite() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Inside a write: keeps other clients from changing the catalogue through this engine
  // until the write ends (a file's write lock already does).
  virtual void LockCatalogue() {}

  // A workspace's transactions, nested: level 1 is the outermost, each further level
  // can be committed into the one around it or rolled back alone. Rolling back the
  // outermost level undoes every write since it began.
  virtual void BeginTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
  virtual int TransactionLevel() const = 0;
  virtual int64_t InsertRow(const RowSource& source, const std::vector<int>& fields,
                            const std::vector<rtl::Variant>& values) = 0;
  virtual bool UpdateRow(const RowSource& source, int64_t key, const std::vector<int>& fields,
                         const std::vector<rtl::Variant>& values) = 0;
  virtual bool DeleteRow(const RowSource& source, int64_t key) = 0;

  // Inserts one row as one write of its own (its own transaction, or one step of the
  // workspace's); the new row's key. Nothing is written when it fails.
  virtual int64_t InsertAlone(const RowSource& source, const std::vector<int>& fields,
                              const std::vector<rtl::Variant>& values);

  // Writes fields of the row with the key only while it still holds `expected` (every
  // column of the source, as read when the edit began), as one write of its own: its
  // own transaction, or one step of the workspace's. Otherwise nothing is written and
  // `now` gets the stored row (kChanged), or the row is gone (kGone).
  enum class Checked { kWritten, kChanged, kGone };
  virtual Checked UpdateUnchanged(const RowSource& source, int64_t key, const std::vector<int>& fields,
                                  const std::vector<rtl::Variant>& values, const std::vector<rtl::Variant>& expected,
                                  std::vector<rtl::Variant>& now);

  // A value that changes whenever stored data may have changed (by this connection or
  // another one) since it was last taken; kNoStamp when storage cannot tell. Rows read
  // after taking a stamp may be reused while the stamp stays the same.
  static constexpr uint64_t kNoStamp = UINT64_MAX;
  virtual uint64_t ChangeStamp() = 0;

  // Quoting of identifiers for SQL the engine builds itself.
  virtual std::string QuoteIdentifier(std::string_view name) const = 0;
  // A table's name qualified by schema for SQL: schema "main" is the database's own
  // tables, "temp" the connection's temporary ones.
  virtual std::string Qualified(std::string_view schema, std::string_view table) const {
    return std::string(schema) + "." + QuoteIdentifier(table);
  }
  // The statements that copy a query's rows (its column count given; direct: the query
  // is a plain SELECT that can feed an INSERT as it is) into the temporary table named,
  // with columns c0, c1, ...
  virtual CopyPlan PlanCopy(const std::string& table, const std::string& query, size_t columns, bool direct) const = 0;
  // A column as criteria compare it: the quoted name, or an expression giving storage's
  // form of the DAO type (a server's boolean read as 0/1).
  virtual std::string CriteriaColumn(std::string_view column, int daoType) const {
    (void)daoType;
    return QuoteIdentifier(column);
  }
  // The statements of a key map (see RowSource) for a table's primary key columns, in
  // key order: create makes the map (doing nothing when it exists), fill numbers every
  // key in key order, keyColumn is the number's column. With a query (a SELECT over the
  // table whose first columns are the key's parts, named korvane_p0, korvane_p1, ...),
  // fill numbers only the keys the query gives, in the query's order.
  virtual CopyPlan PlanKeyMap(const std::string& map, const std::string& table,
                              const std::vector<std::string>& keyColumns, const std::string& query = {}) const = 0;
};

}  // namespace daoengine
