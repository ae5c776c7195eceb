// Message texts of the DAO error numbers the engine raises.
#include "daoengine/dao_errors.h"

#include "rtl/automation.h"

namespace daoengine {

namespace {

// Texts with "|1" and "|2" marking where arguments go.
const char* TemplateOf(int code) {
  // Maps each DAO number to its message template, with "|1" and "|2" marking where the arguments
  // go; an unlisted number yields nullptr, which DaoErrorText turns into the reserved-error text
  // instead of failing.
  switch (code) {
    case kInvalidArgument: return "Invalid argument.";
    case kTooManyTransactions: return "Could not start transaction; too many transactions already nested.";
    case kDiskFull: return "Not enough space on disk.";
    case kResourcesExceeded: return "System resource exceeded.";
    case kDiskError: return "Disk or network error.";
    case kCannotOpenDatabase:
      return "Cannot open database '|1'. It may not be a database that your application recognizes, or the file "
             "may be corrupt.";
    case kCannotOpenFile:
      return "The database engine cannot open the file '|1'. It is already opened exclusively by another user, or "
             "you need permission to view its data.";
    case kCouldNotReadLocked: return "Couldn't read; currently locked by another session on this machine.";
    case kInterruptedTransaction:
      return "The database '|1' has been placed in a state that prevents it from being opened or locked: a "
             "transaction was interrupted and must be rolled back by a session that can write to the file.";
    case kObjectExists: return "Object '|1' already exists.";
    // The trailing "|1" carries the server's own message; when it is empty, the blank after the
    // period is trimmed by DaoErrorText.
    case kOdbcCallFailed: return "ODBC--call failed. |1";
    // "|1" names the connection target and "|2" carries the server's message, so the second
    // argument may be empty and still leave a clean sentence.
    case kOdbcConnectFailed: return "ODBC--connection to '|1' failed. |2";
    case kOdbcTimeout: return "ODBC--remote query timeout expired. |1";
    case kUpdateWithoutEdit: return "Update or CancelUpdate without AddNew or Edit.";
    case kNoCurrentRecord: return "No current record.";
    case kDuplicateKey:
      return "The changes you requested to the table were not successful because they would create "
             "duplicate values in the index, primary key, or relationship. Change the data in the field "
             "or fields that contain duplicate data, remove the index, or redefine the index to permit "
             "duplicate entries and try again.";
    case kFileNotFound: return "Could not find file '|1'.";
    case kNoTransaction: return "You tried to commit or roll back a transaction without first beginning a transaction.";
    case kReadOnly: return "Cannot update. Database or object is read-only.";
    case kWorkgroupMissing:
      return "Can't start your application. The workgroup information file is missing or opened "
             "exclusively by another user.";
    case kBadLogin: return "Not a valid account name or password.";
    case kFileInUse: return "Could not use '|1'; file already in use.";
    case kTooFewParameters: return "Too few parameters. Expected |1.";
    case kSelectNotExecutable: return "Cannot execute a select query.";
    case kUnknownFieldInExpression:
      return "The database engine does not recognize '|1' as a valid field name or expression.";
    // The second argument is optional detail; without it the text ends after the quoted expression
    // once the trailing blank is trimmed.
    case kQuerySyntax: return "Syntax error in query expression '|1'. |2";
    case kCriteriaSyntax: return "Syntax error in expression '|1'.";
    case kTableNotFound:
      return "The database engine cannot find the input table or query '|1'. Make sure it exists and "
             "that its name is spelled correctly.";
    case kValidNameRequired: return "'|1' is not a valid name. Make sure that it does not include invalid "
                                    "characters or punctuation and that it is not too long.";
    case kNotABookmark: return "Not a valid bookmark.";
    case kFieldTooSmall:
      return "The field is too small to accept the amount of data you attempted to add. Try inserting "
             "or pasting less data.";
    case kFieldNotUpdatable: return "Field cannot be updated.";
    case kRecordDeleted: return "Record is deleted.";
    case kNoInstallableIsam: return "Couldn't find installable ISAM.";
    case kDataChanged: return "Data has changed; operation stopped.";
    case kRelatedRecordRequired:
      return "You cannot add or change a record because a related record is required in table '|1'.";
    case kCouldNotUpdateLocked: return "Could not update; currently locked.";
    case kInvalidOperation: return "Invalid operation.";
    case kLockedByUser: return "Couldn't update; currently locked by another session on this machine.";
    case kItemNotFound: return "Item not found in this collection.";
    case kRequiredNull:
      return "The field '|1' cannot contain a Null value because the Required property for this field "
             "is set to True. Enter a value in this field.";
    // Argument order matters: arg1 is the rule, arg2 the object it belongs to, e.g. ("Qty>0",
    // "Orders") gives "... rule 'Qty>0' set for 'Orders'."
    case kValidationRule: return "One or more values are prohibited by the validation rule '|1' set for '|2'.";
    case kUnrecognizedFormat: return "Unrecognized database format '|1'.";
    case kQueryTooComplex: return "Query is too complex.";
    case kCriteriaTypeMismatch: return "Data type mismatch in criteria expression.";
    case kObjectInvalid: return "Object invalid or no longer set.";
    case kTypeConversion: return "Data type conversion error.";
    // Unknown numbers fall through here, including any code added to DaoErrorCode without a
    // matching case.
    default: return nullptr;
  }
}

}  // namespace

// Fills the template with a single left-to-right pass, copying text and substituting an argument
// for each placeholder.
std::string DaoErrorText(int code, std::string_view arg1, std::string_view arg2) {
  const char* found = TemplateOf(code);
  // Both arguments are ignored here, e.g. code 9999 gives "Reserved error (9999); there is no
  // message for this error."
  if (!found) return "Reserved error (" + std::to_string(code) + "); there is no message for this error.";
  std::string_view t = found;
  std::string out;
  // Every shown template holds each placeholder at most once and each "|N" pair is dropped, so the
  // result fits this capacity without regrowing.
  out.reserve(t.size() + arg1.size() + arg2.size());
  for (size_t i = 0; i < t.size(); ++i) {
    // The bounds check keeps a '|' at the very end from reading past the template; a '|' followed
    // by anything but 1 or 2 is copied as written.
    if (t[i] == '|' && i + 1 < t.size() && (t[i + 1] == '1' || t[i + 1] == '2')) {
      out += t[i + 1] == '1' ? arg1 : arg2;
      // Skips the digit so it is not copied after the substituted argument.
      ++i;
    } else {
      out += t[i];
    }
  }
  // A template whose second argument was not given would end in a blank.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // The trim also removes blanks the caller's own argument ended with, e.g. kOdbcCallFailed with
  // arg1 "lost  " ends at "lost".
  return out;
}

// Builds the full message first so the raised error carries the same text DaoErrorText returns for
// that number and those arguments.
void RaiseDaoError(int code, std::string_view arg1, std::string_view arg2) {
  // The DAO number is passed as the error code and kDaoErrorSource as its source, so callers can
  // tell DAO errors apart by number.
  rtl::RaiseAutomationError(code, DaoErrorText(code, arg1, arg2), kDaoErrorSource);
}

}  // namespace daoengine
