// Automation objects of databases and of their table and query definitions.
#include "daoengine/automation_objects.h"
#include "daoengine/dao_errors.h"
#include "daoengine/database.h"

namespace daoengine {

namespace {

// A field of a table definition (no values, only the description).
class FieldDefObject : public rtl::DispatchObject<FieldDefObject> {
 public:
  // ordinal is the field's position in its table, counted from 0 by the table definition below.
  FieldDefObject(FieldDef f, int ordinal) : f_(std::move(f)), ordinal_(ordinal) {}
  static const rtl::MemberTable<FieldDefObject>& Members() {
    using F = FieldDefObject;
    static const auto t =
        rtl::MemberTable<F>()
            .Property("Name", dispid::kFieldName, [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.f_.name); })
            .Property("Type", dispid::kFieldType, [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(f.f_.type)); })
            .Property("Size", dispid::kFieldSize, [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int32_t>(f.f_.size)); })
            .Property("Required", dispid::kFieldRequired, [](F& f, rtl::Args&) { return rtl::Variant(f.f_.required); })
            .Property("AllowZeroLength", dispid::kFieldAllowZeroLength,
                      [](F& f, rtl::Args&) { return rtl::Variant(f.f_.allowZeroLength); })
            .Property("OrdinalPosition", dispid::kFieldOrdinalPosition,
                      [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(f.ordinal_)); })
            .Property("DefaultValue", dispid::kFieldDefaultValue,
                      [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.f_.defaultExpr); });
    return t;
  }

 private:
  FieldDef f_;
  int ordinal_;
};

class TableDefObject : public rtl::DispatchObject<TableDefObject> {
 public:
  // Holds a copy of the definition taken when TableDefs was read; later changes to the table do
  // not show here.
  explicit TableDefObject(TableDefInfo info) : info_(std::move(info)) {}
  static const rtl::MemberTable<TableDefObject>& Members() {
    using T = TableDefObject;
    static const auto t =
        rtl::MemberTable<T>()
            .Property("Name", dispid::kDefName, [](T& d, rtl::Args&) { return rtl::Variant::OleStr(d.info_.name); })
            .Property("Attributes", dispid::kAttributes,
                      [](T& d, rtl::Args&) { return rtl::Variant(static_cast<int32_t>(static_cast<uint32_t>(d.info_.attributes))); })
            .Property("Fields", dispid::kDefFields, [](T& d, rtl::Args& a) {
              // Builds fresh field objects on each read, numbering them 0, 1, 2 in list order;
              // CollectionOrItem receives the call's arguments.
              NamedItems items;
              int i = 0;
              for (const auto& f : d.info_.fields) items.emplace_back(f.name, rtl::DispatchPtr(new FieldDefObject(f, i++)));
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"});
    return t;
  }

 private:
  TableDefInfo info_;
};

class ParameterObject : public rtl::DispatchObject<ParameterObject> {
 public:
  explicit ParameterObject(std::string name) : name_(std::move(name)) {}
  static const rtl::MemberTable<ParameterObject>& Members() {
    using P = ParameterObject;
    static const auto t =
        rtl::MemberTable<P>()
            .Property("Name", dispid::kDefName, [](P& p, rtl::Args&) { return rtl::Variant::OleStr(p.name_); })
            .Property("Type", dispid::kParameterType, [](P&, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(dbText)); });
    return t;
  }

 private:
  std::string name_;
};

class QueryDefObject : public rtl::DispatchObject<QueryDefObject> {
 public:
  explicit QueryDefObject(QueryDefInfo info) : info_(std::move(info)) {}
  static const rtl::MemberTable<QueryDefObject>& Members() {
    using Q = QueryDefObject;
    static const auto t =
        rtl::MemberTable<Q>()
            .Property("Name", dispid::kDefName, [](Q& q, rtl::Args&) { return rtl::Variant::OleStr(q.info_.name); })
            .Property("SQL", dispid::kSQL, [](Q& q, rtl::Args&) { return rtl::Variant::OleStr(q.info_.sql); })
            .Property("Parameters", dispid::kParameters, [](Q& q, rtl::Args& a) {
              // The parameter names are those ParameterNames gave when the definition was read,
              // e.g. "who" or "?2".
              NamedItems items;
              for (const auto& p : q.info_.parameters) items.emplace_back(p, rtl::DispatchPtr(new ParameterObject(p)));
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"});
    return t;
  }

 private:
  QueryDefInfo info_;
};

class DatabaseObject : public rtl::DispatchObject<DatabaseObject> {
 public:
  // version_ is passed on to each recordset object this database opens.
  DatabaseObject(std::shared_ptr<Database> db, EngineVersion v) : db_(std::move(db)), version_(v) {}

  static const rtl::MemberTable<DatabaseObject>& Members() {
    using D = DatabaseObject;
    static const auto t =
        rtl::MemberTable<D>()
            .Property("Name", dispid::kDatabaseName, [](D& d, rtl::Args&) { return rtl::Variant::OleStr(d.db_->Name()); })
            .Property("Connect", dispid::kConnect, [](D& d, rtl::Args&) { return rtl::Variant::OleStr(d.db_->Connect()); })
            .Property("Updatable", dispid::kDatabaseUpdatable, [](D& d, rtl::Args&) {
              // The open check comes first: a closed database has no backend, so ReadOnly alone
              // would give false and Updatable would read true.
              d.db_->CheckOpen();
              return rtl::Variant(!d.db_->ReadOnly());
            })
            .Property("RecordsAffected", dispid::kRecordsAffected,
                      [](D& d, rtl::Args&) { return LongValue(d.db_->RecordsAffected()); })
            .Method("OpenRecordset", dispid::kOpenRecordset,
                    [](D& d, rtl::Args& a) {
                      a.Require(1);
                      // Type defaults to -1 (the default choice) and Options to 0 when absent;
                      // only the first three arguments are read.
                      auto rs = d.db_->OpenRecordset(ArgText(a, 0), static_cast<int>(ArgInt(a, 1, -1)),
                                                     static_cast<int>(ArgInt(a, 2, 0)));
                      return rtl::Variant(NewRecordsetObject(rs, d.version_));
                    },
                    {"Name", "Type", "Options", "LockEdits"})
            .Method("Execute", dispid::kExecute,
                    [](D& d, rtl::Args& a) {
                      a.Require(1);
                      // Returns nothing; the count of changed rows is read afterwards through
                      // RecordsAffected.
                      d.db_->Execute(ArgText(a, 0));
                      return rtl::Variant();
                    },
                    {"Query", "Options"})
            .Property("TableDefs", dispid::kTableDefs, [](D& d, rtl::Args& a) {
              NamedItems items;
              // Each read lists the catalogue anew, so the objects show the tables as they are at
              // that moment.
              for (auto& info : d.db_->TableDefs()) {
                // The name is copied before info is moved into the object that uses it.
                std::string n = info.name;
                items.emplace_back(n, rtl::DispatchPtr(new TableDefObject(std::move(info))));
              }
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"})
            .Property("QueryDefs", dispid::kQueryDefs, [](D& d, rtl::Args& a) {
              NamedItems items;
              // Views and stored queries come in the folded-name order QueryDefs sorted them into.
              for (auto& info : d.db_->QueryDefs()) {
                std::string n = info.name;
                items.emplace_back(n, rtl::DispatchPtr(new QueryDefObject(std::move(info))));
              }
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"})
            .Method("CreateQueryDef", dispid::kCreateQueryDef,
                    [](D& d, rtl::Args& a) {
                      a.Require(2);
                      // Raises when the name exists or storage fails; otherwise the returned
                      // object describes what was stored.
                      auto info = d.db_->CreateQueryDef(ArgText(a, 0), ArgText(a, 1));
                      return rtl::Variant(rtl::DispatchPtr(new QueryDefObject(std::move(info))));
                    },
                    {"Name", "SQLText"})
            .Method("Close", dispid::kDatabaseClose, [](D& d, rtl::Args&) {
              // Closes the recordsets and the backend, but the Database object stays held here, so
              // Name and Connect still read after Close.
              d.db_->Close();
              return rtl::Variant();
            });
    return t;
  }

 private:
  std::shared_ptr<Database> db_;
  EngineVersion version_;
};

}  // namespace

rtl::DispatchPtr NewDatabaseObject(std::shared_ptr<Database> database, EngineVersion version) {
  return rtl::DispatchPtr(new DatabaseObject(std::move(database), version));
}

}  // namespace daoengine
