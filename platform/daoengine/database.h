// The engine's database object: one open database on a storage backend, its
// catalogue (table and query definitions), named queries, action SQL, and the
// recordsets opened on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "daoengine/backend.h"
#include "daoengine/field_types.h"

namespace daoengine {

class Recordset;

// DAO's system-object attribute bits.
inline constexpr int64_t kSystemObjectAttributes = static_cast<int64_t>(0x80000002u);
// The engine's own catalogue table of queries that take parameters.
inline constexpr const char* kQueryCatalogueTable = "korvane_querydefs";

struct TableDefInfo {
  std::string name;
  int64_t attributes = 0;  // kSystemObjectAttributes for system tables
  std::vector<FieldDef> fields;
};

struct QueryDefInfo {
  std::string name;
  std::string sql;
  std::vector<std::string> parameters;  // names of the parameters the SQL takes
  bool stored = false;                  // kept in the engine's catalogue (parameter query)
};

// Recordset types and the option bits the engine looks at.
enum RecordsetTypeCode : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };
inline constexpr int dbReadOnlyOption = 4;
inline constexpr int dbAppendOnlyOption = 8;

class Database : public std::enable_shared_from_this<Database> {
 public:
  struct Options {
    bool exclusive = false;
    bool readOnly = false;
    std::string connect;
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    std::string user;      // the workspace's login, for a server database
    std::string password;
  };
  // Opens a database; raises DAO's errors (3024, 3343, 3045, 3170). With a connection
  // of another open database given, the new one shares it (see Workspace::OpenDatabase).
  static std::shared_ptr<Database> Open(const std::string& name, const Options& options,
                                        std::shared_ptr<Backend> shared = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Connect() const { return connect_; }
  bool ReadOnly() const;
  bool IsClosed() const { return backend_ == nullptr; }

  // source: a table name, a query name or SQL text. type -1 picks DAO's default
  // (table for a table name, dynaset otherwise).
  std::shared_ptr<Recordset> OpenRecordset(const std::string& source, int type = -1, int options = 0);
  // Runs an action query; returns the rows it changed.
  int64_t Execute(const std::string& sql);
  int64_t RecordsAffected() const { return recordsAffected_; }

  std::vector<TableDefInfo> TableDefs();
  std::vector<QueryDefInfo> QueryDefs();
  // Stores a named query: a view when it takes no parameters, else an entry of the
  // engine's catalogue table.
  QueryDefInfo CreateQueryDef(const std::string& name, const std::string& sql);
  // The names of every table, view and stored query, as stored.
  std::vector<std::string> ObjectNames();

  // Transaction levels of the workspace this database was opened in (see Workspace).
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  int TransactionLevel() const { return backend_ ? backend_->TransactionLevel() : 0; }
  // Tells the recordsets that storage rolled back (Rollback does it itself; a database
  // sharing the connection of one that rolled back needs it too).
  void StorageRolledBack();
  // The connection, for a database of the same workspace opened on the same source
  // with the same options; null when it cannot be shared (exclusive, closed).
  std::shared_ptr<Backend> ShareableConnection(const std::string& name, const Options& options) const;

  // Closes every recordset opened here, then the database (rolling back a transaction
  // still open).
  void Close();

  // For recordsets.
  Backend& backend();
  void CheckOpen() const;
  void CheckWritable() const;
  std::string NewTempTableName();
  // Raises the DAO error that matches a storage failure; context is the SQL or object name,
  // writing tells a failed change from a failed read.
  [[noreturn]] void RaiseStorage(const StorageError& e, const std::string& context, bool writing = false) const;
  // FieldDefs of a table's columns (sourceTable/sourceField filled in).
  std::vector<FieldDef> TableFields(const std::string& schema, const std::string& table, bool updatable);

 private:
  Database() = default;
  // One transaction step on storage; needsOne: raise 3034 when none is open.
  void Transact(void (Backend::*step)(), bool needsOne);
  std::string name_;
  std::string connect_;
  Options options_;
  std::shared_ptr<Backend> backend_;
  std::vector<std::weak_ptr<Recordset>> recordsets_;
  int64_t recordsAffected_ = 0;
};

}  // namespace daoengine
