// RTF writer.
#include "ui/richtext/rtf_writer.h"

#include <cstdint>
#include <map>
#include <vector>

#include "ui/richtext/code_pages.h"
#include "ui/richtext/utf8.h"

namespace ui {

namespace {

constexpr int kWriterCodePage = 1252;
// Windows-1252's byte for the bullet of the Symbol font.
constexpr const char* kSymbolBullet = "\\'b7";

// A table of distinct values (fonts, colours) numbered in order of first use.
template <class T>
class TNumbering {
 public:
  int IndexOf(const T& value) {
    const auto [it, added] = index_.emplace(value, static_cast<int>(values_.size()));
    if (added) values_.push_back(value);
    return it->second;
  }
  const std::vector<T>& Values() const { return values_; }

 private:
  std::map<T, int> index_;
  std::vector<T> values_;
};

uint32_t ColorKey(const TRgbColor& c) { return (uint32_t{c.R} << 16) | (uint32_t{c.G} << 8) | c.B; }

void AppendUnicodeEscape(std::string& out, char32_t c) {
  // RTF parameters are signed 16-bit: values above 32767 are written negative.
  const int value = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
  out += "\\u" + std::to_string(value);
  const int fallback = codepage::EncodeByte(kWriterCodePage, c);
  if (fallback >= 0x80) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[fallback >> 4];
    out += kHex[fallback & 0xF];
  } else {
    out += '?';
  }
}

// text as RTF; inFontTable also drops the ';' that would end the entry.
std::string EscapeText(std::string_view text, bool inFontTable = false) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::Decode(text, pos);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == static_cast<char32_t>(kLineBreakChar)) {
      out += "\\line ";
    } else if (c == ';' && inFontTable) {
      continue;
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      continue;  // no other control character has a place in the text
    } else if (c > 0xFFFF) {
      const char32_t v = c - 0x10000;
      AppendUnicodeEscape(out, 0xD800 + (v >> 10));
      AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnicodeEscape(out, c);
    }
  }
  return out;
}

std::string ColorEntry(uint32_t key) {
  return "\\red" + std::to_string(key >> 16) + "\\green" + std::to_string((key >> 8) & 0xFF) +
         "\\blue" + std::to_string(key & 0xFF) + ";";
}

const char* AlignmentWord(TParaAlignment alignment) {
  switch (alignment) {
    case paRight: return "\\qr";
    case paCenter: return "\\qc";
    case paJustify: return "\\qj";
    case paLeft: break;
  }
  return "\\ql";
}

}  // namespace

std::string WriteRtf(const TRichDocument& doc) {
  // Font 0, the document's default, is the default attributes' font when they
  // name one, else the first run's. Colour table entry 0 is the automatic colour,
  // so colours are written with their index plus one.
  TNumbering<std::string> fonts;
  if (!doc.DefAttributes().Name.empty()) fonts.IndexOf(doc.DefAttributes().Name);
  TNumbering<uint32_t> colors;
  bool bullets = false;
  for (const auto& para : doc.Paragraphs()) {
    bullets = bullets || para.Format.Numbering == nsBullet;
    for (const auto& run : para.Runs) {
      fonts.IndexOf(run.Format.Name);
      if (run.Format.Color) colors.IndexOf(ColorKey(*run.Format.Color));
      if (run.Format.Highlight) colors.IndexOf(ColorKey(*run.Format.Highlight));
    }
  }
  const int symbolFont = static_cast<int>(fonts.Values().size());

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts.Values().size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + EscapeText(fonts.Values()[i], true) +
           ";}";
  }
  if (bullets) out += "{\\f" + std::to_string(symbolFont) + "\\fnil\\fcharset2 Symbol;}";
  out += "}\n{\\colortbl;";
  for (const uint32_t c : colors.Values()) out += ColorEntry(c);
  out += "}\n";

  const auto& paragraphs = doc.Paragraphs();
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const TParaFormat& pf = paragraphs[p].Format;
    out += "\\pard";
    out += AlignmentWord(pf.Alignment);
    if (pf.LeftIndent) out += "\\li" + std::to_string(pf.LeftIndent);
    if (pf.RightIndent) out += "\\ri" + std::to_string(pf.RightIndent);
    if (pf.FirstIndent) out += "\\fi" + std::to_string(pf.FirstIndent);
    if (pf.Numbering == nsBullet) {
      // The old-style numbering every rich edit reads, with its marker for
      // readers that know only the marker.
      const std::string f = std::to_string(symbolFont);
      out += "{\\pntext\\f" + f + kSymbolBullet + "\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f +
             "\\pnindent0{\\pntxtb" + kSymbolBullet + "}}";
    }
    for (const auto& run : paragraphs[p].Runs) {
      const TCharFormat& cf = run.Format;
      out += "\\plain\\f" + std::to_string(fonts.IndexOf(cf.Name));
      out += "\\fs" + std::to_string(cf.SizeHalfPoints);
      if (cf.Bold) out += "\\b";
      if (cf.Italic) out += "\\i";
      if (cf.Underline) out += "\\ul";
      if (cf.StrikeOut) out += "\\strike";
      if (cf.Protected) out += "\\protect";
      if (cf.Color) out += "\\cf" + std::to_string(colors.IndexOf(ColorKey(*cf.Color)) + 1);
      if (cf.Highlight) {
        out += "\\highlight" + std::to_string(colors.IndexOf(ColorKey(*cf.Highlight)) + 1);
      }
      out += ' ';
      out += EscapeText(run.Text);
    }
    if (p + 1 < paragraphs.size()) out += "\\par\n";
  }
  out += "}\n";
  return out;
}

}  // namespace ui
