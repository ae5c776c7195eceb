// Member names of the data-control unit's enumerations.
#include "data/DAODataTypes.h"

namespace korvane {

const ui::TEnumInfo& TDAODataBtnInfo() {
  static const ui::TEnumInfo info("TDAODataBtn", {"btFirst", "btPrior", "btNext", "btLast", "btAdd", "btDelete",
                                                  "btUpdate", "btCancel"});
  return info;
}

}  // namespace korvane
