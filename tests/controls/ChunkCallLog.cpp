// The chunk call recorder.
#include "ChunkCallLog.h"

#include "rtl/automation.h"
#include "rtl/variant.h"

namespace korvane::test {
namespace {
// The log that receives calls and the routine each call is passed on to. Only one log can receive
// calls at a time.
ChunkCallLog* active = nullptr;
rtl::TVarDispProc next = nullptr;
}  // namespace

// Saves the installed routine and puts Route in front of it, so calls are recorded only while the
// log lives.
ChunkCallLog::ChunkCallLog() : saved_(rtl::VarDispProc) {
  active = this;
  next = saved_;
  rtl::VarDispProc = &ChunkCallLog::Route;
}

// Puts back the routine that was installed before the log was built.
ChunkCallLog::~ChunkCallLog() {
  rtl::VarDispProc = saved_;
  active = nullptr;
}

// Copies of the recorded calls to member, kept in call order.
std::vector<ChunkCall> ChunkCallLog::Named(const std::string& member) const {
  std::vector<ChunkCall> out;
  for (const auto& c : Calls)
    if (c.Member == member) out.push_back(c);
  return out;
}

// GetChunk records its offset and byte count. AppendChunk records an array's length (high - low +
// 1, so bounds 1..32768 give 32768), its lower bound, or a string's size. Any other argument keeps
// Length 0.
void ChunkCallLog::Route(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                         std::vector<rtl::Variant>& params) {
  if (active && rtl::SameText(desc.name, "GetChunk") && params.size() >= 2) {
    active->Calls.push_back({"GetChunk", params[0].AsInt64(), params[1].AsInt64(), -1});
  } else if (active && rtl::SameText(desc.name, "AppendChunk") && !params.empty()) {
    const rtl::Variant& a = params[0];
    ChunkCall c{"AppendChunk", -1, 0, -1};
    if (a.IsArray()) {
      c.Length = a.ArrayHighBound(1) - a.ArrayLowBound(1) + 1;
      c.LowBound = a.ArrayLowBound(1);
    } else if (a.IsString()) {
      c.Length = static_cast<int64_t>(a.StringRef().size());
    }
    active->Calls.push_back(c);
  }
  // Every call is passed on, recorded or not, so the engine still does the work.
  next(result, instance, desc, params);
}

}  // namespace korvane::test
