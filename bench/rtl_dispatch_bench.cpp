// One late-bound property read through the default dispatch routine, next to a direct
// C++ virtual call doing the same work, measured in the same run.
#include <benchmark/benchmark.h>

#include "rtl/automation.h"

namespace {

struct Reader {
  virtual ~Reader() = default;
  virtual int Value() const = 0;
};
struct Impl : Reader {
  int v = 7;
  int Value() const override { return v; }
};

class Obj : public rtl::DispatchObject<Obj> {
 public:
  static const rtl::MemberTable<Obj>& Members() {
    static const auto t = rtl::MemberTable<Obj>()
                              .Property("Name", 1, [](Obj&, rtl::Args&) { return rtl::Variant("x"); })
                              .Property("EOF", 2, [](Obj&, rtl::Args&) { return rtl::Variant(false); })
                              .Property("Value", 3, [](Obj& o, rtl::Args&) { return rtl::Variant(o.v); });
    return t;
  }
  int v = 7;
};

void BM_DirectVirtualCall(benchmark::State& state) {
  Impl impl;
  Reader* r = &impl;
  benchmark::DoNotOptimize(r);
  for (auto _ : state) benchmark::DoNotOptimize(r->Value());
}
BENCHMARK(BM_DirectVirtualCall);

void BM_LateBoundPropertyRead(benchmark::State& state) {
  rtl::Variant o(static_cast<rtl::IDispatch*>(new Obj));
  for (auto _ : state) benchmark::DoNotOptimize(o.Get("Value").AsInteger());
}
BENCHMARK(BM_LateBoundPropertyRead);

}  // namespace
