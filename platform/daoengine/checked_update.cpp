// The optimistic write of one edited row as any backend can do it: read the row
// locked, compare it with what the edit began from, and write only when it matches.
#include "daoengine/backend.h"
#include "daoengine/field_types.h"

namespace daoengine {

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
