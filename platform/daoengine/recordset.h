// The engine's recordset: a list of keys over the rows of one table (the source
// table itself for updatable recordsets, a private copy for snapshots and for
// results that cannot be updated), the current position among them, the fields of
// the current record fetched by key, and DAO's edit cycle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "daoengine/backend.h"
#include "daoengine/field_types.h"

namespace daoengine {

class Database;
struct CriteriaNode;
struct CompiledCriteria;

enum EditModeCode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class Recordset : public std::enable_shared_from_this<Recordset> {
 public:
  // What Database::OpenRecordset decided about a source.
  struct Definition {
    std::string name;                    // the source as given
    int type = 2;                        // 1 table, 2 dynaset, 4 snapshot
    bool updatable = false;
    bool appendOnly = false;
    RowSource source;                    // the table the keys point into
    std::string baseTable;               // table named in errors ("Customer")
    std::vector<FieldDef> fields;
    std::string keySql;                  // query whose first column is the key
    std::string ownedTemp;               // temp table of this recordset (a copy or a key map), dropped on Close
    std::string fillSql;                 // fills ownedTemp, again on Requery
    std::string createSql;               // creates ownedTemp (again when a rollback undid it)
    // Keys collected in steps, the first page at once: pageSql takes the last key collected
    // and a row limit and answers the next keys in order; countSql counts every row.
    // Empty: every key is collected when the recordset opens.
    std::string pageSql;
    std::string countSql;
  };

  Recordset(std::shared_ptr<Database> db, Definition def);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Navigation (DAO's meaning: 3021 "No current record." where a move needs one).
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(int64_t rows);
  bool AtBOF() const;
  bool AtEOF() const;
  bool NoMatch() const;
  int64_t RecordCount() const;
  int64_t AbsolutePosition() const;
  void SetAbsolutePosition(int64_t position);
  double PercentPosition() const;
  void SetPercentPosition(double percent);
  rtl::Variant Bookmark() const;
  void SetBookmark(const rtl::Variant& bookmark);
  rtl::Variant LastModified() const;

  // Finding: criteria in DAO's syntax; sets NoMatch and, on a match, the position.
  void FindFirst(const std::string& criteria);
  void FindLast(const std::string& criteria);
  void FindNext(const std::string& criteria);
  void FindPrevious(const std::string& criteria);

  // Edit cycle.
  int EditMode() const;
  void Edit();
  void AddNew();
  void Update();
  void CancelUpdate();
  void Delete();

  // Up to count rows from the current record as an array [field, row]; the current
  // record moves past them.
  rtl::Variant GetRows(int64_t count);
  void Requery();
  // Storage rolled a transaction back: rows read before may be stale, and a temporary
  // table made inside the transaction is made and filled again.
  void StorageRolledBack();
  // Requeries keeping only the records whose named fields equal the values; the
  // values reach storage as parameters, and Null matches nothing. The restriction
  // stays for later requeries; no names lift it.
  void RequeryWhere(const std::vector<std::string>& names, const std::vector<rtl::Variant>& values);
  void Close();
  bool IsClosed() const { return closed_; }

  const std::string& Name() const { return def_.name; }
  int Type() const { return def_.type; }
  bool Updatable() const;

  // Fields of the current record.
  int FieldCount() const { return static_cast<int>(def_.fields.size()); }
  const FieldDef& Field(int index) const { return def_.fields.at(static_cast<size_t>(index)); }
  // Index of a field by name (letter case ignored), -1 when none.
  int FieldIndex(std::string_view name) const;
  rtl::Variant GetValue(int index);
  void SetValue(int index, const rtl::Variant& value);
  int64_t FieldSize(int index);
  rtl::Variant GetChunk(int index, int64_t offset, int64_t count);
  void AppendChunk(int index, const rtl::Variant& data);

  // Memory held for keys (for the benchmark's budget).
  size_t KeyMemoryBytes() const { return keys_.capacity() * sizeof(int64_t); }

 private:
  enum class Where { kBOF, kOn, kEOF, kDeleted };

  void CheckOpen() const;
  void CheckCurrent() const;  // 3021 without a current record, 3167 on a deleted one
  void CheckUpdatable() const;
  void LoadKeys();
  // Keys load on demand when collected in steps: NeedKeys(n) makes sure at least n are
  // there (or all there are), NeedAllKeys collects the rest. Both keep the recordset
  // logically unchanged, hence const.
  void NeedKeys(int64_t n) const;
  void NeedAllKeys() const;
  bool NoKeys() const {
    if (!keys_.empty()) return false;
    NeedKeys(1);
    return keys_.empty();
  }
  // The number of records: the keys' when all are there, else storage's count.
  int64_t TotalCount() const;
  void MoveTo(int64_t index);  // onto a record, or to BOF/EOF when outside
  void EndEdit();              // leaves edit mode, dropping edit buffers and the fetched row
  // After an optimistic conflict: the stored record becomes the edit's base.
  void TakeOtherUsersRecord(const std::vector<rtl::Variant>& stored);
  void LoadCurrent();          // fetches the current record's values
  void DropCache() {
    cacheRows_.clear();
    cacheFound_.clear();
    if (current_ != &row_) rowLoaded_ = false;
  }
  bool FetchStored(int64_t key, std::vector<rtl::Variant>& stored);
  // The current record's values as storage gave them when they were loaded, while
  // storage's change stamp says they are still current; null otherwise.
  const std::vector<rtl::Variant>* LoadedStoredRow();
  void Find(const std::string& criteria, int64_t from, int step);
  int64_t PositionOfKey(int64_t key) const;
  // Criteria compiled against this recordset's fields and storage columns.
  CompiledCriteria CompileOver(const CriteriaNode& tree);
  const rtl::Variant& CurrentValue(int index);
  [[noreturn]] void RaiseWriteError(const StorageError& e);

  std::shared_ptr<Database> db_;
  Definition def_;
  mutable std::vector<int64_t> keys_;  // rowids in recordset order (the first ones, until keysComplete_)
  mutable bool keysComplete_ = true;
  mutable int64_t lastPagedKey_ = 0;  // the last key a page brought
  mutable int64_t nextPage_ = 0;      // rows the next page asks for
  mutable int64_t countCache_ = -1;   // storage's count while keys are incomplete; -1 unknown
  bool keysAscending_ = true;     // keys_ sorted: positions found by binary search
  Where where_ = Where::kBOF;
  int64_t pos_ = 0;               // index of the current record (kOn), or of the slot a deleted one left
  bool noMatch_ = false;
  bool closed_ = false;
  int64_t lastModified_ = -1;     // key of the record last added or changed, -1 for none
  std::string restrictSql_;       // RequeryWhere's condition over the source's columns, empty for none
  std::vector<rtl::Variant> restrictParams_;  // its parameters

  bool rowLoaded_ = false;        // current_ points at the current record's values
  std::vector<rtl::Variant> row_;  // values fetched for the current record alone
  std::vector<rtl::Variant> rowStored_;  // row_ as storage gave it
  uint64_t rowStamp_ = Backend::kNoStamp;  // storage's change stamp when row_ was read
  const std::vector<rtl::Variant>* current_ = nullptr;  // row_ or a row of the read-ahead

  // Rows read ahead while moving one record at a time; valid while storage's change
  // stamp stays what it was when they were read.
  int64_t cacheFirst_ = 0;                       // position of cacheRows_[0]
  std::vector<std::vector<rtl::Variant>> cacheRows_;
  std::vector<bool> cacheFound_;
  uint64_t cacheStamp_ = Backend::kNoStamp;
  std::vector<std::vector<rtl::Variant>> cacheStored_;  // cacheRows_ as storage gave them
  std::vector<std::vector<rtl::Variant>> fetched_;  // storage's rows, reused from batch to batch
  int64_t lastLoaded_ = -2;                      // position whose values were read last
  int64_t readAhead_ = 0;                        // rows the last read ahead asked for

  int editMode_ = dbEditNone;
  std::vector<rtl::Variant> editValues_;  // values the edit shows, field form
  std::vector<bool> dirty_;               // fields written since Edit/AddNew
  std::vector<bool> chunked_;             // fields given a chunk since Edit/AddNew
  std::vector<rtl::Variant> original_;    // stored values at Edit, for the optimistic check
};

}  // namespace daoengine
