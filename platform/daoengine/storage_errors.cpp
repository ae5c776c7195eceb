// The DAO error of each kind of storage failure, in one table; which of stored names
// differing only in case a name means.
#include <algorithm>

#include "daoengine/backend.h"
#include "daoengine/dao_errors.h"
#include "rtl/automation.h"

namespace daoengine {

namespace {

// What fills a DAO text's places.
enum class Fill { kNone, kSubject, kContext, kDatabase, kMessage };

struct KindError {
  StorageError::Kind kind;
  int code;
  Fill arg1;
  Fill arg2;
};

constexpr KindError kKindErrors[] = {
    {StorageError::kBusy, kCouldNotReadLocked, Fill::kNone, Fill::kNone},
    {StorageError::kDuplicate, kDuplicateKey, Fill::kNone, Fill::kNone},
    {StorageError::kForeignKey, kRelatedRecordRequired, Fill::kContext, Fill::kNone},
    {StorageError::kNotNull, kRequiredNull, Fill::kSubject, Fill::kNone},
    {StorageError::kCheck, kValidationRule, Fill::kSubject, Fill::kContext},
    {StorageError::kNotADatabase, kUnrecognizedFormat, Fill::kDatabase, Fill::kNone},
    {StorageError::kCorrupt, kCannotOpenDatabase, Fill::kDatabase, Fill::kNone},
    {StorageError::kReadOnly, kReadOnly, Fill::kNone, Fill::kNone},
    {StorageError::kNeedsRecovery, kInterruptedTransaction, Fill::kDatabase, Fill::kNone},
    {StorageError::kDiskFull, kDiskFull, Fill::kNone, Fill::kNone},
    {StorageError::kIoError, kDiskError, Fill::kNone, Fill::kNone},
    {StorageError::kCantOpen, kCannotOpenFile, Fill::kDatabase, Fill::kNone},
    {StorageError::kNoMemory, kResourcesExceeded, Fill::kNone, Fill::kNone},
    {StorageError::kTooComplex, kQueryTooComplex, Fill::kNone, Fill::kNone},
    {StorageError::kTypeMismatch, kTypeConversion, Fill::kNone, Fill::kNone},
    {StorageError::kNoSuchTable, kTableNotFound, Fill::kSubject, Fill::kNone},
    {StorageError::kNoSuchColumn, kUnknownFieldInExpression, Fill::kSubject, Fill::kNone},
    {StorageError::kConnection, kOdbcCallFailed, Fill::kMessage, Fill::kNone},
    {StorageError::kTimeout, kOdbcTimeout, Fill::kMessage, Fill::kNone},
    {StorageError::kAmbiguousName, kOdbcCallFailed, Fill::kMessage, Fill::kNone},
    // Anything else storage refuses in a statement: DAO's query error with storage's own words.
    {StorageError::kSyntax, kQuerySyntax, Fill::kContext, Fill::kMessage},
    {StorageError::kOther, kQuerySyntax, Fill::kContext, Fill::kMessage},
};

}  // namespace

void RaiseStorageError(const StorageError& e, const std::string& database, const std::string& context, bool writing) {
  // A busy store while writing is reported as a lock held by another user. When not writing, busy
  // takes the table's read error instead.
  if (writing && e.kind() == StorageError::kBusy) RaiseDaoError(kLockedByUser);
  // Turns a Fill into text. kMessage adds a full stop to storage's message, and kNone gives an
  // empty string.
  auto fill = [&](Fill f) -> std::string {
    switch (f) {
      case Fill::kSubject: return e.subject();
      case Fill::kContext: return context;
      case Fill::kDatabase: return database;
      case Fill::kMessage: return std::string(e.what()) + ".";
      case Fill::kNone: break;
    }
    return {};
  };
  // Each kind has exactly one row, so the order of the rows changes nothing. Some kinds share a
  // DAO code: kConnection and kAmbiguousName differ only in their text.
  for (const auto& k : kKindErrors)
    if (k.kind == e.kind()) RaiseDaoError(k.code, fill(k.arg1), fill(k.arg2));
  // Only a kind with no row gets here, and it raises the same query error as kSyntax and kOther.
  RaiseDaoError(kQuerySyntax, context, std::string(e.what()) + ".");
}

std::string AmbiguousNameMessage(const std::string& written, const std::vector<std::string>& stored) {
  std::string list;
  // For the names A, B and C this builds 'A', 'B' and 'C without the last closing quote, which the
  // returned sentence adds.
  for (size_t i = 0; i < stored.size(); ++i)
    list += (i == 0 ? "'" : i + 1 == stored.size() ? "' and '" : "', '") + stored[i];
  return "The name '" + written + "' matches " + list + "', which differ only in case; write it as the one meant is spelled";
}

std::string MeantName(const std::vector<std::string>& stored, const std::string& written) {
  std::vector<std::string> same;
  for (const std::string& s : stored) {
    // An exact spelling wins even after case variants were seen, because ambiguity is only judged
    // once the loop ends.
    if (s == written) return s;
    if (rtl::SameText(s, written) && std::find(same.begin(), same.end(), s) == same.end()) same.push_back(s);
  }
  // Two or more case variants with no exact match cannot be resolved: stored Id and ID with
  // written id throws. No match returns an empty string, and one match returns its stored
  // spelling.
  if (same.size() > 1) throw StorageError(StorageError::kAmbiguousName, AmbiguousNameMessage(written, same));
  return same.empty() ? std::string() : same.front();
}

}  // namespace daoengine
