// What every storage's FetchRows does around its own reading: the slots made ready for
// the rows, and which shape of key list one range of the key's index reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "rtl/variant.h"

namespace daoengine {

// Readies rows and found for a read of n keys: every slot not found. Rows keep their
// values from the last read (found tells which are current), so a reader batch after
// batch allocates once; a row found has every value written over. False when there is
// nothing to read.
inline bool StartFetch(size_t n, std::vector<std::vector<rtl::Variant>>& rows, std::vector<bool>& found) {
  rows.resize(n);
  found.assign(n, false);
  return n != 0;
}

// Keys ascending and close together: reading the range between the first and the last
// and keeping the rows asked for costs less than looking each key up.
inline bool DenseRun(std::span<const int64_t> keys) {
  return !keys.empty() && std::is_sorted(keys.begin(), keys.end()) &&
         keys.back() - keys.front() < static_cast<int64_t>(keys.size()) * 4;
}

}  // namespace daoengine
