// The master/detail link of TDAOData: MasterControl and the two field-name lists, the
// detail's recordset requeried down to the master's values (passed to the engine as
// parameters), following the master, saving a detail's edit before its master moves,
// and new detail records taking the master's values.
#include <algorithm>
#include <cassert>
#include <exception>

#include "data/DAOData.h"
#include "data/DAODataMaster.h"
#include "data/DAODataPrivate.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/flag_scope.h"

namespace korvane {

namespace {

// The names of a semicolon-separated list, blanks around each removed.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  if (rtl::Trim(list).empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t end = list.find(';', start);
    names.push_back(rtl::Trim(list.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

rtl::Variant ArrayOf(const std::vector<rtl::Variant>& items) {
  rtl::Variant a = rtl::Variant::Array({{0, static_cast<int>(items.size()) - 1}});
  for (size_t i = 0; i < items.size(); ++i) a.SetAt(static_cast<int>(i), items[i]);
  return a;
}

}  // namespace

// ------------------------------------------------------------ the link

void TDAOMasterDataLink::ActiveChanged() {
  // Only while attached: detaching happens while the link itself is changed or goes.
  if (GetDAOData() && !GetActive()) detail_.FollowMaster(true);
}

void TDAOMasterDataLink::RecordPositionChanged() {
  detail_.FollowMaster(GetDAOData() && !GetDAOData()->repositionSuppressed_);
}

void TDAOMasterDataLink::RecordValuesChanged() { detail_.FollowMaster(false); }

void TDAOMasterDataLink::EditModeChanged() { detail_.FollowMaster(false); }

// ------------------------------------------------------------ properties

void TDAOData::SetMasterControl(TDAOData* Value) {
  if (Value == masterControl_) return;
  Relink(Value, masterFieldNames_, detailFieldNames_);
}

void TDAOData::SetMasterFieldNames(const std::string& Value) {
  if (Value == masterFieldNames_) return;
  Relink(masterControl_, Value, detailFieldNames_);
}

void TDAOData::SetDetailFieldNames(const std::string& Value) {
  if (Value == detailFieldNames_) return;
  Relink(masterControl_, masterFieldNames_, Value);
}

void TDAOData::Relink(TDAOData* master, const std::string& masterNames, const std::string& detailNames) {
  if (master == this) throw EKorvaneError(kMasterIsItself);
  for (TDAOData* m = master; m; m = m->masterControl_)
    if (m == this) throw EKorvaneError(kMasterCircle);
  // While the form is read the names come one at a time; activation checks them.
  const bool follow = active_ && !IsReading() && !IsLoading();
  if (follow && master && !masterNames.empty()) {
    const size_t details = SplitNames(detailNames.empty() ? masterNames : detailNames).size();
    if (SplitNames(masterNames).size() != details) throw EKorvaneError(kMasterFieldCount);
  }
  // The records shown are about to change: the pending edit goes first.
  if (follow) UpdateRecord();
  TDAOData* oldMaster = masterControl_;
  const std::string oldMasterNames = masterFieldNames_;
  const std::string oldDetailNames = detailFieldNames_;
  auto attach = [this](TDAOData* to) {
    rtl::FlagScope quiet(followSuppressed_);
    if (masterControl_ && masterControl_ != to) masterControl_->RemoveFreeNotification(this);
    if (to) to->FreeNotification(this);
    masterControl_ = to;
    if (masterLink_->GetDAOData() != to) masterLink_->SetDAOData(to);
  };
  attach(master);
  masterFieldNames_ = masterNames;
  detailFieldNames_ = detailNames;
  if (!follow) return;
  try {
    FollowMaster(true);
  } catch (...) {
    attach(oldMaster);
    masterFieldNames_ = oldMasterNames;
    detailFieldNames_ = oldDetailNames;
    try {
      FollowMaster(true);
    } catch (const std::exception&) {
      // The new link's failure is the one to report.
    }
    throw;
  }
}

// ------------------------------------------------------------ following

bool TDAOData::ReadMasterValues(std::vector<rtl::Variant>& values) {
  values.clear();
  TDAOData* master = masterControl_;
  if (!master || !master->active_) return false;
  // The master's own switch is put back as it was: it may be inside an operation.
  TDAODataLink::DispatchScope on(*master);
  rtl::Variant rs = master->recordset_;
  if (rs.Get("BOF").AsBoolean() || rs.Get("EOF").AsBoolean()) return false;
  if (rs.Get("EditMode").AsInteger() == dbEditAdd) return false;
  for (const std::string& name : SplitNames(masterFieldNames_)) values.push_back(rs.Get("Fields", name).Get("Value"));
  return true;
}

void TDAOData::ApplyRestriction(bool has, const std::vector<rtl::Variant>& values) {
  // Requerying goes straight to the engine: an intercepted call would save and move.
  assert(internalDispatch_);
  if (!Linked()) {
    if (restricted_) recordset_.Call("RequeryWhere");
    restricted_ = false;
    return;
  }
  std::vector<rtl::Variant> names;
  for (std::string& n : SplitNames(detailFieldNames_.empty() ? masterFieldNames_ : detailFieldNames_))
    names.push_back(rtl::Variant(std::move(n)));
  if (names.size() != SplitNames(masterFieldNames_).size()) throw EKorvaneError(kMasterFieldCount);
  // Without a master record every value is Null, which matches nothing.
  recordset_.Call("RequeryWhere", ArrayOf(names),
                  ArrayOf(has ? values : std::vector<rtl::Variant>(names.size(), rtl::Variant::Null())));
  restricted_ = true;
}

void TDAOData::FollowMaster(bool always) {
  if (!active_ || followSuppressed_ || IsDestroying()) return;
  if (!Linked() && !restricted_) return;
  std::vector<rtl::Variant> values;
  const bool has = ReadMasterValues(values);
  if (!always && has == masterHasRecord_ && values == masterValues_) return;
  UpdateRecord();
  {
    TDAODataLink::DispatchScope on(*this);
    ApplyRestriction(has, values);
  }
  masterHasRecord_ = has;
  masterValues_ = std::move(values);
  // A new set of records: every link starts over as on activation.
  SendActiveMessages();
  EnableButtons();
}

void TDAOData::SaveDetailEdits() {
  const std::vector<TDAODataLink*> links = links_;
  for (TDAODataLink* link : links) {
    auto* masterLink = dynamic_cast<TDAOMasterDataLink*>(link);
    if (!masterLink) continue;
    TDAOData& detail = masterLink->Detail();
    if (!detail.active_) continue;
    detail.SaveDetailEdits();
    try {
      detail.UpdateRecord();
    } catch (...) {
      // The detail's buttons show the edit that is still pending.
      try {
        detail.EnableButtons();
      } catch (const std::exception&) {
      }
      throw;
    }
    detail.EnableButtons();
  }
}

void TDAOData::FillFromMaster() {
  if (!Linked()) return;
  const std::vector<std::string> names =
      SplitNames(detailFieldNames_.empty() ? masterFieldNames_ : detailFieldNames_);
  TDAODataLink::DispatchScope on(*this);
  try {
    for (size_t i = 0; i < names.size() && i < masterValues_.size(); ++i)
      recordset_.Get("Fields", names[i]).Put("Value", masterValues_[i]);
  } catch (...) {
    // No half-made record stays behind.
    try {
      recordset_.Call("CancelUpdate");
    } catch (const std::exception&) {
    }
    throw;
  }
}

}  // namespace korvane
