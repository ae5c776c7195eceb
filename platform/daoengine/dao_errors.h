// DAO error numbers and their message texts, and the one routine that raises them
// as automation errors (EOleException carrying the DAO number as its code).
#pragma once

#include <string>
#include <string_view>

namespace daoengine {

enum DaoErrorCode : int {
  kInvalidArgument = 3001,             // "Invalid argument."
  kTooManyTransactions = 3003,         // "Could not start transaction; too many transactions already nested."
  kDiskFull = 3026,                    // "Not enough space on disk."
  kObjectExists = 3012,                // "Object '<name>' already exists."
  kNoCurrentRecord = 3021,             // "No current record."
  kUpdateWithoutEdit = 3020,           // "Update or CancelUpdate without AddNew or Edit."
  kDuplicateKey = 3022,                // duplicate values in an index or key
  kFileNotFound = 3024,                // "Could not find file '<name>'."
  kNoTransaction = 3034,               // commit or rollback without BeginTrans
  kReadOnly = 3027,                    // "Cannot update. Database or object is read-only."
  kWorkgroupMissing = 3028,            // workgroup information file missing
  kBadLogin = 3029,                    // "Not a valid account name or password."
  kResourcesExceeded = 3035,           // "System resource exceeded."
  kDiskError = 3043,                   // "Disk or network error."
  kFileInUse = 3045,                   // "Could not use '<name>'; file already in use."
  kCannotOpenDatabase = 3049,          // a damaged database file
  kCannotOpenFile = 3051,              // a file storage needs cannot be opened
  kTooFewParameters = 3061,            // "Too few parameters. Expected <n>."
  kSelectNotExecutable = 3065,         // "Cannot execute a select query."
  kUnknownFieldInExpression = 3070,    // criteria or expression names no field
  kQuerySyntax = 3075,                 // syntax error in a query expression
  kCriteriaSyntax = 3077,              // syntax error in a criteria expression
  kTableNotFound = 3078,               // input table or query not found
  kValidNameRequired = 3125,           // not a valid name
  kNotABookmark = 3159,                // "Not a valid bookmark."
  kFieldTooSmall = 3163,               // text longer than the field's size
  kFieldNotUpdatable = 3164,           // "Field cannot be updated."
  kRecordDeleted = 3167,               // "Record is deleted."
  kNoInstallableIsam = 3170,           // "Couldn't find installable ISAM."
  kCouldNotReadLocked = 3187,          // a read met a lock beyond the wait
  kDataChanged = 3197,                 // optimistic lock conflict
  kRelatedRecordRequired = 3201,       // foreign key
  kCouldNotUpdateLocked = 3218,        // "Could not update; currently locked."
  kInvalidOperation = 3219,            // "Invalid operation."
  kLockedByUser = 3260,                // locked by another user
  kItemNotFound = 3265,                // "Item not found in this collection."
  kRequiredNull = 3314,                // required field left Null
  kValidationRule = 3317,              // a check rule refused the record
  kUnrecognizedFormat = 3343,          // "Unrecognized database format '<name>'."
  kQueryTooComplex = 3360,             // "Query is too complex."
  kCriteriaTypeMismatch = 3464,        // "Data type mismatch in criteria expression."
  kObjectInvalid = 3420,               // "Object invalid or no longer set."
  kTypeConversion = 3421,              // "Data type conversion error."
  kOdbcCallFailed = 3146,              // a database server refused a call or the connection was lost
  kOdbcConnectFailed = 3151,           // a database server could not be connected to
  kOdbcTimeout = 3234,                 // a database server stopped a statement at its time limit
  kInterruptedTransaction = 3734,      // a database left by an interrupted writer, not recoverable here
};

// The message of an error number; "|" places in the text are filled from the arguments.
std::string DaoErrorText(int code, std::string_view arg1 = {}, std::string_view arg2 = {});

// Raises the DAO error as an automation error (rtl::EOleException with the number as code).
[[noreturn]] void RaiseDaoError(int code, std::string_view arg1 = {}, std::string_view arg2 = {});

// The source name automation errors carry.
inline constexpr const char* kDaoErrorSource = "DAO";

}  // namespace daoengine
