// The PostgreSQL implementation of the storage interface, over libpq: a server
// database reached by ODBC-style connect text.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "daoengine/backend.h"
#include "daoengine/connect_text.h"

namespace daoengine {

// Type oids of the built-in types the engine reads specially.
namespace pgtype {
enum : Oid {
  kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
  kFloat8 = 701, kMoney = 790, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114,
  kTimestampTz = 1184, kNumeric = 1700, kUuid = 2950,
};
}  // namespace pgtype

// Rows take their values from the server's text form according to the column's type.
rtl::Variant PgValue(const PGresult* res, int row, int col);
// The same values from the binary form, for the types PgBinaryReadable names; an
// integer column's value as a number.
bool PgBinaryReadable(Oid type);
rtl::Variant PgBinaryValue(const PGresult* res, int row, int col);
int64_t PgBinaryInteger(const PGresult* res, int row, int col);

// The server's spelling of a bracketed name; "" for a name it does not know, which is then
// folded as an unquoted name when it is a plain word.
using NameLookup = std::function<std::string(const std::string& written)>;

class PgBackend : public Backend {
 public:
  // Connects; raises DAO 3151 with the server's message (never the password) when the
  // server cannot be reached or refuses the login. password: the workspace's, used when
  // the connect text has none (empty: libpq's password file and environment).
  PgBackend(const std::string& databaseName, const ServerConnect& connect, const std::string& password,
            const OpenOptions& options);
  ~PgBackend() override;
  PgBackend(const PgBackend&) = delete;
  PgBackend& operator=(const PgBackend&) = delete;

  bool ReadOnly() const override { return readOnly_; }
  bool Connected() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }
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
  void FetchRowsAhead(const RowSource& source, std::span<const int64_t> keys) override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  void LockCatalogue() override;
  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;
  int TransactionLevel() const override { return levels_; }
  int64_t InsertRow(const RowSource& source, const std::vector<int>& fields,
                    const std::vector<rtl::Variant>& values) override;
  bool UpdateRow(const RowSource& source, int64_t key, const std::vector<int>& fields,
                 const std::vector<rtl::Variant>& values) override;
  bool DeleteRow(const RowSource& source, int64_t key) override;
  uint64_t ChangeStamp() override;
  std::string QuoteIdentifier(std::string_view name) const override;
  std::string Qualified(std::string_view schema, std::string_view table) const override;
  CopyPlan PlanCopy(const std::string& table, const std::string& query, size_t columns, bool direct) const override;
  CopyPlan PlanKeyMap(const std::string& map, const std::string& table,
                      const std::vector<std::string>& keyColumns, const std::string& query) const override;
  int64_t InsertAlone(const RowSource& source, const std::vector<int>& fields,
                      const std::vector<rtl::Variant>& values) override;
  Checked UpdateUnchanged(const RowSource& source, int64_t key, const std::vector<int>& fields,
                          const std::vector<rtl::Variant>& values, const std::vector<rtl::Variant>& expected,
                          std::vector<rtl::Variant>& now) override;
  std::string CriteriaColumn(std::string_view column, int daoType) const override;

  // For statements: runs a prepared statement by name with parameters, its rows in text
  // or binary form; throws StorageError.
  PGresult* RunPrepared(const std::string& name, const std::vector<rtl::Variant>& params, bool binary = false);
  // Prepares under a new name; the result describes it (parameters, columns).
  std::string PrepareNamed(const std::string& sql, PGresult** described, const std::vector<Oid>& types = {});
  void Deallocate(const std::string& name);
  PGconn* conn() const { return conn_; }
  // The StorageError of a failed result (or of the connection when res is null).
  StorageError ErrorOf(const PGresult* res) const;
  // The lookup of bracketed names PgTranslate uses for sql (which it must outlive) in
  // this session's catalogue.
  NameLookup Names(const std::string& sql);
  // Names of a table's column by relation and attribute number, for result columns.
  bool ColumnOrigin(unsigned tableOid, int column, std::string& schema, std::string& table, std::string& name);

 private:
  // A statement the engine builds itself, prepared once per connection.
  // keyParams: 64-bit integer parameters are typed as such (keys); else the server
  // gives every parameter the type its place in the statement asks for.
  const std::string& Cached(const std::string& sql, const std::vector<Oid>& types);
  PGresult* RunCached(const std::string& sql, const std::vector<rtl::Variant>& params, bool keyParams = false);
  static std::vector<Oid> KeyTypes(const std::vector<rtl::Variant>& params);
  // Runs a statement reading stored rows, prepared once (64-bit integer parameters typed
  // as keys); its rows come in binary form (binary set) when every column's type has one
  // the engine reads.
  PGresult* ReadRows(const std::string& sql, const std::vector<rtl::Variant>& params, bool& binary);
  struct RowRead {
    std::string name;
    bool binary = false;
  };
  const RowRead& PreparedRead(const std::string& sql, const std::vector<rtl::Variant>& params);
  // What FetchRows asks the server for some keys: one range of the key (rows then come
  // in key order) or a list of keys.
  struct RowsQuery {
    std::string sql;
    std::vector<rtl::Variant> params;
    bool range = false;
  };
  RowsQuery QueryRows(const RowSource& source, std::span<const int64_t> keys) const;
  // The connection for a statement: a read sent ahead is received first, and kept for
  // the FetchRows it was sent for.
  PGconn* Conn();
  void ReceiveAhead();
  void DropAhead();
  // The rows read ahead for this query, when they are still fresh (binary tells their
  // form); null when there are none.
  PGresult* TakeAhead(const RowsQuery& q, bool& binary);
  // The result when it succeeded; else it is freed and its StorageError thrown.
  PGresult* Checked(PGresult* res) const;
  void Run(const char* sql);
  void RunCommit();
  // Runs f (a statement) so that its failure leaves the workspace's transaction usable.
  template <class F>
  auto Guarded(F&& f) -> decltype(f());
  std::string TableRef(const RowSource& source) const;
  std::string SelectList(const RowSource& source) const;
  // A keyed source for reading: the table itself, or its key map joined to it (the map
  // as korvane_m, the table as korvane_t); KeyExpr is the key's column in that.
  std::string KeyedFrom(const RowSource& source) const;
  std::string KeyExpr(const RowSource& source) const;
  // The UPDATE of fields ?1..?n of the row whose key is ?n+1; with checked, only while
  // every column is still ?n+2... (the expected row).
  std::string UpdateSql(const RowSource& source, const std::vector<int>& fields, bool checked) const;
  void InstallHelpers();
  // The catalogue's spelling of a name written in any case, among tables, views and the
  // columns of `tables` (of any table when those have none by the name): the one written
  // exactly, else the only one; throws StorageError when several differ only in case; ""
  // when none.
  std::string ServerName(const std::string& written, const std::unordered_set<std::string>& tables);
  // The tables and views a statement names, in any spelling.
  std::unordered_set<std::string> MentionedTables(const std::string& sql);
  // Reads the working schema's names into knownNames_.
  void LoadNames();
  // The schema the session works in; throws StorageError naming a missing one.
  std::string WorkingSchema();

  PGconn* conn_ = nullptr;
  bool readOnly_ = false;
  std::string mainSchema_ = "public";
  std::unordered_map<std::string, std::string> cache_;  // SQL -> prepared statement name
  std::unordered_map<std::string, RowRead> rowReads_;   // SQL -> statement reading rows
  // Checked updates the server could not prepare (a column type without equality):
  // those rows are compared here instead.
  std::unordered_set<std::string> uncomparable_;
  // The statements this backend planned that make temporary tables: a read-only
  // session runs them in a transaction of their own that may write.
  mutable std::unordered_set<std::string> tempDdl_;
  int nextName_ = 0;
  uint32_t writes_ = 0;
  int levels_ = 0;
  // The change stamp: a generation moved on by this connection's writes and by a new
  // server snapshot, asked for when snapshotAt_ is a refresh interval old.
  uint64_t generation_ = 0;
  uint32_t stampWrites_ = 0;
  std::string snapshot_;
  std::chrono::steady_clock::time_point snapshotAt_{};
  bool rowSavepoint_ = false;
  bool inWrite_ = false;  // between BeginWrite and Commit/Rollback: rows read are locked
  std::unordered_map<unsigned, std::pair<std::string, std::string>> relNames_;  // oid -> schema, table
  // Names of the working schema's tables and views (table "") and columns (of table), by
  // folded name (null: not read).
  struct KnownName {
    std::string name, table;
  };
  std::unique_ptr<std::unordered_map<std::string, std::vector<KnownName>>> knownNames_;
  // How long rows read (ahead) are reused without asking the server whether anything
  // changed.
  static constexpr std::chrono::milliseconds kStampRefresh{100};
  // A read of rows sent before its FetchRows asks for them.
  struct Ahead {
    bool sent = false;         // its result is still on its way
    PGresult* res = nullptr;   // its result once received
    std::string sql;
    std::string params;        // ParamArrays::Joined
    bool binary = false;
    uint64_t generation = 0;   // the stamp and writes when it was sent
    uint32_t writes = 0;
    std::chrono::steady_clock::time_point at{};
  };
  Ahead ahead_;
};

// Engine SQL (positional ? and ?N parameters, named :name and @name ones, [bracketed]
// names, the engine's criteria functions) as the server reads it: $N parameters, quoted
// names, helpers in the session's temporary schema. names, when given, receives the name
// of each parameter by number ("" for positional ones).
// lookup, when given, gives the server's spelling of a bracketed name (see NameLookup).
std::string PgTranslate(const std::string& sql, std::vector<std::string>* names = nullptr, const NameLookup& lookup = {});

}  // namespace daoengine
