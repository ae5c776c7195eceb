// Writes of one row standing alone as any backend can do them: an insert in a write of
// its own, and the optimistic write of an edited row (read the row locked, compare it
// with what the edit began from, and write only when it matches).
#include "daoengine/backend.h"
#include "daoengine/field_types.h"

namespace daoengine {

int64_t Backend::InsertAlone(const RowSource& source, const std::vector<int>& fields,
                             const std::vector<rtl::Variant>& values) {
  BeginWrite();  // a failure here began nothing to take back
  try {
    const int64_t key = InsertRow(source, fields, values);
    Commit();
    return key;
  } catch (...) {
    Rollback();
    throw;
  }
}

Backend::Checked Backend::UpdateUnchanged(const RowSource& source, int64_t key, const std::vector<int>& fields,
                                          const std::vector<rtl::Variant>& values,
                                          const std::vector<rtl::Variant>& expected, std::vector<rtl::Variant>& now) {
  BeginWrite();
  try {
    Checked outcome = Checked::kWritten;
    if (!FetchRow(source, key, now)) {
      outcome = Checked::kGone;
    } else {
      for (size_t i = 0; i < now.size() && outcome == Checked::kWritten; ++i)
        if (i >= expected.size() || !SameStoredValue(now[i], expected[i])) outcome = Checked::kChanged;
    }
    if (outcome != Checked::kWritten) {
      Rollback();
      return outcome;
    }
    UpdateRow(source, key, fields, values);
    Commit();
    return outcome;
  } catch (...) {
    Rollback();
    throw;
  }
}

}  // namespace daoengine
