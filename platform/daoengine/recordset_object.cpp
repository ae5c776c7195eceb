// Automation objects of recordsets, their Fields collection and fields. The
// recordset's member table differs between the engine versions only in the
// identifiers of CancelUpdate, Update and Move.
#include "daoengine/automation_objects.h"
#include "daoengine/dao_errors.h"
#include "daoengine/recordset.h"

namespace daoengine {

namespace {

// One automation field, bound to its recordset by shared ownership and an ordinal. Value reads and
// writes the current record through the recordset, and most of the other properties read the
// field's definition through def().
class FieldObject : public rtl::DispatchObject<FieldObject> {
 public:
  FieldObject(std::shared_ptr<Recordset> rs, int index) : rs_(std::move(rs)), index_(index) {}

  // The table is a function-local static, built once and shared by every FieldObject. Each lambda
  // receives the object it is invoked on.
  static const rtl::MemberTable<FieldObject>& Members() {
    using F = FieldObject;
    static const auto t =
        rtl::MemberTable<F>()
            .Property("Value", dispid::kFieldValue, [](F& f, rtl::Args&) { return f.rs_->GetValue(f.index_); },
                      [](F& f, rtl::Args&, const rtl::Variant& v) { f.rs_->SetValue(f.index_, v); })
            .Property("Name", dispid::kFieldName, [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.def().name); })
            .Property("Type", dispid::kFieldType, [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(f.def().type)); })
            .Property("Size", dispid::kFieldSize, [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int32_t>(f.def().size)); })
            .Property("FieldSize", dispid::kFieldFieldSize, [](F& f, rtl::Args&) { return LongValue(f.rs_->FieldSize(f.index_)); })
            .Method("GetChunk", dispid::kFieldGetChunk,
                    [](F& f, rtl::Args& a) {
                      // Both Offset and Bytes must be supplied.
                      a.Require(2);
                      return f.rs_->GetChunk(f.index_, ArgInt(a, 0, 0), ArgInt(a, 1, 0));
                    },
                    {"Offset", "Bytes"})
            .Method("AppendChunk", dispid::kFieldAppendChunk,
                    [](F& f, rtl::Args& a) {
                      a.Require(1);
                      f.rs_->AppendChunk(f.index_, a[0]);
                      return rtl::Variant();
                    },
                    {"Val"})
            .Property("Required", dispid::kFieldRequired, [](F& f, rtl::Args&) { return rtl::Variant(f.def().required); })
            .Property("AllowZeroLength", dispid::kFieldAllowZeroLength,
                      [](F& f, rtl::Args&) { return rtl::Variant(f.def().allowZeroLength); })
            .Property("OrdinalPosition", dispid::kFieldOrdinalPosition,
                      [](F& f, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(f.index_)); })
            .Property("SourceTable", dispid::kFieldSourceTable,
                      [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.def().sourceTable); })
            .Property("SourceField", dispid::kFieldSourceField,
                      [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.def().sourceField); })
            .Property("Attributes", dispid::kFieldAttributes, [](F& f, rtl::Args&) {
              // dbFixedField 1, dbVariableField 2, dbAutoIncrField 16, dbUpdatableField 32.
              const FieldDef& d = f.def();
              // Text, memo and long binary fields report as variable (2) and every other type as
              // fixed (1). For example, an updatable text field gives 2|32 = 34, and an updatable
              // autonumber long gives 1|16|32 = 49.
              int32_t a = (d.type == dbText || d.type == dbMemo || d.type == dbLongBinary) ? 2 : 1;
              if (d.autoNumber) a |= 16;
              if (d.updatable) a |= 32;
              return rtl::Variant(a);
            })
            .Property("DataUpdatable", dispid::kFieldDataUpdatable,
                      [](F& f, rtl::Args&) { return rtl::Variant(f.def().updatable && f.rs_->Updatable()); })
            .Property("DefaultValue", dispid::kFieldDefaultValue,
                      [](F& f, rtl::Args&) { return rtl::Variant::OleStr(f.def().defaultExpr); });
    return t;
  }

 private:
  // Raises kObjectInvalid once the recordset is closed, so a field object kept past Close fails
  // here rather than reaching Recordset::Field.
  const FieldDef& def() const {
    if (rs_->IsClosed()) RaiseDaoError(kObjectInvalid);
    return rs_->Field(index_);
  }
  // Shared ownership keeps the Recordset alive as long as any field object handed to a caller
  // survives.
  std::shared_ptr<Recordset> rs_;
  // Fixed at creation; also the value that OrdinalPosition reports.
  int index_;
};

// The Fields collection: one slot per field, each filled with a FieldObject on its first request
// and kept afterwards.
class FieldsObject : public rtl::DispatchObject<FieldsObject> {
 public:
  // The slot count comes from the field count at construction.
  explicit FieldsObject(std::shared_ptr<Recordset> rs) : rs_(std::move(rs)), fields_(static_cast<size_t>(rs_->FieldCount())) {}

  static const rtl::MemberTable<FieldsObject>& Members() {
    using C = FieldsObject;
    static const auto t =
        rtl::MemberTable<C>()
            .Property("Item", dispid::kItem, [](C& c, rtl::Args& a) {
              a.Require(1);
              return rtl::Variant(c.Item(a[0]));  // the variant takes its own reference
            }, {}, {"Item"})
            .Property("Count", dispid::kCount, [](C& c, rtl::Args&) {
              // Counting fields of a closed recordset raises kObjectInvalid, as Item does.
              if (c.rs_->IsClosed()) RaiseDaoError(kObjectInvalid);
              return rtl::Variant(static_cast<int16_t>(c.rs_->FieldCount()));
            });
    return t;
  }

  // The field named or numbered by key; one object per field, kept for reuse and lent
  // to the caller (who takes a reference of its own).
  rtl::IDispatch* Item(const rtl::Variant& key) {
    if (rs_->IsClosed()) RaiseDaoError(kObjectInvalid);
    int index = -1;
    // A key of any other type, such as Null or Empty, leaves index at -1 and raises kItemNotFound.
    if (key.Type() == rtl::varInteger) {
      // The usual key, a field's number: no conversion and no name comparison.
      const int32_t i = key.AsInteger();
      index = i >= 0 && i < rs_->FieldCount() ? i : -1;
    } else if (key.IsString()) {
      // Lookup by name goes through Recordset::FieldIndex, which ignores letter case and answers
      // -1 for an unknown name.
      index = rs_->FieldIndex(key.StringRef());
    } else if (key.IsNumeric()) {
      // Other numeric types are converted first, so a Double 2 or a Long 2 both select the third
      // field; values outside 0..FieldCount-1 become -1.
      int64_t i = key.AsInt64();
      index = i >= 0 && i < rs_->FieldCount() ? static_cast<int>(i) : -1;
    }
    if (index < 0) RaiseDaoError(kItemNotFound);
    auto& slot = fields_[static_cast<size_t>(index)];
    // Because the object is created once per slot, two requests for the same field, whether by
    // name or by number, return the same FieldObject.
    if (!slot) slot = rtl::DispatchPtr(new FieldObject(rs_, index));
    return slot.get();
  }

 private:
  std::shared_ptr<Recordset> rs_;
  std::vector<rtl::DispatchPtr> fields_;
};

// The recordset's automation object pairs one Recordset with one FieldsObject created in the
// constructor, so every Fields call reaches the same collection and its cached field objects.
template <EngineVersion V>
class RecordsetObject : public rtl::DispatchObject<RecordsetObject<V>> {
 public:
  explicit RecordsetObject(std::shared_ptr<Recordset> rs)
      : rs_(std::move(rs)), fields_(new FieldsObject(rs_)) {}

  static const rtl::MemberTable<RecordsetObject>& Members() {
    using R = RecordsetObject;
    // Adapts a Recordset member taking no arguments into a table entry that returns Empty; the
    // adapter never reads Args.
    auto method = [](void (Recordset::*m)()) {
      return [m](R& r, rtl::Args&) {
        ((*r.rs_).*m)();
        return rtl::Variant();
      };
    };
    // Adapts a Find method: the criteria argument is required and passed on as text.
    auto find = [](void (Recordset::*m)(const std::string&)) {
      return [m](R& r, rtl::Args& a) {
        a.Require(1);
        ((*r.rs_).*m)(ArgText(a, 0));
        return rtl::Variant();
      };
    };
    static const auto t =
        rtl::MemberTable<R>()
            .Property("Fields", dispid::kFields, [](R& r, rtl::Args& a) {
              // With an argument, Fields(key) answers the field itself, just as Fields.Item(key)
              // would; without one it answers the collection.
              if (a.Has(0)) return rtl::Variant(r.fields().Item(a[0]));
              return rtl::Variant(r.fields_);
            }, [](R& r, rtl::Args& a, const rtl::Variant& v) {
              // rs.Fields("Name") = value: the default member of the field.
              a.Require(1);
              // Assignment is routed through the field's Value property, so it takes the same
              // SetValue path as field.Value = v.
              rtl::Variant(r.fields().Item(a[0])).Put("Value", v);
            }, {"Item"})
            .Property("BOF", dispid::kBOF, [](R& r, rtl::Args&) { return rtl::Variant(r.rs_->AtBOF()); })
            .Property("EOF", dispid::kEOF, [](R& r, rtl::Args&) { return rtl::Variant(r.rs_->AtEOF()); })
            .Property("NoMatch", dispid::kNoMatch, [](R& r, rtl::Args&) { return rtl::Variant(r.rs_->NoMatch()); })
            .Property("RecordCount", dispid::kRecordCount, [](R& r, rtl::Args&) { return LongValue(r.rs_->RecordCount()); })
            .Property("AbsolutePosition", dispid::kAbsolutePosition,
                      [](R& r, rtl::Args&) { return LongValue(r.rs_->AbsolutePosition()); },
                      [](R& r, rtl::Args&, const rtl::Variant& v) { r.rs_->SetAbsolutePosition(ValueInt(v)); })
            .Property("PercentPosition", dispid::kPercentPosition,
                      [](R& r, rtl::Args&) { return rtl::Variant(r.rs_->PercentPosition()); },
                      [](R& r, rtl::Args&, const rtl::Variant& v) { r.rs_->SetPercentPosition(ValueDouble(v)); })
            .Property("Bookmark", dispid::kBookmark, [](R& r, rtl::Args&) { return r.rs_->Bookmark(); },
                      [](R& r, rtl::Args&, const rtl::Variant& v) { r.rs_->SetBookmark(v); })
            .Property("Bookmarkable", dispid::kBookmarkable, [](R& r, rtl::Args&) {
              // The result is discarded; any error RecordCount raises surfaces here, and otherwise
              // the answer is always true.
              r.rs_->RecordCount();
              return rtl::Variant(true);
            })
            .Property("LastModified", dispid::kLastModified, [](R& r, rtl::Args&) { return r.rs_->LastModified(); })
            .Property("EditMode", dispid::kEditMode, [](R& r, rtl::Args&) { return rtl::Variant(static_cast<int32_t>(r.rs_->EditMode())); })
            .Property("Updatable", dispid::kRecordsetUpdatable, [](R& r, rtl::Args&) { return rtl::Variant(r.rs_->Updatable()); })
            .Property("Restartable", dispid::kRestartable, [](R&, rtl::Args&) { return rtl::Variant(true); })
            .Property("Name", dispid::kRecordsetName, [](R& r, rtl::Args&) { return rtl::Variant::OleStr(r.rs_->Name()); })
            .Property("Type", dispid::kRecordsetType, [](R& r, rtl::Args&) { return rtl::Variant(static_cast<int16_t>(r.rs_->Type())); })
            .Method("MoveFirst", dispid::kMoveFirst, method(&Recordset::MoveFirst))
            .Method("MoveLast", dispid::kMoveLast, method(&Recordset::MoveLast))
            .Method("MoveNext", dispid::kMoveNext, method(&Recordset::MoveNext))
            .Method("MovePrevious", dispid::kMovePrevious, method(&Recordset::MovePrevious))
            .Method("Move", dispid::Move(V),
                    [](R& r, rtl::Args& a) {
                      a.Require(1);
                      // With StartBookmark the move starts from that record: Move 2 with a
                      // bookmark lands two records after the bookmarked one.
                      if (a.Has(1)) r.rs_->SetBookmark(a[1]);
                      r.rs_->Move(ArgInt(a, 0, 0));
                      return rtl::Variant();
                    },
                    {"Rows", "StartBookmark"})
            .Method("FindFirst", dispid::kFindFirst, find(&Recordset::FindFirst), {"Criteria"})
            .Method("FindLast", dispid::kFindLast, find(&Recordset::FindLast), {"Criteria"})
            .Method("FindNext", dispid::kFindNext, find(&Recordset::FindNext), {"Criteria"})
            .Method("FindPrevious", dispid::kFindPrevious, find(&Recordset::FindPrevious), {"Criteria"})
            .Method("Requery", dispid::kRequery, method(&Recordset::Requery), {"NewQueryDef"})
            .Method("RequeryWhere", dispid::kRequeryWhere,
                    [](R& r, rtl::Args& a) {
                      // Every field name must be a string, otherwise kInvalidArgument is raised
                      // before the recordset is touched.
                      std::vector<std::string> names;
                      for (const rtl::Variant& n : ArgList(a, 0)) {
                        if (!n.IsString()) RaiseDaoError(kInvalidArgument);
                        names.push_back(n.AsString());
                      }
                      // Names and values both go through ArgList, so either a single value or a
                      // one-dimensional array is accepted; calling with neither gives two empty
                      // lists.
                      r.rs_->RequeryWhere(names, ArgList(a, 1));
                      return rtl::Variant();
                    },
                    {"FieldNames", "Values"})
            .Method("Edit", dispid::kEdit, method(&Recordset::Edit))
            .Method("AddNew", dispid::kAddNew, method(&Recordset::AddNew))
            .Method("Update", dispid::Update(V), method(&Recordset::Update), {"UpdateType", "Force"})
            .Method("CancelUpdate", dispid::CancelUpdate(V), method(&Recordset::CancelUpdate), {"UpdateType"})
            .Method("Delete", dispid::kDelete, method(&Recordset::Delete))
            .Method("Close", dispid::kClose, method(&Recordset::Close))
            .Method("GetRows", dispid::kGetRows,
                    [](R& r, rtl::Args& a) { return r.rs_->GetRows(ArgInt(a, 0, 1)); }, {"NumRows"});
    return t;
  }

 private:
  // Safe as a downcast because the constructor always stores a FieldsObject in fields_.
  FieldsObject& fields() { return static_cast<FieldsObject&>(*fields_.get()); }

  // Numbers and strings that convert are accepted, so "12" gives 12. A failed conversion, or any
  // other type such as Null, Empty or an object, raises kInvalidArgument.
  static int64_t ValueInt(const rtl::Variant& v) {
    try {
      if (v.IsNumeric() || v.IsString()) return v.AsInt64();
    } catch (const rtl::Exception&) {
    }
    RaiseDaoError(kInvalidArgument);
  }
  // Same rule as ValueInt, converting to a double.
  static double ValueDouble(const rtl::Variant& v) {
    try {
      if (v.IsNumeric() || v.IsString()) return v.AsDouble();
    } catch (const rtl::Exception&) {
    }
    RaiseDaoError(kInvalidArgument);
  }

  // An argument that may be a one-dimensional array: its elements, or the value
  // alone; nothing when it is missing.
  static std::vector<rtl::Variant> ArgList(const rtl::Args& a, size_t i) {
    std::vector<rtl::Variant> out;
    // A missing or Empty argument yields an empty list.
    if (!a.Has(i) || a[i].IsEmpty()) return out;
    const rtl::Variant& v = a[i];
    if (!v.IsArray()) {
      out.push_back(v);
      return out;
    }
    // Multi-dimensional arrays and byte arrays are refused even though the byte array is
    // one-dimensional.
    if (v.ArrayDimCount() != 1 || v.Type() == (rtl::varArray | rtl::varByte)) RaiseDaoError(kInvalidArgument);
    // The bounds are inclusive, so both a 0-based and a 1-based array of three elements yield
    // three values.
    for (int k = v.ArrayLowBound(1); k <= v.ArrayHighBound(1); ++k) out.push_back(v.At(k));
    return out;
  }

  std::shared_ptr<Recordset> rs_;
  rtl::DispatchPtr fields_;
};

}  // namespace

// Dao35 selects that table's identifiers; any other version gets the Dao30 table.
rtl::DispatchPtr NewRecordsetObject(std::shared_ptr<Recordset> recordset, EngineVersion version) {
  if (version == EngineVersion::Dao35) return rtl::DispatchPtr(new RecordsetObject<EngineVersion::Dao35>(std::move(recordset)));
  return rtl::DispatchPtr(new RecordsetObject<EngineVersion::Dao30>(std::move(recordset)));
}

// Lists each member's name and dispatch identifier from the table of the chosen version; the
// Members call also builds that table if it was not built yet.
std::vector<std::pair<std::string, rtl::DispId>> RecordsetMemberIds(EngineVersion version) {
  std::vector<std::pair<std::string, rtl::DispId>> out;
  auto collect = [&](const auto& table) {
    for (const auto& m : table.All()) out.emplace_back(m.name, m.id);
  };
  if (version == EngineVersion::Dao35) collect(RecordsetObject<EngineVersion::Dao35>::Members());
  else collect(RecordsetObject<EngineVersion::Dao30>::Members());
  return out;
}

}  // namespace daoengine
