// Builds _XSETTINGS_SETTINGS properties for tests, as a desktop's settings manager
// writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// Builds a property byte by byte: Integer, String, Color and Raw each append one encoded setting
// to body_ and bump count_, and Bytes prepends the header. A name "ab" takes 12 bytes: 4 of type,
// zero and length, 2 of name, 2 of padding, then a 4-byte serial.
class TXSettingsProperty {
 public:
  explicit TXSettingsProperty(bool bigEndian) : big_(bigEndian) {}
  void Integer(const std::string& name, int32_t value) {
    Head(0, name);
    // The cast keeps the two's-complement bits, so -1 is written as four 0xFF bytes.
    Card32(static_cast<uint32_t>(value));
    ++count_;
  }
  void String(const std::string& name, const std::string& value) {
    Head(0x01, name);
    Card32(static_cast<uint32_t>(value.size()));
    // The length is written unpadded, and only the bytes that follow are padded.
    Padded(value);
    ++count_;
  }
  void Color(const std::string& name, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    Head(0x02, name);
    // Four 16-bit channels make 8 value bytes, which keeps the body 4-byte aligned.
    for (uint16_t c : {r, g, b, a}) Card16(c);
    ++count_;
  }
  // A setting of any kind with the given value bytes.
  void Raw(uint8_t type, const std::string& name, const std::vector<unsigned char>& value) {
    Head(type, name);
    // The value bytes are copied as given, with no padding, so a later setting's padding aligns to
    // the whole body.
    body_.insert(body_.end(), value.begin(), value.end());
    ++count_;
  }
  // Claims a number of settings other than the number written.
  void SetCount(uint32_t count) { claimed_ = count; }

  std::vector<unsigned char> Bytes() const {
    // A second instance with the same byte order reuses Card32 for the header fields.
    TXSettingsProperty head(big_);
    // The first header byte tells a reader the byte order: 1 for big-endian, 0 for little-endian.
    head.body_.push_back(big_ ? 1 : 0);
    head.body_.insert(head.body_.end(), {0, 0, 0});
    head.Card32(1);  // serial
    // A claimed count of 0 falls back to the number actually written.
    head.Card32(claimed_ ? claimed_ : count_);
    std::vector<unsigned char> out = head.body_;
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }

 private:
  void Head(uint8_t type, const std::string& name) {
    body_.push_back(type);
    body_.push_back(0);
    Card16(static_cast<uint16_t>(name.size()));
    Padded(name);
    Card32(0);  // last-change serial
  }
  void Padded(const std::string& s) {
    body_.insert(body_.end(), s.begin(), s.end());
    while (body_.size() % 4) body_.push_back(0);
  }
  void Card16(uint16_t v) {
    if (big_) {
      body_.push_back(static_cast<unsigned char>(v >> 8));
      body_.push_back(static_cast<unsigned char>(v));
    } else {
      body_.push_back(static_cast<unsigned char>(v));
      body_.push_back(static_cast<unsigned char>(v >> 8));
    }
  }
  void Card32(uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      // 0x01020304 is written as 01 02 03 04 when big-endian and as 04 03 02 01 otherwise.
      int shift = big_ ? 24 - 8 * i : 8 * i;
      body_.push_back(static_cast<unsigned char>(v >> shift));
    }
  }

  bool big_;
  uint32_t count_ = 0;
  // Zero means no count was claimed.
  uint32_t claimed_ = 0;
  std::vector<unsigned char> body_;
};

}  // namespace xtest
