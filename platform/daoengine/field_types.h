// DAO field types: the type codes, how a column's declared type maps to one, and
// the conversions between a field's value (what DAO callers see) and the value
// stored in the database (integers, doubles, ISO-8601 text, blobs).
#pragma once

#include <string>
#include <string_view>

#include "rtl/variant.h"

namespace daoengine {

enum DaoFieldType : int {
  dbBoolean = 1,
  dbByte = 2,
  dbInteger = 3,
  dbLong = 4,
  dbCurrency = 5,
  dbSingle = 6,
  dbDouble = 7,
  dbDate = 8,
  dbText = 10,
  dbLongBinary = 11,
  dbMemo = 12,
  dbGUID = 15,
};

// What the engine knows about one field of a recordset or table.
struct FieldDef {
  std::string name;            // the field's name as callers see it
  int type = dbText;           // DaoFieldType
  int size = 0;                // DAO Size: bytes for fixed types, characters for text
  int maxLength = 0;           // characters a text field accepts; 0 = no limit
  bool required = false;       // NOT NULL with no default and not filled in by storage
  bool allowZeroLength = true;
  bool updatable = false;      // the field can be written through its recordset
  bool autoNumber = false;     // storage fills it in when an added record leaves it Null
  bool hasDefault = false;
  std::string defaultExpr;     // declared default (SQL text)
  std::string sourceTable;     // table the values come from (empty for expressions)
  std::string sourceField;     // column the values come from
};

// The DAO type of a declared column type (BOOLEAN 1, BYTE 2, SMALLINT 3, INTEGER 4,
// CURRENCY 5, REAL 6, DOUBLE 7, DATETIME 8, TEXT 10, BLOB 11, MEMO 12, GUID 15, the
// rest by SQLite's affinity rules). size and maxLength receive the field's sizes.
int DaoTypeFromDeclared(std::string_view declared, int& size, int& maxLength);
// The DAO type for a value of unknown declaration (expression columns), by storage class.
int DaoTypeFromStorage(const rtl::Variant& stored);
// DAO's Size for a fixed-size type.
int FixedSizeOf(int daoType);

// The value a caller sees for a stored value. Values that do not fit the field's
// type (text in a number column, written by another tool) come back as they are.
rtl::Variant FieldValueFromStorage(const rtl::Variant& stored, const FieldDef& field);
// The same, taking over the stored value's text or bytes where they pass unchanged.
rtl::Variant FieldValueFromStorage(rtl::Variant&& stored, const FieldDef& field);
// The stored form of a value written to a field; raises DAO 3421 for a value of the
// wrong type and 3163 for text longer than the field accepts.
rtl::Variant StorageValueFromField(const rtl::Variant& value, const FieldDef& field);

// Dates as text: "yyyy-mm-dd hh:nn:ss" (with ".zzz" when there are milliseconds).
std::string DateToIsoText(rtl::DateTime d);
bool ParseIsoDate(std::string_view text, rtl::DateTime& out);
// Julian day number of a date (SQLite's julianday()).
double JulianDayOf(rtl::DateTime d);

// Exact comparison of two stored values (type and content), for optimistic locking.
bool SameStoredValue(const rtl::Variant& a, const rtl::Variant& b);

}  // namespace daoengine
