// The lines of the engine benchmarks' tables: one piece of work, the engine's time,
// the baseline's, and their ratio against the goal.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "rtl/exceptions.h"

namespace korvane::bench {

inline void Report(const std::string& what, double engine, double raw, double goal) {
  double ratio = engine / raw;
  std::printf("%-52s %10.2f %10.2f %8.2fx   goal <= %.1fx %s\n", what.c_str(), engine, raw, ratio, goal,
              ratio <= goal ? "" : "(missed)");
  std::fflush(stdout);
}

// A line whose goal is a time of the engine's, not a ratio (the ratio is shown all the same).
inline void ReportMillis(const std::string& what, double engine, double raw, double goalMs) {
  std::printf("%-52s %10.2f %10.2f %8.2fx   goal <= %.0f ms %s\n", what.c_str(), engine, raw, engine / raw, goalMs,
              engine <= goalMs ? "" : "(missed)");
  std::fflush(stdout);
}

// The machine's load average over the last minute (how busy it was while measuring).
inline double LoadAverage() {
  double load[3] = {0, 0, 0};
  return getloadavg(load, 3) > 0 ? load[0] : 0;
}

// Runs one line of the table; an engine that cannot do the work says why. With
// KORVANE_BENCH_ONLY set, only the lines whose name contains it run (for profiling one).
inline void Line(const std::string& what, const std::function<void()>& run) {
  const char* only = std::getenv("KORVANE_BENCH_ONLY");
  if (only && *only && what.find(only) == std::string::npos) return;
  try {
    run();
  } catch (const rtl::Exception& e) {
    std::printf("%-52s failed: %s\n", what.c_str(), e.Message().c_str());
  }
}

}  // namespace korvane::bench
