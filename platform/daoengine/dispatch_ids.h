// The dispatch identifiers of every automation member the engine answers, in one
// place. The recordset identifiers are the ones the data control's interception
// recognises: the edit members, the repositioning members, and the three members
// whose identifier depends on the engine version (CancelUpdate, Update, Move).
//
//   identifier  recordset member        handled by the data control as
//   102         Bookmark                repositioning
//   123         PercentPosition         repositioning
//   124         AbsolutePosition        repositioning
//   131 / 167   CancelUpdate (3.0/3.5)  cancel
//   132         AddNew                  add
//   133         Close                   deactivate
//   135         Delete                  delete
//   136         Edit                    edit
//   137..140    FindFirst, FindLast, FindNext, FindPrevious   repositioning
//   141..144    MoveFirst, MoveLast, MoveNext, MovePrevious   repositioning
//   145         Requery                 repositioning
//   146 / 168   Update (3.0/3.5)        save
//   149 / 169   Move (3.0/3.5)          repositioning
//
// Every other member of every object has an identifier outside this set, and on
// each engine the identifiers of the other version (131, 146, 149 on 3.5; 167,
// 168, 169 on 3.0) are left unused.
#pragma once

#include <initializer_list>

#include "rtl/dispatch.h"

namespace daoengine {

enum class EngineVersion { Dao30, Dao35 };

namespace dispid {

using rtl::DispId;

// Recordset: members the data control intercepts.
inline constexpr DispId kBookmark = 102;
inline constexpr DispId kPercentPosition = 123;
inline constexpr DispId kAbsolutePosition = 124;
inline constexpr DispId kCancelUpdate30 = 131;
inline constexpr DispId kAddNew = 132;
inline constexpr DispId kClose = 133;
inline constexpr DispId kDelete = 135;
inline constexpr DispId kEdit = 136;
inline constexpr DispId kFindFirst = 137;
inline constexpr DispId kFindLast = 138;
inline constexpr DispId kFindNext = 139;
inline constexpr DispId kFindPrevious = 140;
inline constexpr DispId kMoveFirst = 141;
inline constexpr DispId kMoveLast = 142;
inline constexpr DispId kMoveNext = 143;
inline constexpr DispId kMovePrevious = 144;
inline constexpr DispId kRequery = 145;
inline constexpr DispId kUpdate30 = 146;
inline constexpr DispId kMove30 = 149;
inline constexpr DispId kCancelUpdate35 = 167;
inline constexpr DispId kUpdate35 = 168;
inline constexpr DispId kMove35 = 169;

inline constexpr DispId CancelUpdate(EngineVersion v) { return v == EngineVersion::Dao35 ? kCancelUpdate35 : kCancelUpdate30; }
inline constexpr DispId Update(EngineVersion v) { return v == EngineVersion::Dao35 ? kUpdate35 : kUpdate30; }
inline constexpr DispId Move(EngineVersion v) { return v == EngineVersion::Dao35 ? kMove35 : kMove30; }

// Recordset: the other members (none of them in the set above).
inline constexpr DispId kFields = 0;  // the default member
inline constexpr DispId kBOF = 101;
inline constexpr DispId kBookmarkable = 103;
inline constexpr DispId kEOF = 105;
inline constexpr DispId kLastModified = 108;
inline constexpr DispId kRecordsetName = 111;
inline constexpr DispId kNoMatch = 112;
inline constexpr DispId kRecordsetType = 115;
inline constexpr DispId kRecordCount = 116;
inline constexpr DispId kRecordsetUpdatable = 117;
inline constexpr DispId kRestartable = 118;
inline constexpr DispId kEditMode = 125;
inline constexpr DispId kGetRows = 152;
inline constexpr DispId kRecordsetClone = 153;
inline constexpr DispId kRequeryWhere = 154;

// Identifiers the interception table reserves; tests check no other member uses them.
inline constexpr std::initializer_list<DispId> kIntercepted = {
    102, 123, 124, 131, 132, 133, 135, 136, 137, 138, 139, 140,
    141, 142, 143, 144, 145, 146, 149, 167, 168, 169};

// Field.
inline constexpr DispId kFieldValue = 0;  // the default member
inline constexpr DispId kFieldName = 1001;
inline constexpr DispId kFieldType = 1002;
inline constexpr DispId kFieldSize = 1003;
inline constexpr DispId kFieldFieldSize = 1004;
inline constexpr DispId kFieldGetChunk = 1005;
inline constexpr DispId kFieldAppendChunk = 1006;
inline constexpr DispId kFieldRequired = 1007;
inline constexpr DispId kFieldAllowZeroLength = 1008;
inline constexpr DispId kFieldOrdinalPosition = 1009;
inline constexpr DispId kFieldSourceTable = 1010;
inline constexpr DispId kFieldSourceField = 1011;
inline constexpr DispId kFieldAttributes = 1012;
inline constexpr DispId kFieldDataUpdatable = 1013;
inline constexpr DispId kFieldDefaultValue = 1014;

// Collections (Fields, TableDefs, QueryDefs, Parameters, Workspaces, Databases).
inline constexpr DispId kItem = 0;  // the default member
inline constexpr DispId kCount = 2001;

// DBEngine.
inline constexpr DispId kVersion = 3001;
inline constexpr DispId kCreateWorkspace = 3002;
inline constexpr DispId kEngineOpenDatabase = 3003;
inline constexpr DispId kWorkspaces = 3004;
inline constexpr DispId kSystemDB = 3005;
inline constexpr DispId kIdle = 3006;
inline constexpr DispId kDefaultUser = 3007;
inline constexpr DispId kEngineBeginTrans = 3008;
inline constexpr DispId kEngineCommitTrans = 3009;
inline constexpr DispId kEngineRollback = 3010;

// Workspace.
inline constexpr DispId kWorkspaceName = 4001;
inline constexpr DispId kUserName = 4002;
inline constexpr DispId kWorkspaceOpenDatabase = 4003;
inline constexpr DispId kWorkspaceClose = 4004;
inline constexpr DispId kDatabases = 4005;
inline constexpr DispId kBeginTrans = 4006;
inline constexpr DispId kCommitTrans = 4007;
inline constexpr DispId kRollback = 4008;

// Database.
inline constexpr DispId kDatabaseName = 5001;
inline constexpr DispId kOpenRecordset = 5002;
inline constexpr DispId kExecute = 5003;
inline constexpr DispId kTableDefs = 5004;
inline constexpr DispId kQueryDefs = 5005;
inline constexpr DispId kCreateQueryDef = 5006;
inline constexpr DispId kDatabaseClose = 5007;
inline constexpr DispId kDatabaseUpdatable = 5008;
inline constexpr DispId kRecordsAffected = 5009;
inline constexpr DispId kConnect = 5010;

// TableDef, QueryDef, Parameter.
inline constexpr DispId kDefName = 6001;
inline constexpr DispId kAttributes = 6002;
inline constexpr DispId kDefFields = 6003;
inline constexpr DispId kSQL = 6004;
inline constexpr DispId kParameters = 6005;
inline constexpr DispId kDefRecordCount = 6006;
inline constexpr DispId kParameterType = 6007;

}  // namespace dispid
}  // namespace daoengine
