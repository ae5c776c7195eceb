// Making data controls for tests and reading or moving their current record.
#include "support/data_control.h"

#include <stdexcept>

#include "rtl/variant.h"

namespace korvane::testsupport {
namespace {

// What read takes from the control's recordset, read with InternalDispatch on.
template <class Read>
int ReadInternally(TDAOData& control, Read read) {
  control.SetInternalDispatch(true);
  rtl::Variant v;
  try {
    v = read(control.GetRecordset());
  } catch (...) {
    control.SetInternalDispatch(false);
    throw;
  }
  control.SetInternalDispatch(false);
  return v.AsInteger();
}

}  // namespace

std::unique_ptr<TDAOData> MakeDataControl(const std::filesystem::path& db, const std::string& source) {
  auto control = std::make_unique<TDAOData>(nullptr);
  control->SetDatabaseName(db.string());
  control->SetRecordSource(source);
  return control;
}

int CurrentId(TDAOData& control) {
  return ReadInternally(control, [](const rtl::Variant& rs) { return rs.Get("Fields", "Id").Get("Value"); });
}

int AbsolutePosition(TDAOData& control) {
  return ReadInternally(control, [](const rtl::Variant& rs) { return rs.Get("AbsolutePosition"); });
}

void MoveTo(TDAOData& control, int id) {
  control.BtnClick(btFirst);
  for (int guard = 0; guard < 1000 && CurrentId(control) != id; ++guard) control.BtnClick(btNext);
  if (CurrentId(control) != id) throw std::runtime_error("no record " + std::to_string(id));
}

}  // namespace korvane::testsupport
