// The cost of reading a database file's change counter, taken on every record the
// engine loads: the guarded header mapping against a bare read of the same mapping
// (the baseline), and a pread of the same bytes for comparison.
//
//   bench_daoengine_header_bench [reads]
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench_lines.h"
#include "daoengine/mapped_header.h"

namespace {

double CpuMillis() {
  timespec t {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median of five runs.
double Millis(const std::function<void()>& f) {
  double runs[5];
  for (double& r : runs) {
    const double t0 = CpuMillis();
    f();
    r = CpuMillis() - t0;
  }
  std::sort(runs, runs + 5);
  return runs[2];
}

}  // namespace

int main(int argc, char** argv) {
  const long reads = argc > 1 ? std::atol(argv[1]) : 20000000;
  const std::string path = (std::filesystem::temp_directory_path() / ("korvane-header-bench-" + std::to_string(getpid()))).string();
  std::ofstream(path) << std::string(4096, 'h');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  void* bare = ::mmap(nullptr, 100, PROT_READ, MAP_SHARED, fd, 0);
  if (fd < 0 || bare == MAP_FAILED) return 1;
  daoengine::MappedHeader guarded;
  if (!guarded.Map(path, 100)) return 1;
  const auto* bytes = static_cast<const volatile unsigned char*>(bare);
  unsigned sink = 0;
  unsigned char h[10];

  const double bareMs = Millis([&] {
    for (long i = 0; i < reads; ++i) {
      for (size_t k = 0; k < sizeof h; ++k) h[k] = bytes[18 + k];
      sink += h[6];
    }
  });
  const double guardedMs = Millis([&] {
    for (long i = 0; i < reads; ++i) {
      if (guarded.Read(18, h, sizeof h)) sink += h[6];
    }
  });
  const long preads = reads / 20;  // a system call each: fewer of them
  const double preadMs = Millis([&] {
    for (long i = 0; i < preads; ++i) {
      if (::pread(fd, h, sizeof h, 18) == sizeof h) sink += h[6];
    }
  }) * 20;

  std::printf("%-52s %10s %10s %8s   (ms for %ld reads)\n", "change counter read", "this", "baseline", "ratio", reads);
  korvane::bench::Report("guarded mapping against a bare mapping", guardedMs, bareMs, 1.2);
  std::printf("%-52s %10.2f %10.2f %8.2fx   (no goal: what a system call per read would cost)\n",
              "pread against a bare mapping", preadMs, bareMs, preadMs / bareMs);
  ::munmap(bare, 100);
  ::close(fd);
  std::filesystem::remove(path);
  return sink == 42 ? 2 : 0;  // keeps the reads
}
