// DAO constants the package passes to and compares with the engine, under DAO's own names.
#pragma once

#include <cstdint>

namespace korvane {

// Recordset types (OpenRecordset's second argument).
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;

// Recordset option flags (OpenRecordset's third argument).
inline constexpr int dbReadOnly = 4;

// EditMode values.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Field type codes (Field.Type).
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;
inline constexpr int dbGUID = 15;

// TableDef.Attributes bits that mark a system table.
inline constexpr uint32_t dbSystemObject = 0x80000002u;

// BOFAction / EOFAction values the data control offers.
inline constexpr int dbBOFActionMoveFirst = 0;
inline constexpr int dbEOFActionMoveLast = 0;

}  // namespace korvane
