// MappedHeader and the SIGBUS handler behind it. Touching a shared mapping past the
// end of a file that another process truncated raises SIGBUS; the handler puts zero
// pages in place of the lost ones and marks the mapping lost, so the faulting read
// completes and its reader falls back to reading the file.
#include "daoengine/mapped_header.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace daoengine {

namespace {

// The handler may only touch lock-free state: a fixed table of the mapped headers.
struct Slot {
  std::atomic<uintptr_t> page{0};  // start of the mapping; 0 = free
  std::atomic<size_t> length{0};
  std::atomic<bool> lost{false};
};
constexpr int kSlots = 64;
constexpr uintptr_t kClaimed = 1;  // a slot taken whose page is not published yet
Slot gSlots[kSlots];
struct sigaction gPrevious {};
std::once_flag gInstalled;

void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Slot& s : gSlots) {
    const uintptr_t page = s.page.load(std::memory_order_acquire);
    const size_t length = s.length.load(std::memory_order_relaxed);
    if (page <= kClaimed || addr < page || addr >= page + length) continue;
    void* zeros = ::mmap(reinterpret_cast<void*>(page), length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
    if (zeros == MAP_FAILED) break;
    s.lost.store(true, std::memory_order_release);
    return;
  }
  // Not a header of ours: whoever handled the signal before, or the default action.
  if ((gPrevious.sa_flags & SA_SIGINFO) && gPrevious.sa_sigaction) {
    gPrevious.sa_sigaction(sig, info, context);
    return;
  }
  if (!(gPrevious.sa_flags & SA_SIGINFO) && gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(sig);
    return;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallHandler() {
  struct sigaction act {};
  act.sa_sigaction = OnBusError;
  act.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  sigemptyset(&act.sa_mask);
  ::sigaction(SIGBUS, &act, &gPrevious);
}

int TakeSlot(uintptr_t page, size_t length) {
  for (int i = 0; i < kSlots; ++i) {
    uintptr_t expected = 0;
    if (gSlots[i].page.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel)) {
      gSlots[i].length.store(length, std::memory_order_relaxed);
      gSlots[i].lost.store(false, std::memory_order_relaxed);
      gSlots[i].page.store(page, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

}  // namespace

MappedHeader::~MappedHeader() { Unmap(); }

bool MappedHeader::Map(const std::string& path, size_t bytes) {
  Unmap();
  std::call_once(gInstalled, InstallHandler);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* p = MAP_FAILED;
  const auto pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t length = (bytes + pageSize - 1) / pageSize * pageSize;
  if (::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(bytes))
    p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return false;
  slot_ = TakeSlot(reinterpret_cast<uintptr_t>(p), length);
  if (slot_ < 0) {
    ::munmap(p, length);
    return false;
  }
  data_ = static_cast<const volatile unsigned char*>(p);
  length_ = length;
  lost_ = &gSlots[slot_].lost;
  return true;
}

void MappedHeader::Unmap() {
  if (!data_) return;
  gSlots[slot_].page.store(0, std::memory_order_release);
  ::munmap(const_cast<unsigned char*>(data_), length_);
  data_ = nullptr;
  length_ = 0;
  slot_ = -1;
  lost_ = nullptr;
}

}  // namespace daoengine
