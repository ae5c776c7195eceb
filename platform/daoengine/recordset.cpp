// Recordset navigation, finding, row fetching by key and the edit cycle.
#include "daoengine/recordset.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <unordered_set>

#include "daoengine/criteria.h"
#include "daoengine/dao_errors.h"
#include "daoengine/database.h"
#include "daoengine/text_compare.h"

namespace daoengine {

namespace {

constexpr size_t kFetchBatch = 512;       // rows per storage read in GetRows
constexpr size_t kFindMatchLimit = 10000;  // matches collected before finding switches to scanning keys
constexpr size_t kFindScanBatch = 256;     // keys tested per query when scanning
constexpr int64_t kReadAhead = 256;        // rows read at once when a walk record by record starts
constexpr int64_t kLongestReadAhead = 8192;  // a walk that goes on reads up to this many at once
constexpr int64_t kFirstKeyPage = 256;     // keys of the first page (what a grid shows at once)
constexpr int64_t kLargestKeyPage = 1 << 16;  // pages grow fourfold up to this
constexpr size_t kNoMatchLimit = INT64_MAX;  // every match (storage takes the limit as a signed number)

rtl::Variant KeyBookmark(int64_t key) {
  uint8_t b[8];
  std::memcpy(b, &key, sizeof b);
  return rtl::Variant::ByteArray(std::span<const uint8_t>(b, sizeof b));
}

}  // namespace

Recordset::Recordset(std::shared_ptr<Database> db, Definition def) : db_(std::move(db)), def_(std::move(def)) {
  LoadKeys();
  where_ = keys_.empty() ? Where::kBOF : Where::kOn;
  pos_ = 0;
}

Recordset::~Recordset() { Close(); }

void Recordset::LoadKeys() {
  keys_.clear();
  keysComplete_ = true;
  countCache_ = -1;
  // A restricted recordset thins the whole key list, so it is collected at once.
  if (!def_.appendOnly && !def_.pageSql.empty() && restrictSql_.empty()) {
    keysComplete_ = false;
    lastPagedKey_ = INT64_MIN;
    nextPage_ = kFirstKeyPage;
    keysAscending_ = true;  // pages come in key order
    NeedKeys(kFirstKeyPage);
    return;
  }
  if (!def_.appendOnly) {
    try {
      keys_ = db_->backend().CollectKeys(def_.keySql, {});
      if (!restrictSql_.empty()) {
        // The source's own order is kept: its keys are thinned to the matching ones.
        auto matches = db_->backend().MatchingKeys(def_.source, restrictSql_, restrictParams_, kNoMatchLimit, nullptr);
        std::unordered_set<int64_t> keep(matches.begin(), matches.end());
        std::erase_if(keys_, [&](int64_t k) { return keep.count(k) == 0; });
      }
    } catch (const StorageError& e) {
      db_->RaiseStorage(e, def_.name);
    }
  }
  keysAscending_ = std::is_sorted(keys_.begin(), keys_.end());
}

void Recordset::NeedKeys(int64_t n) const {
  while (!keysComplete_ && static_cast<int64_t>(keys_.size()) < n) {
    const int64_t limit = std::max(nextPage_, n - static_cast<int64_t>(keys_.size()));
    std::vector<int64_t> page;
    try {
      page = db_->backend().CollectKeys(def_.pageSql, {rtl::Variant(lastPagedKey_), rtl::Variant(limit)});
    } catch (const StorageError& e) {
      db_->RaiseStorage(e, def_.name);
    }
    if (!page.empty()) lastPagedKey_ = page.back();
    keys_.insert(keys_.end(), page.begin(), page.end());
    if (static_cast<int64_t>(page.size()) < limit) {
      keysComplete_ = true;
      countCache_ = -1;
    }
    nextPage_ = std::min(nextPage_ * 4, kLargestKeyPage);
  }
}

void Recordset::NeedAllKeys() const {
  if (keysComplete_) return;
  NeedKeys(INT64_MAX);  // the rest in one query
  keys_.shrink_to_fit();
}

int64_t Recordset::TotalCount() const {
  if (keysComplete_) return static_cast<int64_t>(keys_.size());
  if (countCache_ < 0) {
    try {
      auto st = db_->backend().Prepare(def_.countSql);
      countCache_ = st->Step() ? st->ColumnInt64(0) : 0;
    } catch (const StorageError& e) {
      db_->RaiseStorage(e, def_.name);
    }
    // Rows another connection removed since keys were collected cannot make it smaller.
    countCache_ = std::max<int64_t>(countCache_, static_cast<int64_t>(keys_.size()));
  }
  return countCache_;
}

void Recordset::CheckOpen() const {
  if (closed_ || db_->IsClosed()) RaiseDaoError(kObjectInvalid);
}

void Recordset::CheckCurrent() const {
  CheckOpen();
  if (where_ == Where::kDeleted) RaiseDaoError(kRecordDeleted);
  if (where_ != Where::kOn) RaiseDaoError(kNoCurrentRecord);
}

bool Recordset::Updatable() const { return !closed_ && def_.updatable && !db_->ReadOnly(); }

void Recordset::CheckUpdatable() const {
  CheckOpen();
  if (!Updatable()) RaiseDaoError(kReadOnly);
}

void Recordset::EndEdit() {
  editMode_ = dbEditNone;
  editValues_.clear();
  dirty_.clear();
  chunked_.clear();
  original_.clear();
  rowLoaded_ = false;
  current_ = nullptr;
}


void Recordset::MoveTo(int64_t index) {
  EndEdit();  // as in DAO, moving away discards a pending edit
  if (index >= 0) NeedKeys(index + 1);
  const auto n = static_cast<int64_t>(keys_.size());
  if (index < 0) {
    where_ = Where::kBOF;
    pos_ = 0;
  } else if (index >= n) {
    where_ = Where::kEOF;
    pos_ = n;
  } else {
    where_ = Where::kOn;
    pos_ = index;
  }
}

void Recordset::MoveFirst() {
  CheckOpen();
  if (NoKeys()) RaiseDaoError(kNoCurrentRecord);
  MoveTo(0);
}

void Recordset::MoveLast() {
  CheckOpen();
  NeedAllKeys();
  if (keys_.empty()) RaiseDaoError(kNoCurrentRecord);
  MoveTo(static_cast<int64_t>(keys_.size()) - 1);
}

void Recordset::MoveNext() {
  CheckOpen();
  if (where_ == Where::kEOF || (NoKeys() && where_ != Where::kDeleted)) RaiseDaoError(kNoCurrentRecord);
  switch (where_) {
    case Where::kBOF: MoveTo(0); break;
    case Where::kOn: MoveTo(pos_ + 1); break;
    case Where::kDeleted: MoveTo(pos_); break;  // the next record took the deleted one's slot
    case Where::kEOF: break;
  }
}

void Recordset::MovePrevious() {
  CheckOpen();
  if (where_ == Where::kBOF || (NoKeys() && where_ != Where::kDeleted)) RaiseDaoError(kNoCurrentRecord);
  switch (where_) {
    case Where::kEOF:
      NeedAllKeys();
      MoveTo(static_cast<int64_t>(keys_.size()) - 1);
      break;
    case Where::kOn: case Where::kDeleted: MoveTo(pos_ - 1); break;
    case Where::kBOF: break;
  }
}

void Recordset::Move(int64_t rows) {
  CheckOpen();
  if (where_ == Where::kBOF || where_ == Where::kEOF || NoKeys()) RaiseDaoError(kNoCurrentRecord);
  if (where_ == Where::kDeleted) {
    if (rows == 0) RaiseDaoError(kNoCurrentRecord);
    MoveTo(rows > 0 ? pos_ - 1 + rows : pos_ + rows);
    return;
  }
  // Saturate far moves: anything outside the keys lands on BOF or EOF.
  if (rows > 0) NeedKeys(rows >= INT64_MAX - pos_ ? INT64_MAX : pos_ + rows + 1);
  const auto n = static_cast<int64_t>(keys_.size());
  int64_t target = rows > n ? n : rows < -n - 1 ? -1 : pos_ + rows;
  MoveTo(target);
}

bool Recordset::AtBOF() const {
  CheckOpen();
  return where_ == Where::kBOF || (where_ != Where::kDeleted && NoKeys());
}

bool Recordset::AtEOF() const {
  CheckOpen();
  return where_ == Where::kEOF || (where_ != Where::kDeleted && NoKeys());
}

bool Recordset::NoMatch() const {
  CheckOpen();
  return noMatch_;
}

int64_t Recordset::RecordCount() const {
  CheckOpen();
  return TotalCount();
}

int64_t Recordset::AbsolutePosition() const {
  CheckOpen();
  return where_ == Where::kOn ? pos_ : -1;
}

void Recordset::SetAbsolutePosition(int64_t position) {
  CheckOpen();
  if (position >= 0) NeedKeys(position + 1);
  if (position < 0 || position >= static_cast<int64_t>(keys_.size())) RaiseDaoError(kInvalidArgument);
  MoveTo(position);
}

double Recordset::PercentPosition() const {
  CheckOpen();
  if (NoKeys() || where_ == Where::kBOF) return 0;
  const auto n = static_cast<double>(TotalCount());
  if (where_ == Where::kEOF) return 100;
  return static_cast<double>(pos_) * 100.0 / n;
}

void Recordset::SetPercentPosition(double percent) {
  CheckOpen();
  if (!(percent >= 0 && percent <= 100)) RaiseDaoError(kInvalidArgument);
  if (NoKeys()) RaiseDaoError(kNoCurrentRecord);
  const auto n = TotalCount();
  // The small allowance keeps a position read back from PercentPosition exact.
  auto index = static_cast<int64_t>(std::floor(percent * static_cast<double>(n) / 100.0 + 1e-9));
  MoveTo(std::min(index, n - 1));
}

rtl::Variant Recordset::Bookmark() const {
  CheckCurrent();
  return KeyBookmark(keys_[static_cast<size_t>(pos_)]);
}

int64_t Recordset::PositionOfKey(int64_t key) const {
  // A key not among those collected so far may come later.
  if (!keysComplete_ && (keys_.empty() || key > keys_.back())) NeedAllKeys();
  if (keysAscending_) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    return it != keys_.end() && *it == key ? it - keys_.begin() : -1;
  }
  auto it = std::find(keys_.begin(), keys_.end(), key);
  return it != keys_.end() ? it - keys_.begin() : -1;
}

void Recordset::SetBookmark(const rtl::Variant& bookmark) {
  CheckOpen();
  if (bookmark.Type() != (rtl::varArray | rtl::varByte) || bookmark.Bytes().size() != sizeof(int64_t))
    RaiseDaoError(kNotABookmark);
  int64_t key;
  std::memcpy(&key, bookmark.Bytes().data(), sizeof key);
  int64_t index = PositionOfKey(key);
  if (index < 0) RaiseDaoError(kNotABookmark);
  MoveTo(index);
}

rtl::Variant Recordset::LastModified() const {
  CheckOpen();
  if (lastModified_ < 0 || PositionOfKey(lastModified_) < 0) RaiseDaoError(kNoCurrentRecord);
  return KeyBookmark(lastModified_);
}

CompiledCriteria Recordset::CompileOver(const CriteriaNode& tree) {
  Backend& be = db_->backend();
  return CompileCriteria(tree, [&](const std::string& name, CriteriaField& out) {
    int i = FieldIndex(name);
    if (i < 0) return false;
    out.daoType = def_.fields[static_cast<size_t>(i)].type;
    out.sqlColumn = be.CriteriaColumn(def_.source.columns[static_cast<size_t>(i)], out.daoType);
    return true;
  });
}

void Recordset::Find(const std::string& criteria, int64_t from, int step) {
  CheckOpen();
  auto tree = ParseCriteria(criteria);
  Backend& be = db_->backend();
  auto compiled = CompileOver(*tree);
  const auto n = static_cast<int64_t>(keys_.size());
  int64_t found = -1;
  try {
    if (from >= 0 && from < n) {
      // Few matches: collect them through the condition (indexes apply), then walk the keys.
      auto matches = be.MatchingKeys(def_.source, compiled.sql, compiled.params, kFindMatchLimit + 1, nullptr);
      if (matches.size() <= kFindMatchLimit) {
        std::unordered_set<int64_t> set(matches.begin(), matches.end());
        for (int64_t i = from; i >= 0 && i < n; i += step) {
          if (set.count(keys_[static_cast<size_t>(i)])) {
            found = i;
            break;
          }
        }
      } else {
        // Many matches: test the keys near the start a batch at a time.
        for (int64_t i = from; found < 0 && i >= 0 && i < n;) {
          std::vector<int64_t> batch;
          int64_t start = i;
          for (size_t k = 0; k < kFindScanBatch && i >= 0 && i < n; ++k, i += step)
            batch.push_back(keys_[static_cast<size_t>(i)]);
          auto hits = be.MatchingKeys(def_.source, compiled.sql, compiled.params, batch.size(), &batch);
          std::unordered_set<int64_t> set(hits.begin(), hits.end());
          for (size_t k = 0; k < batch.size(); ++k) {
            if (set.count(batch[k])) {
              found = start + static_cast<int64_t>(k) * step;
              break;
            }
          }
        }
      }
    }
  } catch (const StorageError& e) {
    db_->RaiseStorage(e, criteria);
  }
  noMatch_ = found < 0;
  if (found >= 0) MoveTo(found);
}

void Recordset::FindFirst(const std::string& criteria) {
  CheckOpen();
  NeedAllKeys();
  Find(criteria, 0, 1);
}

void Recordset::FindLast(const std::string& criteria) {
  CheckOpen();
  NeedAllKeys();
  Find(criteria, static_cast<int64_t>(keys_.size()) - 1, -1);
}

void Recordset::FindNext(const std::string& criteria) {
  CheckOpen();
  NeedAllKeys();
  int64_t from = where_ == Where::kBOF ? 0 : where_ == Where::kEOF ? static_cast<int64_t>(keys_.size())
                 : where_ == Where::kDeleted ? pos_ : pos_ + 1;
  Find(criteria, from, 1);
}

void Recordset::FindPrevious(const std::string& criteria) {
  CheckOpen();
  NeedAllKeys();
  int64_t from = where_ == Where::kBOF ? -1 : where_ == Where::kEOF ? static_cast<int64_t>(keys_.size()) - 1 : pos_ - 1;
  Find(criteria, from, -1);
}

int Recordset::FieldIndex(std::string_view name) const {
  // The field spelled exactly so, else the only one whatever the case: of two names that
  // differ only in case, neither is guessed.
  int found = -1;
  bool twoSpellings = false;
  for (size_t i = 0; i < def_.fields.size(); ++i) {
    const std::string& field = def_.fields[i].name;
    if (field == name) return static_cast<int>(i);
    if (CompareTextNoCase(field, name) != 0) continue;
    if (found < 0) found = static_cast<int>(i);
    else if (def_.fields[static_cast<size_t>(found)].name != field) twoSpellings = true;
  }
  return twoSpellings ? -1 : found;
}

bool Recordset::FetchStored(int64_t key, std::vector<rtl::Variant>& stored) {
  try {
    return db_->backend().FetchRow(def_.source, key, stored);
  } catch (const StorageError& e) {
    db_->RaiseStorage(e, def_.name);
  }
}

void Recordset::LoadCurrent() {
  if (rowLoaded_) return;
  Backend& be = db_->backend();
  const uint64_t stamp = be.ChangeStamp();
  auto cached = [&] {
    return stamp != Backend::kNoStamp && stamp == cacheStamp_ && pos_ >= cacheFirst_ &&
           pos_ < cacheFirst_ + static_cast<int64_t>(cacheRows_.size());
  };
  const bool forward = pos_ == lastLoaded_ + 1;
  const bool backward = pos_ == lastLoaded_ - 1;
  lastLoaded_ = pos_;
  if (!cached() && stamp != Backend::kNoStamp && (forward || backward)) {
    // Moving record by record: read the next rows in the direction of travel at once.
    // A walk that used up the rows read before reads twice as many next time (each read
    // is a round trip to a server); one that starts again, or steps slowly enough for
    // the rows to grow stale, reads few, so a form stepping by hand reads little.
    const int64_t cacheEnd = cacheFirst_ + static_cast<int64_t>(cacheRows_.size());
    const bool usedUp = !cacheRows_.empty() && (forward ? pos_ == cacheEnd : pos_ == cacheFirst_ - 1);
    readAhead_ = usedUp ? std::clamp(readAhead_ * 2, kReadAhead, kLongestReadAhead) : kReadAhead;
    if (forward) NeedKeys(pos_ + readAhead_);
    const auto n = static_cast<int64_t>(keys_.size());
    int64_t first = forward ? pos_ : std::max<int64_t>(0, pos_ - readAhead_ + 1);
    int64_t count = std::min(readAhead_, n - first);
    try {
      be.FetchRows(def_.source, std::span<const int64_t>(keys_.data() + first, static_cast<size_t>(count)), fetched_,
                   cacheFound_);
    } catch (const StorageError& e) {
      DropCache();
      db_->RaiseStorage(e, def_.name);
    }
    cacheRows_.resize(static_cast<size_t>(count));
    for (size_t r = 0; r < cacheRows_.size(); ++r) {
      if (!cacheFound_[r]) {
        cacheRows_[r].clear();
        continue;
      }
      cacheRows_[r].resize(def_.fields.size());
      for (size_t i = 0; i < def_.fields.size(); ++i)
        cacheRows_[r][i] = FieldValueFromStorage(fetched_[r][i], def_.fields[i]);
    }
    // The stored form stays for Edit, which compares with it at Update.
    cacheStored_.swap(fetched_);
    cacheFirst_ = first;
    cacheStamp_ = stamp;
    if (forward && usedUp) {
      // A walk that goes on asks for the next rows when these are used up: storage may
      // read them meanwhile.
      const int64_t from = first + count;
      const int64_t next = std::clamp(readAhead_ * 2, kReadAhead, kLongestReadAhead);
      NeedKeys(from + next);
      const int64_t m = std::min<int64_t>(next, static_cast<int64_t>(keys_.size()) - from);
      if (m > 0) be.FetchRowsAhead(def_.source, std::span<const int64_t>(keys_.data() + from, static_cast<size_t>(m)));
    }
  }
  if (cached()) {
    auto r = static_cast<size_t>(pos_ - cacheFirst_);
    if (!cacheFound_[r]) RaiseDaoError(kRecordDeleted);
    current_ = &cacheRows_[r];
    rowLoaded_ = true;
    return;
  }
  std::vector<rtl::Variant> stored;
  if (!FetchStored(keys_[static_cast<size_t>(pos_)], stored)) RaiseDaoError(kRecordDeleted);
  row_.resize(def_.fields.size());
  for (size_t i = 0; i < def_.fields.size(); ++i) row_[i] = FieldValueFromStorage(stored[i], def_.fields[i]);
  rowStored_ = std::move(stored);
  rowStamp_ = stamp;
  current_ = &row_;
  rowLoaded_ = true;
}

const std::vector<rtl::Variant>* Recordset::LoadedStoredRow() {
  if (!rowLoaded_ || !current_ || where_ != Where::kOn || editMode_ != dbEditNone) return nullptr;
  const uint64_t stamp = db_->backend().ChangeStamp();
  if (stamp == Backend::kNoStamp) return nullptr;
  const size_t nf = def_.fields.size();
  if (current_ == &row_) return rowStamp_ == stamp && rowStored_.size() == nf ? &rowStored_ : nullptr;
  const int64_t r = pos_ - cacheFirst_;
  if (stamp != cacheStamp_ || r < 0 || r >= static_cast<int64_t>(cacheRows_.size()) ||
      static_cast<size_t>(r) >= cacheStored_.size() || current_ != &cacheRows_[static_cast<size_t>(r)] ||
      !cacheFound_[static_cast<size_t>(r)] || cacheStored_[static_cast<size_t>(r)].size() != nf)
    return nullptr;
  return &cacheStored_[static_cast<size_t>(r)];
}

const rtl::Variant& Recordset::CurrentValue(int index) {
  // Reading the fields of a record already fetched, as a scan does field after field.
  if (rowLoaded_ && where_ == Where::kOn && editMode_ == dbEditNone && !closed_ && !db_->IsClosed() &&
      index >= 0 && index < FieldCount())
    return (*current_)[static_cast<size_t>(index)];
  CheckOpen();
  if (index < 0 || index >= FieldCount()) RaiseDaoError(kItemNotFound);
  if (editMode_ != dbEditNone) return editValues_[static_cast<size_t>(index)];
  CheckCurrent();
  LoadCurrent();
  return (*current_)[static_cast<size_t>(index)];
}

rtl::Variant Recordset::GetValue(int index) { return CurrentValue(index); }

void Recordset::SetValue(int index, const rtl::Variant& value) {
  CheckOpen();
  if (index < 0 || index >= FieldCount()) RaiseDaoError(kItemNotFound);
  if (editMode_ == dbEditNone) RaiseDaoError(kUpdateWithoutEdit);
  const FieldDef& f = def_.fields[static_cast<size_t>(index)];
  if (!f.updatable) RaiseDaoError(kFieldNotUpdatable);
  rtl::Variant stored = StorageValueFromField(value, f);
  editValues_[static_cast<size_t>(index)] = FieldValueFromStorage(stored, f);
  dirty_[static_cast<size_t>(index)] = true;
}

int64_t Recordset::FieldSize(int index) {
  const rtl::Variant& v = CurrentValue(index);
  if (v.Type() == (rtl::varArray | rtl::varByte)) return static_cast<int64_t>(v.Bytes().size());
  if (v.IsString()) return static_cast<int64_t>(v.StringRef().size());
  return 0;
}

rtl::Variant Recordset::GetChunk(int index, int64_t offset, int64_t count) {
  if (offset < 0 || count < 0) RaiseDaoError(kInvalidArgument);
  const rtl::Variant& v = CurrentValue(index);
  if (v.IsNull()) return rtl::Variant::Null();
  if (v.Type() == (rtl::varArray | rtl::varByte)) {
    auto b = v.Bytes();
    size_t start = std::min(b.size(), static_cast<size_t>(offset));
    size_t len = std::min(b.size() - start, static_cast<size_t>(count));
    return rtl::Variant::ByteArray(b.subspan(start, len));
  }
  if (v.IsString()) {
    const std::string& s = v.StringRef();
    size_t start = std::min(s.size(), static_cast<size_t>(offset));
    return rtl::Variant::OleStr(s.substr(start, static_cast<size_t>(count)));
  }
  RaiseDaoError(kTypeConversion);
}

void Recordset::AppendChunk(int index, const rtl::Variant& data) {
  CheckOpen();
  if (index < 0 || index >= FieldCount()) RaiseDaoError(kItemNotFound);
  if (editMode_ == dbEditNone) RaiseDaoError(kUpdateWithoutEdit);
  const FieldDef& f = def_.fields[static_cast<size_t>(index)];
  if (!f.updatable) RaiseDaoError(kFieldNotUpdatable);
  const bool dataBytes = data.Type() == (rtl::varArray | rtl::varByte);
  if (!dataBytes && !data.IsString()) RaiseDaoError(kTypeConversion);
  // The first chunk after Edit or AddNew replaces the field's value; the later ones
  // append to it.
  const bool first = !chunked_[static_cast<size_t>(index)];
  const rtl::Variant& current = editValues_[static_cast<size_t>(index)];
  std::string joined;
  if (!first && current.Type() == (rtl::varArray | rtl::varByte)) {
    joined.assign(reinterpret_cast<const char*>(current.Bytes().data()), current.Bytes().size());
  } else if (!first && current.IsString()) {
    joined = current.StringRef();
  }
  if (dataBytes) joined.append(reinterpret_cast<const char*>(data.Bytes().data()), data.Bytes().size());
  else joined += data.StringRef();
  rtl::Variant combined = f.type == dbLongBinary
                              ? rtl::Variant::ByteArray(std::span<const uint8_t>(
                                    reinterpret_cast<const uint8_t*>(joined.data()), joined.size()))
                              : rtl::Variant(std::move(joined));
  SetValue(index, combined);
  chunked_[static_cast<size_t>(index)] = true;
}

int Recordset::EditMode() const {
  CheckOpen();
  return editMode_;
}

void Recordset::Edit() {
  CheckUpdatable();
  if (editMode_ == dbEditAdd) EndEdit();
  CheckCurrent();
  // What Update checks against: the record as loaded while storage says nothing changed
  // since (a change after that makes Update meet the conflict, writing nothing), else
  // the record read afresh.
  if (const std::vector<rtl::Variant>* loaded = LoadedStoredRow()) {
    original_ = *loaded;
  } else {
    original_.clear();
    if (!FetchStored(keys_[static_cast<size_t>(pos_)], original_)) RaiseDaoError(kRecordDeleted);
  }
  editValues_.resize(def_.fields.size());
  for (size_t i = 0; i < def_.fields.size(); ++i) editValues_[i] = FieldValueFromStorage(original_[i], def_.fields[i]);
  row_ = editValues_;
  rowStamp_ = Backend::kNoStamp;
  current_ = &row_;
  rowLoaded_ = true;
  dirty_.assign(def_.fields.size(), false);
  chunked_.assign(def_.fields.size(), false);
  editMode_ = dbEditInProgress;
}

void Recordset::AddNew() {
  CheckUpdatable();
  EndEdit();
  editValues_.assign(def_.fields.size(), rtl::Variant::Null());
  // Declared defaults are constant expressions; show what storage will fill in. All of
  // them are asked for in one statement, and one by one when that fails: an expression
  // storage cannot evaluate alone still applies at insert time.
  Backend& be = db_->backend();
  std::vector<size_t> withDefault;
  std::string list;
  for (size_t i = 0; i < def_.fields.size(); ++i) {
    const FieldDef& f = def_.fields[i];
    if (!f.hasDefault || f.defaultExpr.empty()) continue;
    list += (withDefault.empty() ? "SELECT " : ", ") + f.defaultExpr;
    withDefault.push_back(i);
  }
  auto evaluate = [&](const std::string& sql, std::span<const size_t> fields) {
    try {
      auto st = be.Prepare(sql);
      if (!st->Step()) return false;
      for (size_t k = 0; k < fields.size(); ++k)
        editValues_[fields[k]] = FieldValueFromStorage(st->Column(static_cast<int>(k)), def_.fields[fields[k]]);
      return true;
    } catch (const StorageError&) {
      return false;
    }
  };
  if (withDefault.size() > 1 && evaluate(list, withDefault)) withDefault.clear();
  for (size_t i : withDefault) evaluate("SELECT " + def_.fields[i].defaultExpr, std::span<const size_t>(&i, 1));
  dirty_.assign(def_.fields.size(), false);
  chunked_.assign(def_.fields.size(), false);
  original_.clear();
  editMode_ = dbEditAdd;
}

void Recordset::RaiseWriteError(const StorageError& e) {
  if (e.kind() == StorageError::kBusy) RaiseDaoError(kCouldNotUpdateLocked);
  db_->RaiseStorage(e, def_.baseTable);
}

void Recordset::Update() {
  CheckOpen();
  if (editMode_ == dbEditNone) RaiseDaoError(kUpdateWithoutEdit);
  CheckUpdatable();
  std::vector<int> fields;
  std::vector<rtl::Variant> values;
  for (size_t i = 0; i < def_.fields.size(); ++i) {
    const FieldDef& f = def_.fields[i];
    bool willBeNull = editMode_ == dbEditAdd ? (dirty_[i] ? editValues_[i].IsNull() : !f.hasDefault)
                                             : dirty_[i] && editValues_[i].IsNull();
    if (f.required && willBeNull) RaiseDaoError(kRequiredNull, f.sourceTable + "." + f.sourceField);
    if (dirty_[i]) {
      fields.push_back(static_cast<int>(i));
      values.push_back(StorageValueFromField(editValues_[i], f));
    }
  }
  // An added record goes after every key: collect the rest first, or a later page
  // would bring its key a second time.
  if (editMode_ == dbEditAdd) NeedAllKeys();
  Backend& be = db_->backend();
  int64_t key = -1;
  if (editMode_ == dbEditInProgress) {
    key = keys_[static_cast<size_t>(pos_)];
    // A conflict writes nothing and keeps the edit with the user's values, so that
    // they are never lost: CancelUpdate shows the stored record, a second Update
    // writes them over it on purpose.
    std::vector<rtl::Variant> now;
    Backend::Checked outcome = Backend::Checked::kWritten;
    try {
      outcome = be.UpdateUnchanged(def_.source, key, fields, values, original_, now);
    } catch (const StorageError& e) {
      RaiseWriteError(e);
    }
    if (outcome == Backend::Checked::kGone) RaiseDaoError(kRecordDeleted);
    if (outcome == Backend::Checked::kChanged) {
      TakeOtherUsersRecord(now);
      RaiseDaoError(kDataChanged);
    }
  } else {
    try {
      key = be.InsertAlone(def_.source, fields, values);
    } catch (const StorageError& e) {
      RaiseWriteError(e);
    }
  }
  if (editMode_ == dbEditAdd) {
    if (!keys_.empty() && key <= keys_.back()) keysAscending_ = false;
    keys_.push_back(key);
  }
  lastModified_ = key;
  EndEdit();
}

void Recordset::TakeOtherUsersRecord(const std::vector<rtl::Variant>& stored) {
  // The next check is against what is stored now; fields the user left alone show
  // the other user's values, which is what a second Update leaves in them.
  original_ = stored;
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (!dirty_[i]) editValues_[i] = FieldValueFromStorage(stored[i], def_.fields[i]);
}

void Recordset::CancelUpdate() {
  CheckOpen();
  if (editMode_ == dbEditNone) RaiseDaoError(kUpdateWithoutEdit);
  EndEdit();
}

void Recordset::Delete() {
  CheckUpdatable();
  EndEdit();
  CheckCurrent();
  Backend& be = db_->backend();
  int64_t key = keys_[static_cast<size_t>(pos_)];
  bool deleted = false;
  try {
    be.BeginWrite();
    deleted = be.DeleteRow(def_.source, key);
    be.Commit();
  } catch (const StorageError& e) {
    be.Rollback();
    RaiseWriteError(e);
  }
  keys_.erase(keys_.begin() + pos_);
  if (deleted && countCache_ > 0) --countCache_;
  DropCache();
  where_ = Where::kDeleted;
  rowLoaded_ = false;
  if (!deleted) RaiseDaoError(kRecordDeleted);
}

rtl::Variant Recordset::GetRows(int64_t count) {
  CheckOpen();
  if (count <= 0) RaiseDaoError(kInvalidArgument);
  CheckCurrent();
  NeedKeys(count >= INT64_MAX - pos_ ? INT64_MAX : pos_ + count);
  const size_t start = static_cast<size_t>(pos_);
  const size_t n = std::min(static_cast<size_t>(count), keys_.size() - start);
  const int nf = FieldCount();
  // The elements are made in place, field by field down each row's column, and the
  // array takes them over whole: element (f, r) sits at f * n + r.
  std::vector<rtl::Variant> items(static_cast<size_t>(nf) * n);
  std::vector<std::vector<rtl::Variant>>& rows = fetched_;
  std::vector<bool> found;
  try {
    for (size_t off = 0; off < n; off += kFetchBatch) {
      size_t m = std::min(kFetchBatch, n - off);
      db_->backend().FetchRows(def_.source, std::span<const int64_t>(keys_.data() + start + off, m), rows, found);
      for (size_t r = 0; r < m; ++r) {
        if (!found[r]) {
          for (size_t f = 0; f < static_cast<size_t>(nf); ++f) items[f * n + off + r] = rtl::Variant::Null();
          continue;
        }
        for (size_t f = 0; f < static_cast<size_t>(nf); ++f)
          items[f * n + off + r] = FieldValueFromStorage(std::move(rows[r][f]), def_.fields[f]);
      }
    }
  } catch (const StorageError& e) {
    db_->RaiseStorage(e, def_.name);
  }
  rtl::Variant out = rtl::Variant::ArrayOf({{0, nf - 1}, {0, static_cast<int>(n) - 1}}, std::move(items));
  MoveTo(static_cast<int64_t>(start + n));
  return out;
}

void Recordset::Requery() {
  CheckOpen();
  EndEdit();
  if (!def_.ownedTemp.empty()) {
    Backend& be = db_->backend();
    try {
      be.Execute("DELETE FROM " + be.Qualified("temp", def_.ownedTemp));
      be.Execute(def_.fillSql);
    } catch (const StorageError& e) {
      db_->RaiseStorage(e, def_.name);
    }
  }
  DropCache();
  LoadKeys();
  where_ = keys_.empty() ? Where::kBOF : Where::kOn;
  pos_ = 0;
  noMatch_ = false;
}

void Recordset::StorageRolledBack() {
  if (closed_) return;
  DropCache();
  if (editMode_ == dbEditNone) {
    rowLoaded_ = false;
    current_ = nullptr;
  }
  if (def_.ownedTemp.empty()) return;
  Backend& be = db_->backend();
  try {
    be.Execute(def_.createSql);  // makes the table only when it is gone
    if (!be.Prepare("SELECT 1 FROM " + be.Qualified("temp", def_.ownedTemp) + " LIMIT 1")->Step())
      be.Execute(def_.fillSql);
  } catch (const StorageError& e) {
    db_->RaiseStorage(e, def_.name);
  }
}

void Recordset::RequeryWhere(const std::vector<std::string>& names, const std::vector<rtl::Variant>& values) {
  CheckOpen();
  if (names.size() != values.size()) RaiseDaoError(kInvalidArgument);
  std::string sql;
  std::vector<rtl::Variant> params;
  if (!names.empty()) {
    // field = value for each pair, joined by AND: the criteria compiler resolves the
    // names, converts each value to its field's type and makes it a parameter.
    std::unique_ptr<CriteriaNode> tree;
    for (size_t i = 0; i < names.size(); ++i) {
      auto field = std::make_unique<CriteriaNode>();
      field->kind = CriteriaNode::kField;
      field->name = names[i];
      auto value = std::make_unique<CriteriaNode>();
      value->kind = CriteriaNode::kLiteral;
      value->value = values[i];
      auto equal = std::make_unique<CriteriaNode>();
      equal->kind = CriteriaNode::kCompare;
      equal->op = "=";
      equal->children.push_back(std::move(field));
      equal->children.push_back(std::move(value));
      if (!tree) {
        tree = std::move(equal);
        continue;
      }
      auto both = std::make_unique<CriteriaNode>();
      both->kind = CriteriaNode::kAnd;
      both->children.push_back(std::move(tree));
      both->children.push_back(std::move(equal));
      tree = std::move(both);
    }
    CompiledCriteria compiled = CompileOver(*tree);
    sql = std::move(compiled.sql);
    params = std::move(compiled.params);
  }
  // Nothing changes when the names or values are refused above.
  restrictSql_ = std::move(sql);
  restrictParams_ = std::move(params);
  Requery();
}

void Recordset::Close() {
  if (closed_) return;
  closed_ = true;
  EndEdit();
  keys_.clear();
  keys_.shrink_to_fit();
  DropCache();
  cacheStored_.clear();
  row_.clear();
  rowStored_.clear();
  editValues_.clear();
  if (!def_.ownedTemp.empty() && !db_->IsClosed()) {
    try {
      Backend& be = db_->backend();
      be.Execute("DROP TABLE IF EXISTS " + be.Qualified("temp", def_.ownedTemp));
    } catch (const std::exception&) {
      // The copy goes with the connection at the latest.
    }
  }
}

}  // namespace daoengine
