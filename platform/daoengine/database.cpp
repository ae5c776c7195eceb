// Opening a database, reading its catalogue, named queries, action SQL, and
// deciding how a recordset source is read (keyed on its table, or a copy).
#include "daoengine/database.h"

#include <algorithm>
#include <atomic>

#include "daoengine/connect_text.h"
#include "daoengine/dao_errors.h"
#include "daoengine/recordset.h"
#include "daoengine/sql_text.h"
#include "rtl/automation.h"

namespace daoengine {

// Two paths: given a connection from another open database, the new object only records its name,
// connect text and options and shares that backend; otherwise it opens a backend of its own with
// the caller's options.
std::shared_ptr<Database> Database::Open(const std::string& name, const Options& options,
                                         std::shared_ptr<Backend> shared) {
  std::shared_ptr<Database> db(new Database());
  db->name_ = name;
  // Kept and shown without any password the text carried.
  db->connect_ = IsServerConnect(options.connect) ? ConnectWithoutPassword(options.connect) : options.connect;
  db->options_ = options;
  // Only the kept copy loses the password; the OpenOptions below still take it from the caller's
  // options, which are untouched.
  db->options_.password.clear();  // not kept once connected
  if (shared) {
    db->backend_ = std::move(shared);
    return db;
  }
  OpenOptions o;
  o.exclusive = options.exclusive;
  o.readOnly = options.readOnly;
  o.busyTimeoutMs = options.busyTimeoutMs;
  o.user = options.user;
  o.password = options.password;
  db->backend_ = Backend::Open(name, options.connect, o);
  return db;
}

std::shared_ptr<Backend> Database::ShareableConnection(const std::string& name, const Options& options) const {
  // Sharing needs a live connection, and neither this database nor the new request may be
  // exclusive.
  if (!backend_ || !backend_->Connected() || options.exclusive || options_.exclusive) return nullptr;
  // The source name, connect text and read-only setting must all match; any difference gets a
  // connection of its own.
  if (name != name_ || options.connect != options_.connect || options.readOnly != options_.readOnly) return nullptr;
  return backend_;
}

Database::~Database() { Close(); }

bool Database::ReadOnly() const { return backend_ && backend_->ReadOnly(); }

void Database::CheckOpen() const {
  if (!backend_) RaiseDaoError(kObjectInvalid);
}

void Database::CheckWritable() const {
  CheckOpen();
  if (backend_->ReadOnly()) RaiseDaoError(kReadOnly);
}

Backend& Database::backend() {
  CheckOpen();
  return *backend_;
}

std::string Database::NewTempTableName() {
  // Unique in the process: databases may share one connection and its temporary schema.
  static std::atomic<uint64_t> counter{0};
  return "korvane_copy_" + std::to_string(++counter);
}

void Database::RaiseStorage(const StorageError& e, const std::string& context, bool writing) const {
  RaiseStorageError(e, name_, context, writing);
}

// Builds one FieldDef per backend column, in the order the backend lists them; every field gets
// the same updatable flag.
std::vector<FieldDef> Database::TableFields(const std::string& schema, const std::string& table, bool updatable) {
  std::vector<FieldDef> out;
  for (const auto& c : backend().Columns(schema, table)) {
    FieldDef f;
    f.name = c.name;
    f.type = DaoTypeFromDeclared(c.declaredType, f.size, f.maxLength);
    f.autoNumber = c.rowidAlias;
    f.hasDefault = c.hasDefault;
    f.defaultExpr = c.defaultExpr;
    // A field needs a value from the user only when it is NOT NULL with no default and is not the
    // rowid alias, because storage fills the other two; e.g. a NOT NULL column with DEFAULT 0 is
    // not required.
    f.required = c.notNull && !c.hasDefault && !c.rowidAlias;
    f.updatable = updatable;
    f.sourceTable = table;
    f.sourceField = c.name;
    out.push_back(std::move(f));
  }
  return out;
}

namespace {

// Picks the first of the three rowid spellings that no real column of the table takes over, since
// such a column would hide the rowid; returns empty when all three are taken.
std::string KeyColumnFor(const std::vector<FieldDef>& tableFields) {
  for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
    bool shadowed = std::any_of(tableFields.begin(), tableFields.end(),
                                [&](const FieldDef& f) { return rtl::SameText(f.sourceField, candidate); });
    if (!shadowed) return candidate;
  }
  return {};
}

// A table's primary key columns in key order; none without a primary key.
std::vector<std::string> PrimaryKeyColumns(Backend& be, const std::string& table) {
  // Pairs of (position in key, name), so the sort orders by key position; an index of 0 marks a
  // column outside the key. E.g. a(2), b(0), c(1) give c, a.
  std::vector<std::pair<int, std::string>> pk;
  for (const auto& c : be.Columns("main", table))
    if (c.primaryKeyIndex > 0) pk.emplace_back(c.primaryKeyIndex, c.name);
  std::sort(pk.begin(), pk.end());
  std::vector<std::string> out;
  for (auto& [i, n] : pk) out.push_back(std::move(n));
  return out;
}

// A statement's parameters as a query definition lists them: :who is "who", an
// unnamed one "?N".
std::vector<std::string> ParameterNames(const Statement& stmt) {
  std::vector<std::string> out;
  for (int i = 1; i <= stmt.ParameterCount(); ++i) {
    std::string n = stmt.ParameterName(i);
    // E.g. ":who", "@who" and "$who" all list as "who", and an unnamed third parameter lists as
    // "?3".
    if (!n.empty() && (n[0] == ':' || n[0] == '@' || n[0] == '$')) n.erase(0, 1);
    out.push_back(n.empty() ? "?" + std::to_string(i) : n);
  }
  return out;
}

}  // namespace

// Fills a Definition for the new Recordset in one of three ways: a table read by its key, a query
// over one table read by that table's key, or a temp copy for everything else.
std::shared_ptr<Recordset> Database::OpenRecordset(const std::string& sourceText, int type, int options) {
  CheckOpen();
  // Only -1 and the three recordset types pass; any other value raises before anything is read.
  if (type != -1 && type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot)
    RaiseDaoError(kInvalidArgument);
  Backend& be = *backend_;
  const std::string wanted = UnquoteName(sourceText);
  // A read-only connection makes every request read-only, whatever the options say.
  const bool readOnlyRequest = (options & dbReadOnlyOption) != 0 || be.ReadOnly();

  Recordset::Definition def;
  def.name = sourceText;
  def.appendOnly = (options & dbAppendOnlyOption) != 0;
  std::string sql;  // the query a copy is filled from
  bool needsCopy = false;
  // Rows numbered by a key map of the table's key columns (see PlanKeyMap).
  auto useKeyMap = [&](const std::string& table, const std::vector<std::string>& keyColumns, const std::string& query) {
    std::string map = NewTempTableName();
    CopyPlan plan = be.PlanKeyMap(map, table, keyColumns, query);
    def.source.keyColumns = keyColumns;
    def.source.keyMap = map;
    // ownedTemp marks the map as the recordset's own temporary table; create and fill run at once,
    // and both statements are also kept in the definition.
    def.ownedTemp = map;
    def.createSql = plan.create;
    be.Execute(def.createSql);
    def.fillSql = plan.fill;
    be.Execute(def.fillSql);
    def.keySql = "SELECT " + plan.keyColumn + " FROM " + be.Qualified("temp", map) + " ORDER BY " + plan.keyColumn;
  };

  try {
    // The catalogue is read once here, and the rest of the method works from these lists.
    std::vector<TableInfo> tables = be.Tables();
    const std::vector<ViewInfo> views = be.Views();
    // Tables and views by the name meant, among names that may differ only in case.
    std::vector<std::string> stored;
    for (const auto& t : tables) stored.push_back(t.name);
    for (const auto& v : views) stored.push_back(v.name);
    // When meant comes back empty, no table or view below can match.
    const std::string meant = MeantName(stored, wanted);
    auto table = std::find_if(tables.begin(), tables.end(),
                              [&](const TableInfo& t) { return !meant.empty() && t.name == meant; });
    if (table != tables.end()) {
      // A table name defaults to a table-type recordset.
      if (type == -1) type = dbOpenTable;
      // System tables and the engine's query catalogue can be read but never updated.
      bool system = table->system || rtl::SameText(table->name, kQueryCatalogueTable);
      const bool updatable = !readOnlyRequest && !system && type != dbOpenSnapshot;
      def.baseTable = table->name;
      def.fields = TableFields("main", table->name, updatable);
      // Picks the key to read rows by: the table's own key column, quoted; else a rowid spelling
      // when the table has rowids; else none, which leaves only the primary key.
      std::string key = !table->keyColumn.empty() ? be.QuoteIdentifier(table->keyColumn)
                        : table->hasRowid      ? KeyColumnFor(def.fields)
                                               : std::string();
      sql = "SELECT * FROM " + be.Qualified("main", table->name);
      // Table order: the primary key's, else storage order.
      const std::vector<std::string> pk = PrimaryKeyColumns(be, table->name);
      std::string order;
      for (const auto& n : pk) order += (order.empty() ? "" : ", ") + be.QuoteIdentifier(n);
      // Anything but a snapshot is read straight from the table when it has a key or a primary
      // key; a snapshot, or a table with neither, goes to a copy.
      if (type != dbOpenSnapshot && (!key.empty() || !pk.empty())) {
        def.type = type;
        def.updatable = updatable;
        def.source.schema = "main";
        def.source.table = table->name;
        for (const auto& f : def.fields) def.source.columns.push_back(f.sourceField);
        if (!key.empty()) {
          def.source.keyColumn = key;
          const std::string from = " FROM " + be.Qualified("main", table->name);
          // Keys come in table order: by the primary key's columns when there is one, else by the
          // key itself.
          def.keySql = "SELECT " + key + from + " ORDER BY " + (order.empty() ? key : order);
          // In key order (no primary key, or the rowid itself), keys come a page at a time.
          bool keyOrder = pk.empty() || (pk.size() == 1 && (pk[0] == table->keyColumn ||
                                                            std::any_of(def.fields.begin(), def.fields.end(), [&](const FieldDef& f) {
                                                              return f.autoNumber && f.sourceField == pk[0];
                                                            })));
          if (keyOrder) {
            // A page is at most ?2 keys above ?1, the last key seen; e.g. after key 40 with ?2 =
            // 100, the next 100 keys above 40. A primary key on other columns orders rows
            // differently, so no page or count SQL is set then.
            def.pageSql = "SELECT " + key + from + " WHERE " + key + " > ?1 ORDER BY " + key + " LIMIT ?2";
            def.countSql = "SELECT count(*)" + from;
          }
        } else {
          // No rowids: a key map numbers the primary keys in table order.
          useKeyMap(table->name, pk, std::string());
        }
      } else {
        // In a copy every field is read-only, whatever updatable said above.
        for (auto& f : def.fields) f.updatable = false;
        needsCopy = true;
      }
    } else {
      // Only a stored table can open as dbOpenTable; a view, a query or SQL text raises here.
      if (type == dbOpenTable) RaiseDaoError(kInvalidOperation);
      // Anything but a table defaults to a dynaset.
      if (type == -1) type = dbOpenDynaset;
      bool isQuery = false;
      for (const auto& v : views) {
        if (!meant.empty() && v.name == meant) {
          sql = "SELECT * FROM " + be.Qualified("main", v.name);
          isQuery = true;
        }
      }
      if (!isQuery) {
        for (const auto& q : QueryDefs()) {
          // Stored queries match the text as given, ignoring case, rather than the meant name
          // resolved among tables and views.
          if (q.stored && rtl::SameText(q.name, wanted)) {
            sql = q.sql;
            isQuery = true;
          }
        }
      }
      if (!isQuery) {
        // Text that is neither a known name nor SQL is reported as a missing table.
        if (!LooksLikeSql(sourceText)) RaiseDaoError(kTableNotFound, wanted);
        sql = TrimStatement(sourceText);
      }
      // Prepared only to check the statement and describe its columns; it is released before any
      // other statement runs.
      auto stmt = be.Prepare(sql);
      if (!stmt->ReadsOnly()) RaiseDaoError(kInvalidOperation);
      // Parameter queries cannot open here; the error carries the count, e.g. "2" for two
      // parameters.
      if (stmt->ParameterCount() > 0) RaiseDaoError(kTooFewParameters, std::to_string(stmt->ParameterCount()));
      std::vector<ResultColumnInfo> cols = stmt->Columns();
      stmt.reset();

      // One table behind every column, read plainly: the rows stay updatable by key.
      SelectShape shape = isQuery ? SelectShape{} : AnalyzeSelect(sql);
      std::string origin = cols.empty() ? std::string() : cols[0].originTable;
      // Every column must be a plain column of the same main-schema table, and that table must be
      // the FROM table; a computed column or a column from a joined table ends it.
      bool oneTable = shape.singleTable && !origin.empty() && rtl::SameText(shape.fromTable, origin);
      for (const auto& c : cols)
        if (c.originTable != origin || c.originSchema != "main" || c.originColumn.empty()) oneTable = false;
      auto table2 = std::find_if(tables.begin(), tables.end(), [&](const TableInfo& t) { return t.name == origin; });
      // The origin must also be a table in the catalogue list and not a system table.
      if (oneTable && (table2 == tables.end() || table2->system)) oneTable = false;
      // Without rowids or an integer key, the primary key's columns number the rows
      // through a key map, as for a table opened by name.
      std::vector<std::string> pkColumns;
      if (oneTable && !table2->hasRowid && table2->keyColumn.empty()) {
        pkColumns = PrimaryKeyColumns(be, origin);
        // With no rowid, no integer key and no primary key, nothing identifies a row, so a copy is
        // used.
        if (pkColumns.empty()) oneTable = false;
      }
      std::vector<FieldDef> tableFields = oneTable ? TableFields("main", origin, false) : std::vector<FieldDef>{};
      // Same key choice as for a table opened by name, except that a table keyed through its
      // primary key gets no single key column.
      std::string key = !oneTable                      ? std::string()
                        : !pkColumns.empty()           ? std::string()
                        : !table2->keyColumn.empty()   ? be.QuoteIdentifier(table2->keyColumn)
                                                       : KeyColumnFor(tableFields);

      def.baseTable = origin;
      // Only a dynaset stays on the table; a snapshot of the same query goes to a copy.
      if (oneTable && (!key.empty() || !pkColumns.empty()) && type == dbOpenDynaset) {
        def.type = type;
        def.updatable = !readOnlyRequest;
        def.source.schema = "main";
        def.source.table = origin;
        def.source.keyColumn = key;
        for (const auto& c : cols) {
          auto base = std::find_if(tableFields.begin(), tableFields.end(),
                                   [&](const FieldDef& f) { return f.sourceField == c.originColumn; });
          // Each column takes its table column's description under the query's column name, so
          // "SELECT a AS x" gives a field named x whose sourceField is a.
          FieldDef f = base != tableFields.end() ? *base : FieldDef{};
          f.name = c.name;
          f.updatable = def.updatable;
          def.fields.push_back(std::move(f));
          def.source.columns.push_back(c.originColumn);
        }
        if (pkColumns.empty()) {
          // Puts the key ahead of the query's own select list and keeps the rest of the text; e.g.
          // "SELECT a FROM t WHERE b > 1" with key rowid gives "SELECT rowid, a FROM t WHERE b >
          // 1".
          def.keySql = "SELECT " + key + ", " + sql.substr(shape.listStart);
        } else {
          // The key map holds the keys the query selects, in the query's order.
          std::string keyList;
          for (size_t i = 0; i < pkColumns.size(); ++i)
            keyList += be.QuoteIdentifier(pkColumns[i]) + " AS korvane_p" + std::to_string(i) + ", ";
          useKeyMap(origin, pkColumns, "SELECT " + keyList + sql.substr(shape.listStart));
        }
      } else {
        for (const auto& c : cols) {
          FieldDef f;
          f.name = c.name;
          // -1 marks a column with no declared type, such as an expression; the copy decides its
          // type below.
          f.type = c.declaredType.empty() ? -1 : DaoTypeFromDeclared(c.declaredType, f.size, f.maxLength);
          f.sourceTable = c.originTable;
          f.sourceField = c.originColumn;
          def.fields.push_back(std::move(f));
        }
        needsCopy = true;
      }
    }

    if (needsCopy) {
      // A private copy in the connection's temporary schema: read-only, keyed by its row numbers.
      std::string copy = NewTempTableName();
      // The copy's columns are named by position, c0, c1 and so on, one per field, whatever the
      // source called them.
      for (size_t i = 0; i < def.fields.size(); ++i) def.source.columns.push_back("c" + std::to_string(i));
      CopyPlan plan = be.PlanCopy(copy, sql, def.fields.size(), AnalyzeSelect(sql).listStart > 0);
      def.createSql = plan.create;
      be.Execute(def.createSql);
      def.type = type == -1 ? dbOpenSnapshot : type;
      def.updatable = false;
      def.ownedTemp = copy;
      def.source.schema = "temp";
      def.source.table = copy;
      def.source.keyColumn = plan.keyColumn;
      def.fillSql = plan.fill;
      const std::string copyRef = be.Qualified("temp", copy);
      def.keySql = "SELECT " + plan.keyColumn + " FROM " + copyRef + " ORDER BY " + plan.keyColumn;
      // Create and fill both run before the recordset exists, so a failure raises from this
      // method.
      be.Execute(def.fillSql);
      // Types of expression columns follow their first stored value.
      for (size_t i = 0; i < def.fields.size(); ++i) {
        FieldDef& f = def.fields[i];
        f.updatable = false;
        // Fields with a declared type keep it. E.g. an expression column whose first non-null
        // value is an integer takes the integer type, and one that is entirely null becomes text
        // of size 255.
        if (f.type != -1) continue;
        auto st = be.Prepare("SELECT c" + std::to_string(i) + " FROM " + copyRef + " WHERE c" +
                             std::to_string(i) + " IS NOT NULL LIMIT 1");
        f.type = st->Step() ? DaoTypeFromStorage(st->Column(0)) : dbText;
        f.size = f.type == dbText ? 255 : FixedSizeOf(f.type);
      }
    }
  } catch (const StorageError& e) {
    // Storage failures report the SQL built so far, or the source text when none has been built
    // yet.
    RaiseStorage(e, sql.empty() ? sourceText : sql);
  }

  auto rs = std::make_shared<Recordset>(shared_from_this(), std::move(def));
  // Expired entries are pruned on every open, so the list holds only recordsets that are still
  // alive.
  recordsets_.erase(std::remove_if(recordsets_.begin(), recordsets_.end(),
                                   [](const std::weak_ptr<Recordset>& w) { return w.expired(); }),
                    recordsets_.end());
  recordsets_.push_back(rs);
  return rs;
}

// Runs action SQL only: a statement that reads and returns columns raises, and so does one with
// parameters. Preparing first makes SQL errors appear before the read-only check.
int64_t Database::Execute(const std::string& sqlText) {
  CheckOpen();
  std::string sql = TrimStatement(sqlText);
  try {
    auto stmt = backend_->Prepare(sql);
    if (stmt->ReadsOnly() && stmt->ColumnCount() > 0) RaiseDaoError(kSelectNotExecutable);
    if (stmt->ParameterCount() > 0) RaiseDaoError(kTooFewParameters, std::to_string(stmt->ParameterCount()));
    CheckWritable();
    stmt.reset();
    // The text is run again after the prepared statement is released; the count is also kept for
    // RecordsAffected.
    recordsAffected_ = backend_->Execute(sql);
    return recordsAffected_;
  } catch (const StorageError& e) {
    RaiseStorage(e, sql, true);
  }
}

// Every table, the engine's catalogue included, lists as a definition; system tables and the
// catalogue get the system attributes, and all fields are read-only.
std::vector<TableDefInfo> Database::TableDefs() {
  CheckOpen();
  std::vector<TableDefInfo> out;
  try {
    for (const auto& t : backend_->Tables()) {
      TableDefInfo d;
      d.name = t.name;
      d.attributes = t.system || rtl::SameText(t.name, kQueryCatalogueTable) ? kSystemObjectAttributes : 0;
      d.fields = TableFields("main", t.name, false);
      out.push_back(std::move(d));
    }
  } catch (const StorageError& e) {
    RaiseStorage(e, name_);
  }
  return out;
}

std::vector<QueryDefInfo> Database::QueryDefs() {
  CheckOpen();
  std::vector<QueryDefInfo> out;
  try {
    // Views list first as unstored queries; the catalogue's rows follow as stored ones.
    for (const auto& v : backend_->Views()) out.push_back({v.name, ViewSelectText(v.sql), {}, false});
    bool hasCatalogue = false;
    for (const auto& t : backend_->Tables())
      if (rtl::SameText(t.name, kQueryCatalogueTable)) hasCatalogue = true;
    if (hasCatalogue) {
      auto st = backend_->Prepare("SELECT name, sql FROM " + backend_->Qualified("main", kQueryCatalogueTable));
      while (st->Step()) {
        QueryDefInfo q;
        q.name = st->Column(0).AsString();
        q.sql = st->Column(1).AsString();
        q.stored = true;
        try {
          q.parameters = ParameterNames(*backend_->Prepare(q.sql));
        } catch (const StorageError&) {
          // A stored query whose tables are gone still lists; opening it reports why.
        }
        out.push_back(std::move(q));
      }
    }
  } catch (const StorageError& e) {
    RaiseStorage(e, name_);
  }
  // Sorted by folded name, stably, so names that fold equal keep views ahead of catalogue entries.
  std::stable_sort(out.begin(), out.end(), [](const QueryDefInfo& a, const QueryDefInfo& b) {
    return rtl::FoldName(a.name) < rtl::FoldName(b.name);
  });
  return out;
}

QueryDefInfo Database::CreateQueryDef(const std::string& name, const std::string& sqlText) {
  CheckWritable();
  std::string sql = TrimStatement(sqlText);
  // Empty names, and names containing any of [ ] ! ` ., are refused before any write starts.
  if (name.empty() || name.find_first_of("[]!`.") != std::string::npos) RaiseDaoError(kValidNameRequired, name);
  QueryDefInfo info;
  info.name = name;
  info.sql = sql;
  Backend& be = *backend_;
  // Looking for the name and making it is one write, the catalogue locked against other
  // clients meanwhile: of two making names that differ only in case, the second sees
  // the first's.
  try {
    // A failure to begin leaves nothing to roll back, so it is raised apart from the block below.
    be.BeginWrite();
  } catch (const StorageError& e) {
    RaiseStorage(e, name_, true);
  }
  try {
    be.LockCatalogue();
    for (const auto& n : ObjectNames())
      if (rtl::SameText(n, name)) RaiseDaoError(kObjectExists, name);
    auto stmt = be.Prepare(sql);
    // A statement with no parameters that only reads and returns columns becomes a view; anything
    // else, e.g. "SELECT * FROM t WHERE id = :id" or an UPDATE, goes into the catalogue table.
    const bool select = stmt->ParameterCount() == 0 && stmt->ReadsOnly() && stmt->ColumnCount() > 0;
    info.parameters = ParameterNames(*stmt);
    stmt.reset();
    if (select) {
      be.Execute("CREATE VIEW " + be.Qualified("main", name) + " AS " + sql);
    } else {
      // Names are compared without regard to case above, so the table needs no collation
      // of its own and reads the same on every storage.
      const std::string catalogue = be.Qualified("main", kQueryCatalogueTable);
      // The catalogue table is made on first use; its primary key on name refuses a second entry
      // with exactly the same name.
      be.Execute("CREATE TABLE IF NOT EXISTS " + catalogue + " (name TEXT PRIMARY KEY, sql TEXT NOT NULL)");
      be.Execute("INSERT INTO " + catalogue + " (name, sql) VALUES (?, ?)", {rtl::Variant(name), rtl::Variant(sql)});
      info.stored = true;
    }
    be.Commit();
  } catch (const StorageError& e) {
    be.Rollback();
    RaiseStorage(e, sql, true);
  } catch (...) {
    be.Rollback();
    throw;
  }
  return info;
}

std::vector<std::string> Database::ObjectNames() {
  // Names only: nothing here prepares a stored query, whose failure would end a write.
  Backend& be = backend();
  std::vector<std::string> out;
  bool hasCatalogue = false;
  // The catalogue table itself lists among the tables, and the names of its rows follow.
  for (const auto& t : be.Tables()) {
    out.push_back(t.name);
    hasCatalogue = hasCatalogue || rtl::SameText(t.name, kQueryCatalogueTable);
  }
  for (const auto& v : be.Views()) out.push_back(v.name);
  if (hasCatalogue) {
    auto st = be.Prepare("SELECT name FROM " + be.Qualified("main", kQueryCatalogueTable));
    while (st->Step()) out.push_back(st->Column(0).AsString());
  }
  return out;
}

// Runs one backend transaction step through a member pointer, so the three calls below share the
// open check and the error mapping.
void Database::Transact(void (Backend::*step)(), bool needsOne) {
  CheckOpen();
  // Commit and rollback raise before storage is touched when no transaction is open; begin needs
  // none.
  if (needsOne && backend_->TransactionLevel() == 0) RaiseDaoError(kNoTransaction);
  try {
    ((*backend_).*step)();
  } catch (const StorageError& e) {
    RaiseStorage(e, name_);
  }
}

void Database::BeginTrans() { Transact(&Backend::BeginTransaction, false); }

void Database::CommitTrans() { Transact(&Backend::CommitTransaction, true); }

void Database::Rollback() {
  Transact(&Backend::RollbackTransaction, true);
  // Recordsets hear of the rollback only after it succeeds; a failed rollback raises first.
  StorageRolledBack();
}

void Database::StorageRolledBack() {
  // Rows read before the rollback may show undone writes; temporary tables made inside
  // the transaction went with it.
  for (auto& w : recordsets_)
    if (auto rs = w.lock()) rs->StorageRolledBack();
}

void Database::Close() {
  // The list is moved out first, so the member is already empty while each recordset closes.
  auto open = std::move(recordsets_);
  recordsets_.clear();
  for (auto& w : open)
    if (auto rs = w.lock()) rs->Close();
  // Only the last holder of the connection rolls back what is still open; a connection still
  // shared is left as it is for the others.
  if (backend_ && backend_.use_count() == 1 && backend_->TransactionLevel() > 0) {
    try {
      while (backend_->TransactionLevel() > 0) backend_->RollbackTransaction();
    } catch (const StorageError&) {
      // Closing the connection rolls back whatever is still open.
    }
  }
  // Once this pointer is null, the database reads as closed and CheckOpen raises.
  backend_.reset();
}

}  // namespace daoengine
