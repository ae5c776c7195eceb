// TDAOMasterDataLink: the link a detail data control keeps on its MasterControl, by
// which it hears that the master moved, was requeried, saved or went inactive.
#pragma once

#include "data/DAOData.h"

namespace korvane {

class TDAOMasterDataLink : public TDAODataLink {
 public:
  explicit TDAOMasterDataLink(TDAOData& detail) : detail_(detail) {}
  TDAOData& Detail() const { return detail_; }

  // The master went inactive (its activation is followed by a position notification).
  void ActiveChanged() override;
  // Every unsuppressed position notification is followed (a move, a requery); the
  // suppressed ones only when the master's values changed.
  void RecordPositionChanged() override;
  // A saved edit or an add begun or ended: followed when the values changed.
  void RecordValuesChanged() override;
  void EditModeChanged() override;
  // Nothing to follow: the master's own position notification comes next.
  void CurrentRecordDeleted() override {}
  void RecordAdded() override {}
  void CancelUpdate() override {}
  void UpdateData() override {}

 private:
  TDAOData& detail_;
};

}  // namespace korvane
