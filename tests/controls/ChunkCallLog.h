// Records the GetChunk and AppendChunk calls made in the process while it lives, by
// standing in front of the installed late-bound dispatch routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/dispatch.h"

namespace korvane::test {

struct ChunkCall {
  std::string Member;     // "GetChunk" or "AppendChunk"
  int64_t Offset = -1;    // GetChunk's offset
  int64_t Length = 0;     // bytes asked for (GetChunk) or handed over (AppendChunk)
  int LowBound = -1;      // AppendChunk: the array's lower bound
  bool operator==(const ChunkCall&) const = default;
};

class ChunkCallLog {
 public:
  ChunkCallLog();
  ~ChunkCallLog();
  ChunkCallLog(const ChunkCallLog&) = delete;
  ChunkCallLog& operator=(const ChunkCallLog&) = delete;

  std::vector<ChunkCall> Calls;
  std::vector<ChunkCall> Named(const std::string& member) const;
  void Clear() { Calls.clear(); }

 private:
  static void Route(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                    std::vector<rtl::Variant>& params);
  rtl::TVarDispProc saved_;
};

}  // namespace korvane::test
