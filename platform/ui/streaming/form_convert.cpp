// Syntactic conversion between binary and text forms.
#include "ui/streaming/form_convert.h"

#include <algorithm>
#include <cstring>

#include "ui/core/type_info.h"
#include "ui/core/value_text.h"
#include "ui/streaming/form_binary.h"

namespace ui {

namespace {

// Objects and values share one depth counter, so this caps any mix of nested objects, lists and
// collections and bounds the recursion of both converters.
constexpr int kMaxNesting = 200;
constexpr size_t kStringPiece = 64;  // code points per line of a long string
constexpr size_t kBinaryLine = 32;   // bytes per line of binary data

// Each dot-separated part must pass IsValidIdent, so "Font.Style" passes only when both "Font" and
// "Style" do.
bool IsDottedIdent(std::string_view s) {
  if (s.empty()) return false;
  size_t start = 0;
  for (;;) {
    size_t dot = s.find('.', start);
    if (!IsValidIdent(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Reads from the current position to the end. A position past the end gives a negative size, which
// becomes an empty buffer.
std::vector<uint8_t> ReadAll(rtl::TStream& s) {
  int64_t size = s.Size() - s.Position();
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!data.empty()) s.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  return data;
}

// Walks the binary form recursively and emits indented text. valueStart_ tracks the offset of the
// object, property or value being read, so reader errors can be reported there.
class BinaryToText {
 public:
  explicit BinaryToText(std::span<const uint8_t> data) : in_(data) {}

  // On success, *consumed gets the offset just past the root object's final end marker. Bytes
  // after it are left unread.
  std::string Run(size_t* consumed) {
    try {
      in_.ReadSignature();
      Object("");
    } catch (const EFormBinaryError&) {
      // An EFormBinaryError already carries its own offset and is passed on unchanged.
      throw;
    } catch (const rtl::EReadError& e) {
      // Truncation and a bad signature come from the reader without an offset; they are wrapped
      // with the start of the item being read.
      throw EFormBinaryError(e.Message(), valueStart_);
    }
    if (consumed) *consumed = in_.Position();
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message, size_t offset) { throw EFormBinaryError(message, offset); }

  std::string Name(bool dotted, bool allowEmpty, const char* what) {
    // The offset is taken before the length byte, so the error points at the start of the name.
    size_t at = in_.Position();
    std::string s = in_.ReadShortString();
    // Only component names may be empty, for unnamed components.
    if (s.empty() && allowEmpty) return s;
    if (dotted ? !IsDottedIdent(s) : !IsValidIdent(s)) Fail(std::string("Invalid ") + what + " '" + s + "'", at);
    return s;
  }

  void Object(const std::string& indent) {
    if (++depth_ > kMaxNesting) Fail("Form nesting too deep", in_.Position());
    valueStart_ = in_.Position();
    uint8_t flags = 0;
    int64_t childPos = 0;
    uint8_t b = in_.PeekByte();
    // A first byte from 0xF0 to 0xFF is a flags prefix. Its low nibble holds ffInherited, ffInline
    // and ffChildPos, and with ffChildPos a tagged integer child position follows. Otherwise the
    // byte is the class name's length.
    if ((b & 0xF0) == 0xF0) {
      in_.ReadByte();
      flags = b & 0x0F;
      if (flags & ffChildPos) childPos = in_.ReadIntegerPayload(in_.ReadByte());
    }
    std::string cls = Name(false, false, "class name");
    std::string name = Name(false, true, "component name");
    out_ += indent;
    // When both are set, ffInherited wins over ffInline.
    out_ += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
    if (!name.empty()) out_ += name + ": ";
    out_ += cls;
    if (flags & ffChildPos) out_ += " [" + std::to_string(childPos) + "]";
    out_ += '\n';
    // The binary order is: properties, a vaNull, child objects, then the object's own vaNull.
    Properties(indent + "  ");
    while (in_.PeekByte() != vaNull) Object(indent + "  ");
    in_.ReadByte();
    out_ += indent + "end\n";
    --depth_;
  }

  void Properties(const std::string& indent) {
    // A property name's length byte of 0 is the vaNull that ends the list, so an empty property
    // name never reaches Name.
    while (in_.PeekByte() != vaNull) {
      valueStart_ = in_.Position();
      std::string name = Name(true, false, "property name");
      out_ += indent + name + " = ";
      Value(indent);
      out_ += '\n';
    }
    in_.ReadByte();
  }

  void String(const std::string& s, const std::string& indent) {
    // Long strings are split into quoted pieces of up to kStringPiece code points. The pieces are
    // joined with " +" and continuation lines indented two more spaces.
    auto pieces = QuoteFormStringPieces(s, kStringPiece);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i) out_ += " +\n" + indent + "  ";
      out_ += pieces[i];
    }
  }

  void Value(const std::string& indent) {
    // depth_ also rises per value, so deeply nested lists hit the same limit as nested objects.
    if (++depth_ > kMaxNesting) Fail("Form nesting too deep", in_.Position());
    valueStart_ = in_.Position();
    uint8_t t = in_.ReadByte();
    switch (t) {
      case vaList:
        out_ += '(';
        while (in_.PeekByte() != vaNull) {
          out_ += "\n" + indent + "  ";
          Value(indent + "  ");
        }
        in_.ReadByte();
        out_ += ')';
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64: out_ += std::to_string(in_.ReadIntegerPayload(t)); break;
      case vaExtended: {
        uint8_t ext[10];
        in_.ReadBytes(ext, 10);
        out_ += FormatFormFloat(ExtendedToDouble(ext));
        break;
      }
      case vaSingle: {
        uint32_t bits = in_.ReadUInt32();
        float f;
        std::memcpy(&f, &bits, 4);
        // The s, c and d suffixes mark single, currency and date. TextToBinary's FloatSuffix maps
        // them back to the same tags.
        out_ += FormatFormSingle(f) + "s";
        break;
      }
      case vaCurrency: out_ += FormatFormCurrency(in_.ReadInt64()) + "c"; break;
      case vaDate: {
        int64_t bits = in_.ReadInt64();
        double d;
        std::memcpy(&d, &bits, 8);
        out_ += FormatFormFloat(d) + "d";
        break;
      }
      // All string tags become the same quoted text. Converting back lets WriteString choose the
      // tag again, so vaWString comes back as vaUTF8String or an ASCII one of the narrower tags.
      case vaString: String(in_.ReadShortString(), indent); break;
      case vaLString:
      case vaUTF8String: String(in_.ReadLongString(), indent); break;
      case vaWString: String(in_.ReadWideString(), indent); break;
      case vaIdent: {
        size_t at = in_.Position();
        std::string ident = in_.ReadShortString();
        if (!IsDottedIdent(ident)) Fail("Invalid identifier '" + ident + "'", at);
        out_ += ident;
        break;
      }
      case vaFalse: out_ += "False"; break;
      case vaTrue: out_ += "True"; break;
      case vaNil: out_ += "nil"; break;
      case vaBinary: {
        // ReadSpan checks the 4-byte length against the stream. Each byte becomes two hex digits,
        // with a new line every kBinaryLine bytes.
        auto bytes = in_.ReadSpan(in_.ReadUInt32());
        static const char hex[] = "0123456789ABCDEF";
        out_ += '{';
        for (size_t i = 0; i < bytes.size(); ++i) {
          if (i % kBinaryLine == 0) out_ += "\n" + indent + "  ";
          out_ += hex[bytes[i] >> 4];
          out_ += hex[bytes[i] & 15];
        }
        out_ += '}';
        break;
      }
      case vaSet: {
        out_ += '[';
        bool first = true;
        for (;;) {
          size_t at = in_.Position();
          std::string member = in_.ReadShortString();
          // A zero length byte ends the set, matching the 0 that Set() writes.
          if (member.empty()) break;
          if (!IsValidIdent(member)) Fail("Invalid set member '" + member + "'", at);
          if (!first) out_ += ", ";
          out_ += member;
          first = false;
        }
        out_ += ']';
        break;
      }
      // Each item may start with a tagged integer index, then has vaList, its properties and a
      // vaNull. The whole collection ends with a further vaNull.
      case vaCollection:
        out_ += '<';
        while (in_.PeekByte() != vaNull) {
          out_ += "\n" + indent + "  item";
          uint8_t next = in_.PeekByte();
          if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64) {
            in_.ReadByte();
            out_ += " [" + std::to_string(in_.ReadIntegerPayload(next)) + "]";
          }
          valueStart_ = in_.Position();
          if (in_.ReadByte() != vaList) Fail("List expected in collection item", valueStart_);
          out_ += '\n';
          Properties(indent + "    ");
          out_ += indent + "  end";
        }
        in_.ReadByte();
        out_ += '>';
        break;
      // Fail never returns, so neither case falls through.
      case vaNull: Fail("Value expected but end of list found", valueStart_);
      default: Fail("Invalid value type " + std::to_string(t), valueStart_);
    }
    --depth_;
  }

  TFormBinaryReader in_;
  std::string out_;
  size_t valueStart_ = 0;
  int depth_ = 0;
};

// Parses the text form token by token and writes the binary form in the same order that
// BinaryToText reads it. When lines is given, each object and property adds a pair of binary
// offset and source line.
class TextToBinary {
 public:
  TextToBinary(std::string_view text, TFormLineMap* lines) : lex_(text), lines_(lines) {}

  std::vector<uint8_t> Run() {
    out_.WriteSignature();
    Object();
    if (lex_.Kind() != TTextToken::End) lex_.Error("End of text expected but " + lex_.Describe() + " found");
    return std::move(out_.Data());
  }

 private:
  void Mark() {
    // Offsets are appended in writing order and never decrease, which LineOfOffset's early stop
    // relies on.
    if (lines_) lines_->emplace_back(out_.Size(), lex_.Line());
  }

  // The binary form cannot hold a longer class name (at: the class name's token).
  static void CheckClassName(const TTextLexer& at) {
    if (at.Text().size() > kMaxClassNameLength)
      at.Error("Class name longer than " + std::to_string(kMaxClassNameLength) + " bytes");
  }

  void ShortString(const std::string& s) {
    // Checking here raises a lexer error with a source position before the writer could throw
    // EWriteError without one.
    if (s.size() > 255) lex_.Error("Name longer than 255 bytes");
    out_.WriteShortString(s);
  }

  std::string DottedName(const char* what) {
    std::string name = lex_.ExpectSymbol(what);
    lex_.Next();
    while (lex_.IsChar('.')) {
      lex_.Next();
      name += "." + lex_.ExpectSymbol(what);
      lex_.Next();
    }
    return name;
  }

  bool AtObjectStart() const {
    return lex_.IsSymbol("object") || lex_.IsSymbol("inherited") || lex_.IsSymbol("inline");
  }

  void Object() {
    if (++depth_ > kMaxNesting) lex_.Error("Form nesting too deep");
    Mark();
    uint8_t flags = 0;
    if (lex_.IsSymbol("inherited")) {
      flags = ffInherited;
    } else if (lex_.IsSymbol("inline")) {
      flags = ffInline;
    } else if (!lex_.IsSymbol("object")) {
      lex_.Error("'object' expected but " + lex_.Describe() + " found");
    }
    lex_.Next();
    // A copy of the lexer is saved at the first symbol. When no colon follows, that symbol is the
    // class name, and its check must report there although lex_ has advanced.
    const TTextLexer firstToken = lex_;
    std::string first = lex_.ExpectSymbol("Class name");
    std::string name, cls = first;
    lex_.Next();
    // "object Button1: TButton" names the component. "object TButton" leaves the name empty.
    if (lex_.IsChar(':')) {
      lex_.Next();
      cls = lex_.ExpectSymbol("Class name");
      CheckClassName(lex_);
      name = first;
      lex_.Next();
    } else {
      CheckClassName(firstToken);
    }
    int64_t childPos = 0;
    if (lex_.IsChar('[')) {
      lex_.Next();
      if (lex_.Kind() != TTextToken::Integer) lex_.Error("Integer expected but " + lex_.Describe() + " found");
      childPos = lex_.IntValue();
      lex_.Next();
      lex_.Expect(']');
      lex_.Next();
      flags |= ffChildPos;
    }
    // The flags byte is written only when some flag is set, so a plain object starts directly with
    // its class name's length.
    if (flags) {
      out_.WriteByte(0xF0 | flags);
      if (flags & ffChildPos) out_.WriteInteger(childPos);
    }
    ShortString(cls);
    ShortString(name);
    while (!lex_.IsSymbol("end") && !AtObjectStart()) {
      if (lex_.Kind() == TTextToken::End) lex_.Error("'end' expected but end of text found");
      Property();
    }
    out_.WriteByte(vaNull);
    while (!lex_.IsSymbol("end")) {
      if (!AtObjectStart()) lex_.Error("'end' expected but " + lex_.Describe() + " found");
      Object();
    }
    // This consumes the object's own 'end' after its children.
    lex_.Next();
    out_.WriteByte(vaNull);
    --depth_;
  }

  void Property() {
    Mark();
    ShortString(DottedName("Property name"));
    lex_.Expect('=');
    lex_.Next();
    Value();
  }

  void Value() {
    if (++depth_ > kMaxNesting) lex_.Error("Form nesting too deep");
    switch (lex_.Kind()) {
      case TTextToken::Integer:
        out_.WriteInteger(lex_.IntValue());
        lex_.Next();
        break;
      case TTextToken::Float:
        try {
          switch (lex_.FloatSuffix()) {
            case 's': out_.WriteSingle(static_cast<float>(ParseFormFloat(lex_.FloatText()))); break;
            case 'c': out_.WriteCurrency(ParseFormCurrency(lex_.FloatText())); break;
            case 'd': out_.WriteDate(ParseFormFloat(lex_.FloatText())); break;
            default: out_.WriteExtended(ParseFormFloat(lex_.FloatText()));
          }
        } catch (const rtl::EConvertError& e) {
          lex_.Error(e.Message());
        }
        lex_.Next();
        break;
      case TTextToken::String: {
        std::string s = lex_.Text();
        lex_.Next();
        // Adjacent string literals joined by '+' become one value, the form BinaryToText writes
        // long strings in.
        while (lex_.IsChar('+')) {
          lex_.Next();
          if (lex_.Kind() != TTextToken::String) lex_.Error("String expected but " + lex_.Describe() + " found");
          s += lex_.Text();
          lex_.Next();
        }
        // The binary length field has 4 bytes.
        if (s.size() > 0xFFFFFFFFu) lex_.Error("String too long");
        out_.WriteString(s);
        break;
      }
      case TTextToken::Symbol:
        if (lex_.IsSymbol("True")) {
          out_.WriteTag(vaTrue);
          lex_.Next();
        } else if (lex_.IsSymbol("False")) {
          out_.WriteTag(vaFalse);
          lex_.Next();
        } else if (lex_.IsSymbol("nil")) {
          out_.WriteTag(vaNil);
          lex_.Next();
        } else {
          // Any other symbol, dotted or not, is stored as an identifier value, for example an
          // enumeration name.
          out_.WriteTag(vaIdent);
          ShortString(DottedName("Identifier"));
        }
        break;
      case TTextToken::Char:
        if (lex_.IsChar('[')) {
          Set();
        } else if (lex_.IsChar('(')) {
          lex_.Next();
          out_.WriteTag(vaList);
          while (!lex_.IsChar(')')) Value();
          lex_.Next();
          out_.WriteByte(vaNull);
        } else if (lex_.IsChar('<')) {
          Collection();
        } else if (lex_.IsChar('{')) {
          out_.WriteBinary(lex_.ReadHexBinary());
          lex_.Next();
        } else {
          lex_.Error("Value expected but " + lex_.Describe() + " found");
        }
        break;
      case TTextToken::End: lex_.Error("Value expected but end of text found");
    }
    --depth_;
  }

  // For example, "[a, b]" gives vaSet, the short strings "a" and "b", then a 0 byte. After a comma
  // another member must follow, so "[a,]" fails. It is only checked there, and the loop reads it
  // next.
  void Set() {
    lex_.Next();
    out_.WriteTag(vaSet);
    while (!lex_.IsChar(']')) {
      ShortString(lex_.ExpectSymbol("Set member"));
      lex_.Next();
      if (lex_.IsChar(',')) {
        lex_.Next();
        lex_.ExpectSymbol("Set member");
      } else {
        lex_.Expect(']');
      }
    }
    lex_.Next();
    out_.WriteByte(0);
  }

  // For example, "<item [2] ... end>" gives vaCollection, the integer 2, vaList, the properties,
  // vaNull, and a final vaNull at '>'.
  void Collection() {
    lex_.Next();
    out_.WriteTag(vaCollection);
    while (!lex_.IsChar('>')) {
      if (!lex_.IsSymbol("item")) lex_.Error("'item' expected but " + lex_.Describe() + " found");
      lex_.Next();
      if (lex_.IsChar('[')) {
        lex_.Next();
        if (lex_.Kind() != TTextToken::Integer) lex_.Error("Integer expected but " + lex_.Describe() + " found");
        out_.WriteInteger(lex_.IntValue());
        lex_.Next();
        lex_.Expect(']');
        lex_.Next();
      }
      out_.WriteTag(vaList);
      while (!lex_.IsSymbol("end")) {
        if (lex_.Kind() == TTextToken::End) lex_.Error("'end' expected but end of text found");
        Property();
      }
      lex_.Next();
      out_.WriteByte(vaNull);
    }
    lex_.Next();
    out_.WriteByte(vaNull);
  }

  TTextLexer lex_;
  TFormLineMap* lines_;
  TFormBinaryWriter out_;
  int depth_ = 0;
};

}  // namespace

std::string BinaryFormToText(std::span<const uint8_t> binary, size_t* consumed) {
  return BinaryToText(binary).Run(consumed);
}

std::vector<uint8_t> TextFormToBinary(std::string_view text, TFormLineMap* lines) {
  // A leading UTF-8 byte-order mark is skipped so that it does not reach the lexer.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  return TextToBinary(text, lines).Run();
}

// Returns the line of the last mark at or before offset, or 0 when the map is empty or offset
// precedes every mark. With marks (0,1) and (40,3), offset 45 gives 3 and offset 10 gives 1.
int LineOfOffset(const TFormLineMap& lines, size_t offset) {
  int line = 0;
  for (const auto& [at, l] : lines) {
    if (at > offset) break;
    line = l;
  }
  return line;
}

void ObjectBinaryToText(rtl::TStream& input, rtl::TStream& output) {
  int64_t start = input.Position();
  std::vector<uint8_t> data = ReadAll(input);
  size_t consumed = 0;
  std::string text = BinaryFormToText(data, &consumed);
  // ReadAll moved the input to its end. This seeks back to just past the one form read, so
  // following data in the stream can still be read. If conversion throws, the input stays at its
  // end.
  input.SetPosition(start + static_cast<int64_t>(consumed));
  output.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void ObjectTextToBinary(rtl::TStream& input, rtl::TStream& output) {
  std::vector<uint8_t> data = ReadAll(input);
  // The whole rest of the input must be a single form, since Run rejects any token after the
  // root's 'end'.
  std::vector<uint8_t> binary =
      TextFormToBinary(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  output.WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
}

}  // namespace ui
