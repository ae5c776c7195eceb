// The workloads the engine benchmarks run through late-bound calls, as a program using
// the engine would (open + exact count, scans, random pages, edits, inserts), and the
// timing they are measured with.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rtl/variant.h"

namespace korvane::bench {

// Processor time of the process is steadier on a shared machine; wall time counts the
// work another process (a database server) does for the benchmark.
enum class Clock { kProcess, kWall };

inline double NowMillis(Clock clock) {
  timespec t{};
  clock_gettime(clock == Clock::kProcess ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median of three runs of f, each after prepare (not timed).
inline double MedianMillis(Clock clock, const std::function<void()>& f, const std::function<void()>& prepare = {}) {
  double runs[3];
  for (double& r : runs) {
    if (prepare) prepare();
    const double t0 = NowMillis(clock);
    f();
    r = NowMillis(clock) - t0;
  }
  std::sort(runs, runs + 3);
  return runs[1];
}

// Processor time a process has had so far, from the scheduler's account (another
// process's too: a database server working for the benchmark); -1 when unknown.
inline double ProcessorMillisOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = -1;
  in >> ns;
  return in ? ns / 1e6 : -1;
}

struct Times {
  double wall = 0;
  double processor = 0;  // what processor() counts
  double program = 0;    // this process alone
};

// One run of f (after prepare, not timed) in wall time, in the processor time
// processor() counts and in this process's own. On a busy machine wall time mostly
// measures the wait for a processor; processor time measures the work.
inline Times TimeOnce(const std::function<double()>& processor, const std::function<void()>& f,
                      const std::function<void()>& prepare = {}) {
  if (prepare) prepare();
  const double w0 = NowMillis(Clock::kWall), p0 = processor(), o0 = NowMillis(Clock::kProcess);
  f();
  Times t;
  t.program = NowMillis(Clock::kProcess) - o0;
  t.processor = processor() - p0;
  t.wall = NowMillis(Clock::kWall) - w0;
  return t;
}

// The median of each measure over runs.
inline Times MedianOf(std::vector<Times> runs) {
  auto median = [&](double Times::*m) {
    std::vector<double> v;
    for (const Times& t : runs) v.push_back(t.*m);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  return {median(&Times::wall), median(&Times::processor), median(&Times::program)};
}

// Where count random pages start, below limit; the same every run.
inline std::vector<int> PageStarts(int limit, int count = 1000) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pick(0, std::max(0, limit - 1));
  std::vector<int> starts(static_cast<size_t>(count));
  for (auto& s : starts) s = pick(rng);
  return starts;
}

// The engine's side of each workload; each returns a checksum so that nothing read is
// optimised away.

// Opens a dynaset on a table and counts it exactly (MoveLast, RecordCount).
inline int64_t OpenAndCount(const rtl::Variant& db, const std::string& table) {
  rtl::Variant rs = db.Call("OpenRecordset", table, 2);
  rs.Call("MoveLast");
  return rs.Get("RecordCount").AsInteger();
}

// Reads every field of every record from the current one on, field objects taken anew
// for each value or held (as bound controls hold them).
inline int64_t ScanFields(const rtl::Variant& rs, int fieldCount, bool held) {
  int64_t sink = 0;
  std::vector<rtl::Variant> fields;
  if (held)
    for (int i = 0; i < fieldCount; ++i) fields.push_back(rs.Get("Fields", i));
  while (!rs.Get("EOF").AsBoolean()) {
    for (int i = 0; i < fieldCount; ++i)
      sink += (held ? fields[static_cast<size_t>(i)].Get("Value") : rs.Get("Fields", i).Get("Value")).Type();
    rs.Call("MoveNext");
  }
  return sink;
}

// One page of rows at each start: AbsolutePosition, then GetRows(rows).
inline int64_t RandomPages(const rtl::Variant& rs, const std::vector<int>& starts, int rows) {
  int64_t sink = 0;
  for (int s : starts) {
    rs.Put("AbsolutePosition", s);
    sink += rs.Call("GetRows", rows).ArrayHighBound(2);
  }
  return sink;
}

// count edits of one field (base, base + 1, ...) at the starts in turn, one Update each.
inline void EditEach(const rtl::Variant& rs, const rtl::Variant& field, const std::vector<int>& starts, int count,
                     double base) {
  for (int k = 0; k < count; ++k) {
    rs.Put("AbsolutePosition", starts[static_cast<size_t>(k) % starts.size()]);
    rs.Call("Edit");
    field.Put("Value", base + k);
    rs.Call("Update");
  }
}

// count edits as a form makes them: the record shown (its fields read), then Edit, one
// field set to base, base + 1, ..., and Update.
inline int64_t ShowAndEditEach(const rtl::Variant& rs, const std::vector<rtl::Variant>& fields,
                               const rtl::Variant& field, const std::vector<int>& starts, int count, double base) {
  int64_t sink = 0;
  for (int k = 0; k < count; ++k) {
    rs.Put("AbsolutePosition", starts[static_cast<size_t>(k) % starts.size()]);
    for (const rtl::Variant& f : fields) sink += f.Get("Value").Type();
    rs.Call("Edit");
    field.Put("Value", base + k);
    rs.Call("Update");
  }
  return sink;
}

// count new records, each AddNew, the named fields given values, Update.
inline void AddEach(const rtl::Variant& rs, const std::vector<rtl::Variant>& fields, int count) {
  for (int k = 0; k < count; ++k) {
    rs.Call("AddNew");
    for (size_t i = 0; i < fields.size(); ++i) fields[i].Put("Value", k + static_cast<int>(i));
    rs.Call("Update");
  }
}

}  // namespace korvane::bench
