// A test component that follows a data control through a data link and publishes
// where its recordset stands, so form files and UI scripts can check positions.
#pragma once

#include "data/DAOData.h"
#include "ui/core/component.h"

namespace korvane::testsupport {

class TPositionProbe : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TPositionProbe(ui::TComponent* owner);
  ~TPositionProbe() override;
  TDAOData* GetDAOData() const { return link_.GetDAOData(); }
  void SetDAOData(TDAOData* value);
  // The recordset's AbsolutePosition, -1 when inactive or without a current record.
  int GetRecordPosition() const;
  // The recordset's EditMode (0 when inactive).
  int GetEditMode() const;
  // Position notifications received.
  int GetMoves() const { return moves_; }

 protected:
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  TDAODataLink link_;
  int moves_ = 0;
};

}  // namespace korvane::testsupport
