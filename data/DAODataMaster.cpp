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
  detail_.FollowMaster(GetDAOData() && !GetDAOData()->RepositionSuppressed_);
}

void TDAOMasterDataLink::RecordValuesChanged() { detail_.FollowMaster(false); }

void TDAOMasterDataLink::EditModeChanged() { detail_.FollowMaster(false); }

// ------------------------------------------------------------ properties

void TDAOData::SetMasterControl(TDAOData* Value) {
  if (Value == MasterControl_) return;
  Relink(Value, MasterFieldNames_, DetailFieldNames_);
}

void TDAOData::SetMasterFieldNames(const std::string& Value) {
  if (Value == MasterFieldNames_) return;
  Relink(MasterControl_, Value, DetailFieldNames_);
}

void TDAOData::SetDetailFieldNames(const std::string& Value) {
  if (Value == DetailFieldNames_) return;
  Relink(MasterControl_, MasterFieldNames_, Value);
}

void TDAOData::Relink(TDAOData* master, const std::string& masterNames, const std::string& detailNames) {
  if (master == this) throw EKorvaneError(kMasterIsItself);
  for (TDAOData* m = master; m; m = m->MasterControl_)
    if (m == this) throw EKorvaneError(kMasterCircle);
  // While the form is read the names come one at a time; activation checks them.
  const bool follow = Active_ && !IsReading() && !IsLoading();
  if (follow && master && !masterNames.empty()) {
    const size_t details = SplitNames(detailNames.empty() ? masterNames : detailNames).size();
    if (SplitNames(masterNames).size() != details) throw EKorvaneError(kMasterFieldCount);
  }
  // The records shown are about to change: the pending edit goes first.
  if (follow) UpdateRecord();
  TDAOData* oldMaster = MasterControl_;
  const std::string oldMasterNames = MasterFieldNames_;
  const std::string oldDetailNames = DetailFieldNames_;
  auto attach = [this](TDAOData* to) {
    rtl::FlagScope quiet(FollowSuppressed_);
    if (MasterControl_ && MasterControl_ != to) MasterControl_->RemoveFreeNotification(this);
    if (to) to->FreeNotification(this);
    MasterControl_ = to;
    if (MasterLink_->GetDAOData() != to) MasterLink_->SetDAOData(to);
  };
  attach(master);
  MasterFieldNames_ = masterNames;
  DetailFieldNames_ = detailNames;
  if (!follow) return;
  try {
    FollowMaster(true);
  } catch (...) {
    attach(oldMaster);
    MasterFieldNames_ = oldMasterNames;
    DetailFieldNames_ = oldDetailNames;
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
  TDAOData* master = MasterControl_;
  if (!master || !master->Active_) return false;
  // The master's own switch is put back as it was: it may be inside an operation.
  TDAODataLink::DispatchScope on(*master);
  rtl::Variant rs = master->Recordset_;
  if (rs.Get("BOF").AsBoolean() || rs.Get("EOF").AsBoolean()) return false;
  if (rs.Get("EditMode").AsInteger() == dbEditAdd) return false;
  for (const std::string& name : SplitNames(MasterFieldNames_)) values.push_back(rs.Get("Fields", name).Get("Value"));
  return true;
}

void TDAOData::ApplyRestriction(bool has, const std::vector<rtl::Variant>& values) {
  // Requerying goes straight to the engine: an intercepted call would save and move.
  assert(InternalDispatch_);
  if (!Linked()) {
    if (Restricted_) Recordset_.Call("RequeryWhere");
    Restricted_ = false;
    return;
  }
  std::vector<rtl::Variant> names;
  for (std::string& n : SplitNames(DetailFieldNames_.empty() ? MasterFieldNames_ : DetailFieldNames_))
    names.push_back(rtl::Variant(std::move(n)));
  if (names.size() != SplitNames(MasterFieldNames_).size()) throw EKorvaneError(kMasterFieldCount);
  // Without a master record every value is Null, which matches nothing.
  Recordset_.Call("RequeryWhere", ArrayOf(names),
                  ArrayOf(has ? values : std::vector<rtl::Variant>(names.size(), rtl::Variant::Null())));
  Restricted_ = true;
}

void TDAOData::FollowMaster(bool always) {
  if (!Active_ || FollowSuppressed_ || IsDestroying()) return;
  if (!Linked() && !Restricted_) return;
  std::vector<rtl::Variant> values;
  const bool has = ReadMasterValues(values);
  if (!always && has == MasterHasRecord_ && values == MasterValues_) return;
  UpdateRecord();
  {
    TDAODataLink::DispatchScope on(*this);
    ApplyRestriction(has, values);
  }
  MasterHasRecord_ = has;
  MasterValues_ = std::move(values);
  // A new set of records: every link starts over as on activation.
  SendActiveMessages();
  EnableButtons();
}

void TDAOData::SaveDetailEdits() {
  const std::vector<TDAODataLink*> links = Links_;
  for (TDAODataLink* link : links) {
    auto* masterLink = dynamic_cast<TDAOMasterDataLink*>(link);
    if (!masterLink) continue;
    TDAOData& detail = masterLink->Detail();
    if (!detail.Active_) continue;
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
      SplitNames(DetailFieldNames_.empty() ? MasterFieldNames_ : DetailFieldNames_);
  TDAODataLink::DispatchScope on(*this);
  try {
    for (size_t i = 0; i < names.size() && i < MasterValues_.size(); ++i)
      Recordset_.Get("Fields", names[i]).Put("Value", MasterValues_[i]);
  } catch (...) {
    // No half-made record stays behind.
    try {
      Recordset_.Call("CancelUpdate");
    } catch (const std::exception&) {
    }
    throw;
  }
}

}  // namespace korvane
