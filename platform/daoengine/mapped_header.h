// MappedHeader: the first bytes of a file mapped read-only and shared, read without a
// system call; a file cut below the mapping by another process reads as lost instead
// of ending the process with SIGBUS.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace daoengine {

class MappedHeader {
 public:
  MappedHeader() = default;
  ~MappedHeader();
  MappedHeader(const MappedHeader&) = delete;
  MappedHeader& operator=(const MappedHeader&) = delete;

  // Maps the first `bytes` bytes of the file at path. False, with nothing mapped, when
  // the file cannot be opened, is shorter than that, or too many headers are mapped.
  bool Map(const std::string& path, size_t bytes);
  bool Mapped() const { return data_ != nullptr; }
  // Copies n bytes from offset into out. False when nothing is mapped or the file was
  // cut below the mapping since the last read; the mapping is then given up, so later
  // reads go the slow way at once.
  bool Read(size_t offset, unsigned char* out, size_t n) {
    if (!data_ || offset + n > length_) return false;
    for (size_t i = 0; i < n; ++i) out[i] = data_[offset + i];
    // The handler runs inside the reads above: the flag is looked at after them.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!lost_->load(std::memory_order_acquire)) return true;
    Unmap();
    return false;
  }
  void Unmap();

 private:
  const volatile unsigned char* data_ = nullptr;
  size_t length_ = 0;  // bytes mapped, whole pages
  int slot_ = -1;      // this mapping's place in the table the SIGBUS handler consults
  const std::atomic<bool>* lost_ = nullptr;  // set by the handler when the file was cut
};

}  // namespace daoengine
