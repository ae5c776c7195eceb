// Case folding over UTF-8 and the matcher of DAO LIKE patterns.
#include "daoengine/text_compare.h"

#include <cstdint>
#include <vector>

namespace daoengine {

namespace {

// Decodes one code point at text[i]; an invalid sequence yields its first byte.
uint32_t Decode(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte sets how many continuation bytes follow: 0xC0 up to 0xE0 means one, 0xF0 to 0xF7
  // means three, and other bytes from 0xE0 up mean two.
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (b >= 0x80 && extra == 0) return 0xDC00u | b;  // stray continuation byte, kept distinct
  uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
  for (int k = 1; k <= extra; ++k) {
    // A sequence cut off by the end of the text, or broken by a byte that is not a continuation
    // byte, is also marked as its lead byte. In that case i stays on the lead byte, so the next
    // step resumes at the byte after it.
    if (i + k >= s.size()) return 0xDC00u | b;
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0xDC00u | b;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // Only a complete sequence moves i, to its last byte, and the caller's own increment steps past
  // it.
  i += extra;
  return cp;
}

void Encode(uint32_t cp, std::string& out) {
  // A marked invalid byte goes back out as that single raw byte, so FoldCase leaves it unchanged.
  if ((cp & 0xFF00u) == 0xDC00u && cp >= 0xDC80u) {  // a kept invalid byte
    out += static_cast<char>(cp & 0xFF);
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

uint32_t FoldCodePoint(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;               // Latin-1 letters
  // In these runs each capital sits at an even code point with its small letter next, so setting
  // the low bit folds it: 0x100 gives 0x101.
  if (c >= 0x100 && c <= 0x137) return c | 1u;                             // Latin Extended-A pairs
  // Here the capitals are odd and move up by one: 0x139 gives 0x13A.
  if (c >= 0x139 && c <= 0x148) return (c & 1u) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1u;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1u) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;               // Greek capitals
  if (c >= 0x400 && c <= 0x40F) return c + 80;                             // Cyrillic
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  return c;
}

std::vector<uint32_t> FoldedCodePoints(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) out.push_back(FoldCodePoint(Decode(s, i)));
  return out;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Matches a [list] class starting at p[k] (just after '['); sets k past ']'.
bool MatchClass(const std::vector<uint32_t>& p, size_t& k, uint32_t c, bool& ok) {
  bool negate = false;
  if (k < p.size() && p[k] == '!') {
    negate = true;
    ++k;
  }
  bool hit = false;
  bool first = true;
  // The first member after [ or [! is literal even when it is ], so []] matches ].
  while (k < p.size() && (p[k] != ']' || first)) {
    uint32_t lo = p[k];
    // A - followed by ] is an ordinary member, not a range: [a-c] holds b, and [a-] holds a and -.
    if (k + 2 < p.size() && p[k + 1] == '-' && p[k + 2] != ']') {
      if (c >= lo && c <= p[k + 2]) hit = true;
      k += 3;
    } else {
      if (c == lo) hit = true;
      ++k;
    }
    first = false;
  }
  ok = k < p.size();  // an unclosed class matches nothing
  if (ok) ++k;
  return hit != negate;
}

// Whether pattern element at p[k] matches character c; sets next to the element after it.
bool MatchOne(const std::vector<uint32_t>& p, size_t k, uint32_t c, size_t& next) {
  uint32_t pc = p[k];
  next = k + 1;
  if (pc == '?') return true;
  if (pc == '#') return IsDigit(c);
  if (pc == '[') {
    size_t kk = k + 1;
    bool ok = true;
    bool hit = MatchClass(p, kk, c, ok);
    next = kk;
    // An unclosed class fails for every character, and next moves to the pattern's end.
    return ok && hit;
  }
  return c == pc;
}

// Wildcard matching with one remembered star: linear in practice, never exponential.
bool Match(const std::vector<uint32_t>& t, const std::vector<uint32_t>& p) {
  size_t i = 0, k = 0;
  size_t starK = SIZE_MAX, starI = 0;
  while (i < t.size()) {
    size_t next = 0;
    if (k < p.size() && p[k] == '*') {
      starK = ++k;
      starI = i;
    } else if (k < p.size() && MatchOne(p, k, t[i], next)) {
      k = next;
      ++i;
    } else if (starK != SIZE_MAX) {
      k = starK;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (k < p.size() && p[k] == '*') ++k;
  return k == p.size();
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) Encode(FoldCodePoint(Decode(text, i)), out);
  return out;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Folded code points are compared by value, so abc against ABD gives -1 at c versus d. Decode
    // leaves i and j on each sequence's last byte, hence the increments.
    uint32_t x = FoldCodePoint(Decode(a, i));
    uint32_t y = FoldCodePoint(Decode(b, j));
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool MatchesLikePattern(std::string_view text, std::string_view pattern) {
  // The pattern is folded too, so class ranges ignore case: [A-Z] works as [a-z].
  return Match(FoldedCodePoints(text), FoldedCodePoints(pattern));
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  // Counts each byte that is not a continuation byte, so a stray invalid lead byte counts as one
  // character.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace daoengine
