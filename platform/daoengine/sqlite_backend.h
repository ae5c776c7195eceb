// The embedded SQLite implementation of the storage interface.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "daoengine/backend.h"
#include "daoengine/mapped_header.h"

namespace daoengine {

class SqliteBackend : public Backend {
 public:
  // Opens an existing file; raises the DAO errors described at Backend::Open.
  SqliteBackend(const std::string& path, const OpenOptions& options);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  bool ReadOnly() const override { return readOnly_; }
  std::vector<TableInfo> Tables() override;
  std::vector<ViewInfo> Views() override;
  std::vector<ColumnInfo> Columns(const std::string& schema, const std::string& table) override;
  std::unique_ptr<Statement> Prepare(const std::string& sql) override;
  int64_t Execute(const std::string& sql, const std::vector<rtl::Variant>& params) override;
  std::vector<int64_t> CollectKeys(const std::string& sql, const std::vector<rtl::Variant>& params) override;
  std::vector<int64_t> MatchingKeys(const RowSource& source, const std::string& condition,
                                    const std::vector<rtl::Variant>& params, size_t limit,
                                    const std::vector<int64_t>* among) override;
  bool FetchRow(const RowSource& source, int64_t key, std::vector<rtl::Variant>& row) override;
  void FetchRows(const RowSource& source, std::span<const int64_t> keys,
                 std::vector<std::vector<rtl::Variant>>& rows, std::vector<bool>& found) override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  int64_t InsertRow(const RowSource& source, const std::vector<int>& fields,
                    const std::vector<rtl::Variant>& values) override;
  bool UpdateRow(const RowSource& source, int64_t key, const std::vector<int>& fields,
                 const std::vector<rtl::Variant>& values) override;
  bool DeleteRow(const RowSource& source, int64_t key) override;
  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;
  int TransactionLevel() const override { return levels_; }
  std::string QuoteIdentifier(std::string_view name) const override;
  uint64_t ChangeStamp() override;
  CopyPlan PlanCopy(const std::string& table, const std::string& query, size_t columns, bool direct) const override;
  CopyPlan PlanKeyMap(const std::string& map, const std::string& table,
                      const std::vector<std::string>& keyColumns, const std::string& query) const override;

  sqlite3* handle() const { return db_; }

 private:
  // A cached statement for SQL the engine builds itself, reset before reuse.
  sqlite3_stmt* Cached(const std::string& sql);
  std::string TableRef(const RowSource& source) const;
  std::string SelectList(const RowSource& source) const;
  // FROM clause and key expression of a source (the table, or its key map joined to it).
  std::string KeyedFrom(const RowSource& source) const;
  std::string KeyExpr(const RowSource& source) const;
  // The condition that picks the base table's row of the key in parameter slot n.
  std::string RowOfKey(const RowSource& source, int n) const;
  // The texts of the reads by key of a source: one row by its key, and the rows of a
  // range of keys in key order; and of the updates of one row by the fields they set.
  // Built once for each of the last few sources used, as edits and scans read and
  // write the same source over and over.
  struct ReadTexts {
    RowSource source;
    std::string one;
    std::string range;
    std::vector<std::pair<std::vector<int>, std::string>> updates;  // the most recent first
  };
  ReadTexts& ReadTextsOf(const RowSource& source);
  std::vector<ReadTexts> readTexts_;  // the most recently used first

  static constexpr int kHeaderBytes = 100;
  // The busy handler: waits up to busyTimeoutMs_, trying again often.
  static int WaitWhileBusy(void* self, int attempts);

  sqlite3* db_ = nullptr;
  int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
  std::chrono::steady_clock::time_point busySince_;  // when the current wait began
  bool readOnly_ = false;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  sqlite3_file* file_ = nullptr;  // the main file, for reading its change counter
  // The file's header mapped into memory: reading the change counter there costs no
  // system call, and the mapping shares the page cache, so it sees every writer.
  MappedHeader header_;
  uint32_t writes_ = 0;           // writes made through this connection
  int levels_ = 0;                // workspace transaction levels open on this connection
  bool rowSavepoint_ = false;     // the row write in progress is a savepoint inside a transaction
  // Runs SQL without results, raising StorageError when storage refuses it.
  void Run(const char* sql);
  // Forgets transaction levels storage ended on its own (an error that rolled back).
  void CheckLevelsAlive();
};

// The StorageError of a failing SQLite status, classified by its extended code.
StorageError SqliteError(sqlite3* db, int rc);
[[noreturn]] void ThrowSqliteError(sqlite3* db, int rc);
// The storage form of a result column.
rtl::Variant SqliteColumnValue(sqlite3_stmt* stmt, int i);
void SqliteBind(sqlite3* db, sqlite3_stmt* stmt, int index, const rtl::Variant& v);

}  // namespace daoengine
