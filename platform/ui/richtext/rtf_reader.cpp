// RTF reader: walks the token stream with an explicit stack of group states (no
// recursion, bounded depth), decodes text through the code page in force, and
// builds paragraphs of formatted runs.
#include "ui/richtext/rtf_reader.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "ui/richtext/code_pages.h"
#include "ui/richtext/rtf_tokenizer.h"
#include "ui/richtext/utf8.h"

namespace ui {

namespace {

// Where the text of a group goes.
enum class TDestination {
  // Text in a Text or ListMarker group reaches the document only while \v is off (TakesText).
  Text,        // the document body, field results, object results
  // BeginDestination and OnControlWord never change a Skip group's destination, and child groups
  // copy it, so nothing nested inside can bring text back.
  Skip,        // discarded with every group inside it
  Container,   // text discarded; \result, \ud or \fldrslt inside bring text back
  // Name bytes are gathered only while an entry is open (after \fN); a ';' or the group's end
  // completes the entry.
  FontTable,   // font entries: "\fN\fcharsetM Name;"
  // Each ';' appends one entry to colors_; an entry with no \red, \green or \blue becomes nullopt.
  ColorTable,  // colour entries: "\redR\greenG\blueB;"
  // Collected into marker_; when the outermost marker group closes, EndListMarker either turns it
  // into bullet numbering or moves its text into the paragraph.
  ListMarker,  // \pntext, \listtext: the number or bullet written before a list item
  // Only \pnlvlblt, \pnlvlbody and \pnlvlcont act here, on the nearest enclosing Text group's
  // paragraph format.
  Numbering,   // \pn: the old-style numbering definition (bullet or number)
};

// Character, paragraph and reading state of one group; a group starts with a
// copy of its parent's.
struct TGroupState {
  TDestination destination = TDestination::Text;
  // \plain sets this to defaultFont_, and FormatOf and CodePageOf fall back to the \deff font when
  // the number is not in the font table.
  int font = -1;               // \f: font table number, -1 for \deff
  int sizeHalfPoints = kDefaultFontHalfPoints;
  // While set, FormatOf keeps this size even for double-byte text, ignoring \afs.
  bool sizeGiven = false;      // \fs seen since the last \plain
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool isProtected = false;
  bool hidden = false;         // \v: text not shown, not kept
  // FormatOf reads colors_ only for an index above 0 and inside the table; any other index leaves
  // the format's colour unset.
  int color = 0;               // \cf: colour table index, 0 for automatic
  int highlight = 0;           // \highlight, \cb: colour table index, 0 for none
  int assocFont = -1;          // \af: font of double-byte text after \dbch
  int assocSize = -1;          // \afs: its size in half-points
  bool doubleByte = false;     // \dbch selected (\loch and \hich deselect it)
  int unicodeSkip = 1;         // \uc: fallback characters after each \uN
  TParaFormat para;
};

// name gathers decoded characters until FinishFontEntry trims it and stores the UTF-8 form; a
// codePage of 0 makes CodePageOf fall back to documentCodePage_.
struct TFontEntry {
  std::u32string name;    // while the entry is read
  std::string utf8Name;   // once it is complete
  int codePage = 0;  // 0: the document's
};

// Characters RTF writers put in a list marker for a bulleted item.
bool IsBulletChar(char32_t c) {
  switch (c) {
    case 0x2022: case 0x00B7: case 0x25CF: case 0x25AA: case 0x25A0: case 0x25E6:
    case 0x00A7: case 0xF0B7: case 0xF0A7: case 0xF0D8: case 0xF076: case 0xF0FC:
      return true;
    default:
      return false;
  }
}

// East Asian characters, which a \dbch run shows in its associated font.
bool IsDoubleByteChar(char32_t c) { return c >= 0x2E80; }

enum class TWordAction {
  Destination, CharProp, ParaProp, DocProp, Symbol, Unicode, Break, Ignore
};

// One reader serves one Read call: tokens go to the handlers below, text bytes wait in
// pendingBytes_ until a token of another kind arrives, and finished paragraphs collect in
// paragraphs_, which Read moves out.
class TRtfReader {
 public:
  TRtfReader(std::string_view input, const TRtfReadOptions& options)
      : input_(input), tokens_(input), options_(options) {}
  std::vector<TRichParagraph> Read();

 private:
  // Handlers run only once the document's group has started, because Read drops tokens while the
  // stack is empty.
  TGroupState& State() { return stack_.back(); }
  void OnGroupStart();
  bool OnGroupEnd();  // true when the document's own group closed
  void OnControlWord(const TRtfToken& token);
  void OnControlSymbol(const TRtfToken& token);
  void OnText(std::string_view bytes);
  void OnByte(unsigned char byte);
  void BeginDestination(std::string_view word);
  void OnFontTableWord(std::string_view word, bool hasParam, int param);
  void OnColorTableWord(std::string_view word, int param);
  void OnCharacterWord(std::string_view word, bool hasParam, int param);
  void OnParagraphWord(std::string_view word, bool hasParam, int param);
  void OnUnicode(int param);

  bool TakesText() const;     // text goes to the document or a list marker
  bool AcceptsChars() const;  // ... or to a font name
  int CodePageOf(int font) const;
  int TextCodePage() const;
  TCharFormat FormatOf(const TGroupState& state, bool doubleByte) const;
  void FlushBytes();
  void AppendChars(const std::u32string& chars);
  void AppendChar(char32_t c) { AppendChars(std::u32string(1, c)); }
  void FlushPendingCellTab();
  void EndParagraph(bool atDocumentEnd = false);
  void EndListMarker();
  void FinishFontEntry();

  std::string_view input_;
  TRtfTokenizer tokens_;
  TRtfReadOptions options_;
  codepage::TDecoder decoder_;

  std::vector<TGroupState> stack_;
  // Every token handler clears this, so only a control word directly after \* sees it.
  bool ignorableNext_ = false;          // \* seen: an unknown destination is skipped
  // Decremented once per text byte, hex byte, binary block, control word or control symbol; a
  // group's start or end resets it to 0.
  size_t fallbackToSkip_ = 0;           // characters still to skip after \uN
  char32_t pendingHighSurrogate_ = 0;   // first half of a surrogate pair from \uN
  // Read flushes these before handling any other token kind, so they are decoded with the code
  // page of the group they were read in, and consecutive \'hh escapes of one double-byte character
  // decode together.
  std::string pendingBytes_;            // text bytes not yet decoded

  // Changed by \ansi, \mac, \pc, \pca, and by \ansicpg when the decoder supports the given page.
  int documentCodePage_ = codepage::kDefaultAnsi;
  int defaultFont_ = 0;                 // \deff
  // Keyed by the \f number; a later entry with the same number replaces the earlier one.
  std::map<int, TFontEntry> fonts_;
  int fontEntry_ = -1;                  // font table entry being read
  TFontEntry fontEntryData_;
  bool fontEntryOpen_ = false;
  // Index i holds the i-th ';'-terminated entry, matching \cf and \highlight numbers.
  std::vector<std::optional<TRgbColor>> colors_;
  TRgbColor colorEntry_;
  bool colorEntryGiven_ = false;

  std::vector<TRichParagraph> paragraphs_;
  TRichParagraph current_;              // paragraph being read
  bool currentHasText_ = false;
  TParaFormat currentFormat_;           // paragraph format in force at its last text
  bool bulletFromMarker_ = false;       // its list marker was a bullet
  TRichParagraph marker_;               // list marker being read
  bool pendingCellTab_ = false;         // a \cell not yet followed by the next cell's text
};

// Built once, on first call; the string_view keys point at string literals, so they stay valid. A
// word missing from the table is unknown to OnControlWord, which skips its group only after \*.
const std::unordered_map<std::string_view, TWordAction>& WordActions() {
  static const std::unordered_map<std::string_view, TWordAction> actions = [] {
    std::unordered_map<std::string_view, TWordAction> m;
    for (const char* w :
         {"fonttbl", "colortbl", "stylesheet", "info", "header", "headerl", "headerr", "headerf",
          "footer", "footerl", "footerr", "footerf", "footnote", "pict", "fldinst", "listtable",
          "listoverridetable", "themedata", "colorschememapping", "datastore", "latentstyles",
          "xmlnstbl", "rsidtbl", "generator", "revtbl", "filetbl", "nonshppict", "shpinst",
          "shprslt", "do", "xe", "tc", "tcn", "template", "userprops", "docvar", "annotation",
          "atnid", "atnauthor", "atrfstart", "atrfend", "atndate", "atnref", "atnparent",
          "bkmkstart", "bkmkend", "pgdsctbl", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
          "aftnsepc", "aftncn", "objdata", "objclass", "objname", "txe", "private", "pnseclvl",
          "object", "upr", "result", "ud", "fldrslt", "pntext", "listtext", "pn", "pntxta",
          "pntxtb", "field", "mmathPr", "passwordhash", "protusertbl", "fchars", "lchars",
          "wgrffmtfilter", "listpicture", "hl", "hlfr", "hlsrc", "keywords", "comment",
          "doccomm", "title", "subject", "author", "operator", "company", "manager",
          "category", "creatim", "revtim", "printim", "buptim"}) {
      // BeginDestination gives some of these a destination of their own; every other word listed
      // here makes its group Skip.
      m.emplace(w, TWordAction::Destination);
    }
    for (const char* w :
         {"plain", "b", "i", "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
          "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
          "ululdbwave", "ulw", "ulwave", "ulnone", "strike", "striked", "f", "fs", "cf",
          "highlight", "cb", "chcbpat", "protect", "v", "af", "afs", "loch", "hich", "dbch",
          "uc"}) {
      m.emplace(w, TWordAction::CharProp);
    }
    for (const char* w : {"pard", "ql", "qc", "qr", "qj", "qd", "li", "ri", "fi", "lin", "rin",
                          "pnlvlblt", "pnlvlbody", "pnlvlcont"}) {
      m.emplace(w, TWordAction::ParaProp);
    }
    for (const char* w : {"ansi", "ansicpg", "mac", "pc", "pca", "deff", "fcharset", "cpg",
                          "red", "green", "blue"}) {
      // Inside the font or colour table these go to the table handlers; elsewhere only the code
      // page words and \deff act.
      m.emplace(w, TWordAction::DocProp);
    }
    for (const char* w : {"tab", "line", "emdash", "endash", "emspace", "enspace", "qmspace",
                          "bullet", "lquote", "rquote", "ldblquote", "rdblquote", "zwj", "zwnj",
                          "ltrmark", "rtlmark"}) {
      // Each word here needs an entry in SymbolChar, whose at() throws std::out_of_range for any
      // other word.
      m.emplace(w, TWordAction::Symbol);
    }
    m.emplace("u", TWordAction::Unicode);
    for (const char* w : {"par", "sect", "page", "column", "cell", "nestcell", "row", "nestrow"}) {
      // These act only in a Text group; OnControlWord ignores them everywhere else.
      m.emplace(w, TWordAction::Break);
    }
    return m;
  }();
  return actions;
}

char32_t SymbolChar(std::string_view word) {
  static const std::unordered_map<std::string_view, char32_t> symbols = {
      {"tab", U'\t'},       {"line", char32_t{kLineBreakChar}},
      {"emdash", 0x2014},   {"endash", 0x2013},
      {"emspace", 0x2003},  {"enspace", 0x2002},
      {"qmspace", 0x2005},  {"bullet", 0x2022},
      {"lquote", 0x2018},   {"rquote", 0x2019},
      {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
      {"zwj", 0x200D},      {"zwnj", 0x200C},
      {"ltrmark", 0x200E},  {"rtlmark", 0x200F}};
  return symbols.at(word);
}

// The leading white space is skipped only to report the offset of the error; IsRtf skips the same
// characters itself.
std::vector<TRichParagraph> TRtfReader::Read() {
  size_t start = 0;
  while (start < input_.size() && (input_[start] == ' ' || input_[start] == '\t' ||
                                   input_[start] == '\r' || input_[start] == '\n')) {
    ++start;
  }
  if (!IsRtf(input_)) throw ERichTextError("the document does not start with {\\rtf", start);
  // Room for 64 group states up front; deeper nesting grows the stack, up to kMaxRtfGroupDepth.
  stack_.reserve(64);
  for (;;) {
    const TRtfToken token = tokens_.Next();
    // Only white space comes before the document's group (IsRtf checked that).
    if (stack_.empty() && token.Kind != TRtfTokenKind::GroupStart) continue;
    // A control word or brace can change the font or the group, so bytes read so far are decoded
    // first; a hex byte followed by text keeps collecting.
    if (token.Kind != TRtfTokenKind::Text && token.Kind != TRtfTokenKind::HexByte) FlushBytes();
    switch (token.Kind) {
      // With AcceptTruncated, each open group is closed in turn, so open list markers and font
      // entries finish and the document group's close adds the last paragraph.
      case TRtfTokenKind::End:
        if (!options_.AcceptTruncated) {
          throw ERichTextError("the document ends inside " + std::to_string(stack_.size()) +
                                   " unclosed group(s)",
                               token.Offset);
        }
        while (stack_.size() > 1) OnGroupEnd();
        OnGroupEnd();
        return std::move(paragraphs_);
      case TRtfTokenKind::GroupStart:
        // The check runs before the push, so the stack never holds more than kMaxRtfGroupDepth
        // states.
        if (static_cast<int>(stack_.size()) >= kMaxRtfGroupDepth) {
          throw ERichTextError("groups nested deeper than " + std::to_string(kMaxRtfGroupDepth),
                               token.Offset);
        }
        OnGroupStart();
        break;
      case TRtfTokenKind::GroupEnd:
        // Whatever follows the document's closing brace is not part of it.
        if (OnGroupEnd()) return std::move(paragraphs_);
        break;
      case TRtfTokenKind::ControlWord:
        OnControlWord(token);
        break;
      case TRtfTokenKind::ControlSymbol:
        OnControlSymbol(token);
        break;
      case TRtfTokenKind::HexByte:
        ignorableNext_ = false;
        OnByte(token.Byte);
        break;
      case TRtfTokenKind::Text:
        ignorableNext_ = false;
        OnText(token.Data);
        break;
      case TRtfTokenKind::Binary:
        ignorableNext_ = false;
        if (fallbackToSkip_ > 0) --fallbackToSkip_;
        break;
    }
  }
}

// Resetting the fallback count keeps skipping from crossing a brace; the child's copy of its
// parent's state is dropped at its close, undoing any formatting set inside.
void TRtfReader::OnGroupStart() {
  ignorableNext_ = false;
  fallbackToSkip_ = 0;
  if (stack_.empty()) {
    stack_.emplace_back();
    return;
  }
  stack_.push_back(stack_.back());
}

// A closing font table group finishes an entry that had no ';'.
bool TRtfReader::OnGroupEnd() {
  ignorableNext_ = false;
  fallbackToSkip_ = 0;
  const TDestination closing = State().destination;
  if (closing == TDestination::FontTable) FinishFontEntry();
  if (stack_.size() == 1) {
    // The document's group: what is left becomes its last paragraph.
    EndParagraph(true);
    stack_.pop_back();
    return true;
  }
  stack_.pop_back();
  // A group nested inside a marker does not end it; only leaving the outermost ListMarker group
  // does.
  if (closing == TDestination::ListMarker && State().destination != TDestination::ListMarker) {
    EndListMarker();
  }
  return false;
}

// OnUnicode uses this to decide whether a first surrogate half is worth keeping.
bool TRtfReader::AcceptsChars() const {
  return TakesText() || (stack_.back().destination == TDestination::FontTable && fontEntryOpen_);
}

bool TRtfReader::TakesText() const {
  const TGroupState& s = stack_.back();
  return (s.destination == TDestination::Text || s.destination == TDestination::ListMarker) &&
         !s.hidden;
}

void TRtfReader::OnText(std::string_view bytes) {
  for (const char c : bytes) OnByte(static_cast<unsigned char>(c));
}

// Fallback characters are consumed before anything else, in every destination.
void TRtfReader::OnByte(unsigned char byte) {
  if (fallbackToSkip_ > 0) {
    --fallbackToSkip_;
    return;
  }
  switch (State().destination) {
    case TDestination::FontTable:
      // Flushing first decodes the name's last bytes with the entry's code page before
      // FinishFontEntry trims it; bytes before the first \fN are dropped.
      if (byte == ';') {
        FlushBytes();
        FinishFontEntry();
      } else if (fontEntryOpen_) {
        pendingBytes_ += static_cast<char>(byte);
      }
      return;
    case TDestination::ColorTable:
      // Colour components arrive as control word parameters, so only ';' matters here.
      if (byte == ';') {
        colors_.push_back(colorEntryGiven_ ? std::optional<TRgbColor>(colorEntry_) : std::nullopt);
        colorEntry_ = {};
        colorEntryGiven_ = false;
      }
      return;
    default:
      break;
  }
  // Skip, Container and Numbering groups, and hidden text, drop their bytes here.
  if (!TakesText()) return;
  // Control bytes other than TAB are dropped, including those written as \'hh, so line ends in the
  // RTF source never become text.
  if (byte < 0x20 && byte != '\t') return;
  pendingBytes_ += static_cast<char>(byte);
}

// An unknown font number falls back to the \deff font; a known font without a code page goes
// straight to the document's, e.g. \f3 missing and \deff0 with a charset gives font 0's page.
int TRtfReader::CodePageOf(int font) const {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) it = fonts_.find(defaultFont_);
  if (it != fonts_.end() && it->second.codePage > 0) return it->second.codePage;
  return documentCodePage_;
}

// A font name is decoded with its own entry's page; \dbch text uses its \af font's page only when
// that font is in the table.
int TRtfReader::TextCodePage() const {
  const TGroupState& s = stack_.back();
  if (s.destination == TDestination::FontTable) {
    return fontEntryData_.codePage > 0 ? fontEntryData_.codePage : documentCodePage_;
  }
  if (s.doubleByte && s.assocFont >= 0 && fonts_.count(s.assocFont)) return CodePageOf(s.assocFont);
  return CodePageOf(s.font);
}

// The whole buffer is decoded in one call, so a multibyte sequence split across tokens decodes as
// one character.
void TRtfReader::FlushBytes() {
  if (pendingBytes_.empty()) return;
  std::u32string chars;
  decoder_.Decode(TextCodePage(), pendingBytes_, chars);
  pendingBytes_.clear();
  AppendChars(chars);
}

// The associated font and size apply only to wide characters under \dbch, and \fs given since
// \plain overrides \afs. When neither the font nor the \deff font is in the table, Name keeps its
// default.
TCharFormat TRtfReader::FormatOf(const TGroupState& s, bool doubleByte) const {
  TCharFormat format;
  int font = s.font;
  int size = s.sizeHalfPoints;
  if (doubleByte && s.doubleByte) {
    if (s.assocFont >= 0 && fonts_.count(s.assocFont)) font = s.assocFont;
    if (s.assocSize > 0 && !s.sizeGiven) size = s.assocSize;
  }
  auto it = fonts_.find(font);
  if (it == fonts_.end()) it = fonts_.find(defaultFont_);
  if (it != fonts_.end()) {
    format.Name = it->second.utf8Name;
  }
  format.SizeHalfPoints = std::clamp(size, kMinFontHalfPoints, kMaxFontHalfPoints);
  format.Bold = s.bold;
  format.Italic = s.italic;
  format.Underline = s.underline;
  format.StrikeOut = s.strikeOut;
  format.Protected = s.isProtected;
  if (s.color > 0 && static_cast<size_t>(s.color) < colors_.size()) format.Color = colors_[s.color];
  if (s.highlight > 0 && static_cast<size_t>(s.highlight) < colors_.size()) {
    format.Highlight = colors_[s.highlight];
  }
  return format;
}

// The tab for a \cell is added only when more body text follows, so a row's last cell leaves no
// trailing tab.
void TRtfReader::FlushPendingCellTab() {
  if (!pendingCellTab_) return;
  pendingCellTab_ = false;
  AppendChar(U'\t');
}

// Run placement follows the destination at call time: font name, list marker, paragraph, or
// nowhere.
void TRtfReader::AppendChars(const std::u32string& chars) {
  if (chars.empty()) return;
  // Clearing the pending half first makes the recursive call take the normal path just once.
  if (pendingHighSurrogate_) {
    // The first half of a surrogate pair that no second half followed.
    pendingHighSurrogate_ = 0;
    AppendChars(utf8::kReplacementChar + chars);
    return;
  }
  if (State().destination == TDestination::FontTable) {
    // Font name characters are kept even while \v is on.
    if (fontEntryOpen_) fontEntryData_.name += chars;
    return;
  }
  if (!TakesText()) return;
  const bool toMarker = State().destination == TDestination::ListMarker;
  if (!toMarker) FlushPendingCellTab();
  TRichParagraph& target = toMarker ? marker_ : current_;
  // The wide format is computed only when some character needs it.
  const TCharFormat single = FormatOf(State(), false);
  const bool anyWide = State().doubleByte && std::any_of(chars.begin(), chars.end(), IsDoubleByteChar);
  const TCharFormat wide = anyWide ? FormatOf(State(), true) : single;
  // Characters go in stretches of one format, each compared with the last run once.
  for (size_t i = 0; i < chars.size();) {
    const bool isWide = IsDoubleByteChar(chars[i]);
    const TCharFormat& format = isWide ? wide : single;
    // Each stretch joins the last run when formats match, so "ab" after a run of the same format
    // extends it, and under \dbch "ab" U+4E2D "c" makes three runs.
    if (target.Runs.empty() || !(target.Runs.back().Format == format)) {
      target.Runs.push_back(TTextRun{{}, format});
    }
    std::string& text = target.Runs.back().Text;
    for (; i < chars.size() && IsDoubleByteChar(chars[i]) == isWide; ++i) utf8::Append(text, chars[i]);
  }
  // Marker text does not count as paragraph text, so a paragraph holding only a bullet marker
  // still takes its format from State() at its end.
  if (!toMarker) {
    currentHasText_ = true;
    currentFormat_ = State().para;
  }
}

void TRtfReader::EndParagraph(bool atDocumentEnd) {
  // A \cell right before \par or \row adds no tab.
  pendingCellTab_ = false;
  if (pendingHighSurrogate_) {
    pendingHighSurrogate_ = 0;
    AppendChar(utf8::kReplacementChar);
  }
  TRichParagraph para = std::move(current_);
  // A paragraph ended by \par takes the format in force at the \par; the last
  // one, ended by the document's end, the format its text was written in.
  para.Format = atDocumentEnd && currentHasText_ ? currentFormat_ : State().para;
  // A bullet marker overrides any numbering the paragraph format carries.
  if (bulletFromMarker_) para.Format.Numbering = nsBullet;
  // An empty paragraph gets one empty run carrying the current attributes, as TRichParagraph
  // requires.
  if (para.Runs.empty()) para.Runs.push_back(TTextRun{{}, FormatOf(State(), false)});
  paragraphs_.push_back(std::move(para));
  current_ = {};
  currentHasText_ = false;
  bulletFromMarker_ = false;
}

// The marker's UTF-8 runs are decoded back to code points so its characters can be counted: "•\t"
// trims to one bullet and sets bullet numbering, while "1.\t" trims to two characters and stays as
// text.
void TRtfReader::EndListMarker() {
  std::u32string text;
  for (const auto& run : marker_.Runs) {
    for (size_t pos = 0; pos < run.Text.size();) text += utf8::Decode(run.Text, pos);
  }
  std::u32string trimmed;
  for (char32_t c : text) {
    if (c != U' ' && c != U'\t' && c != 0xA0) trimmed += c;
  }
  if (trimmed.size() == 1 && IsBulletChar(trimmed[0])) {
    bulletFromMarker_ = true;
  } else {
    // A number or letter: kept as text, since the model has no numbered lists.
    FlushPendingCellTab();
    // The marker runs are appended without merging into the paragraph's last run;
    // TRichDocument::Assign merges equal neighbours later. An empty marker adds nothing and leaves
    // currentHasText_ as it was.
    for (auto& run : marker_.Runs) current_.Runs.push_back(std::move(run));
    if (!marker_.Runs.empty()) {
      currentHasText_ = true;
      currentFormat_ = State().para;
    }
  }
  marker_ = {};
}

// Callers run while the font table is the current destination, so the replacement character below
// goes into the name.
void TRtfReader::FinishFontEntry() {
  if (!fontEntryOpen_) return;
  if (pendingHighSurrogate_) {
    pendingHighSurrogate_ = 0;
    AppendChar(utf8::kReplacementChar);  // a lone first half of a surrogate pair
  }
  // Names may carry stray spaces around them, and nothing below a space belongs in one.
  std::u32string& name = fontEntryData_.name;
  std::erase_if(name, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  while (!name.empty() && name.back() == U' ') name.pop_back();
  size_t lead = 0;
  while (lead < name.size() && name[lead] == U' ') ++lead;
  // For example, " Name " followed by U+0001 becomes "Name".
  name.erase(0, lead);
  for (char32_t c : name) utf8::Append(fontEntryData_.utf8Name, c);
  // The entry is stored even when its name ends up empty.
  fonts_[fontEntry_] = std::move(fontEntryData_);
  fontEntryData_ = {};
  fontEntryOpen_ = false;
}

void TRtfReader::BeginDestination(std::string_view word) {
  TGroupState& s = State();
  const TDestination parent = s.destination;
  if (parent == TDestination::Skip) return;
  if (word == "fonttbl") {
    s.destination = TDestination::FontTable;
  } else if (word == "colortbl") {
    s.destination = TDestination::ColorTable;
  } else if (word == "object" || word == "upr") {
    s.destination = TDestination::Container;
  } else if (word == "result" || word == "ud" || word == "fldrslt") {
    if (parent == TDestination::Container || parent == TDestination::Text) {
      s.destination = TDestination::Text;
    }
  } else if (word == "field") {
    // The field's group holds \fldinst (skipped) and \fldrslt (its text).
  } else if (word == "pntext" || word == "listtext") {
    s.destination = parent == TDestination::Text ? TDestination::ListMarker : TDestination::Skip;
  } else if (word == "pn" || word == "pntxta" || word == "pntxtb") {
    s.destination = TDestination::Numbering;
  } else {
    s.destination = TDestination::Skip;
  }
}

// The \* flag is taken and cleared before the fallback check, so a control word consumed as a
// fallback character also uses up a pending \*.
void TRtfReader::OnControlWord(const TRtfToken& token) {
  const bool ignorable = ignorableNext_;
  ignorableNext_ = false;
  if (fallbackToSkip_ > 0) {
    --fallbackToSkip_;
    return;
  }
  TGroupState& s = State();
  const auto& actions = WordActions();
  const auto it = actions.find(token.Word);
  if (it == actions.end()) {
    // An unknown destination marked ignorable is skipped; other unknown words
    // are formatting this model does not keep.
    if (ignorable && s.destination != TDestination::Skip) s.destination = TDestination::Skip;
    return;
  }
  if (s.destination == TDestination::Skip) return;
  if (ignorable && it->second != TWordAction::Destination) {
    s.destination = TDestination::Skip;  // \* belongs before destinations only
    return;
  }
  const int param = token.Param;
  switch (it->second) {
    case TWordAction::Destination:
      BeginDestination(token.Word);
      return;
    case TWordAction::DocProp:
      if (s.destination == TDestination::FontTable) {
        OnFontTableWord(token.Word, token.HasParam, param);
      } else if (s.destination == TDestination::ColorTable) {
        OnColorTableWord(token.Word, param);
      } else if (token.Word == "ansi") {
        documentCodePage_ = codepage::kDefaultAnsi;
      } else if (token.Word == "ansicpg" && token.HasParam) {
        if (decoder_.Supports(param)) documentCodePage_ = param;
      } else if (token.Word == "mac") {
        documentCodePage_ = 10000;
      } else if (token.Word == "pc") {
        documentCodePage_ = 437;
      } else if (token.Word == "pca") {
        documentCodePage_ = 850;
      } else if (token.Word == "deff" && token.HasParam) {
        defaultFont_ = param;
      }
      return;
    case TWordAction::CharProp:
      // \f and \fs are CharProp words, so inside the font table they go to the entry being read
      // instead of the character state.
      if (s.destination == TDestination::FontTable) {
        OnFontTableWord(token.Word, token.HasParam, param);
      } else {
        OnCharacterWord(token.Word, token.HasParam, param);
      }
      return;
    case TWordAction::ParaProp:
      OnParagraphWord(token.Word, token.HasParam, param);
      return;
    case TWordAction::Symbol:
      if (token.Word == "tab" && s.destination == TDestination::Text) FlushPendingCellTab();
      AppendChar(SymbolChar(token.Word));
      return;
    case TWordAction::Unicode:
      if (token.HasParam) OnUnicode(param);
      return;
    case TWordAction::Break:
      // Inside a list marker, \par and \cell are ignored so the marker cannot split the paragraph.
      if (s.destination != TDestination::Text) return;
      if (token.Word == "par") {
        EndParagraph();
      } else if (token.Word == "cell" || token.Word == "nestcell") {
        FlushPendingCellTab();
        pendingCellTab_ = true;
      } else if (token.Word == "row" || token.Word == "nestrow") {
        pendingCellTab_ = false;
        EndParagraph();
      } else if (currentHasText_) {
        // A page, section or column break right after \par adds no empty paragraph.
        EndParagraph();  // \page, \sect, \column inside a paragraph break it
      }
      return;
    case TWordAction::Ignore:
      return;
  }
}

void TRtfReader::OnFontTableWord(std::string_view word, bool hasParam, int param) {
  // A new \fN finishes the previous entry first, so entries without ';' still stay apart.
  if (word == "f" && hasParam) {
    FinishFontEntry();
    fontEntry_ = param;
    fontEntryOpen_ = true;
  } else if (word == "fcharset" && hasParam) {
    const int page = codepage::FromCharset(param);
    // An unsupported charset leaves codePage at 0, the document's; of \fcharset and \cpg, the last
    // one given wins.
    if (page > 0 && decoder_.Supports(page)) fontEntryData_.codePage = page;
  } else if (word == "cpg" && hasParam) {
    if (decoder_.Supports(param)) fontEntryData_.codePage = param;
  }
}

void TRtfReader::OnColorTableWord(std::string_view word, int param) {
  // For example, \red300 stores 255 and \blue-4 stores 0.
  const auto component = static_cast<uint8_t>(std::clamp(param, 0, 255));
  if (word == "red") {
    colorEntry_.R = component;
  } else if (word == "green") {
    colorEntry_.G = component;
  } else if (word == "blue") {
    colorEntry_.B = component;
  } else {
    // Other DocProp words met in the colour table do not mark an entry as given.
    return;
  }
  colorEntryGiven_ = true;
}

void TRtfReader::OnCharacterWord(std::string_view word, bool hasParam, int param) {
  TGroupState& s = State();
  // A word without a parameter or with a nonzero one turns on: \b on, \b0 off.
  const bool on = !hasParam || param != 0;
  if (word == "plain") {
    s.font = defaultFont_;
    s.sizeHalfPoints = kDefaultFontHalfPoints;
    s.sizeGiven = false;
    s.bold = s.italic = s.underline = s.strikeOut = s.isProtected = s.hidden = false;
    s.color = s.highlight = 0;
    s.assocFont = s.assocSize = -1;
    s.doubleByte = false;
  } else if (word == "b") {
    s.bold = on;
  } else if (word == "i") {
    s.italic = on;
  } else if (word == "ulnone") {
    s.underline = false;
  } else if (word.starts_with("ul")) {
    s.underline = on;
  } else if (word == "strike" || word == "striked") {
    s.strikeOut = on;
  } else if (word == "protect") {
    s.isProtected = on;
  } else if (word == "v") {
    s.hidden = on;
  } else if (word == "f" && hasParam) {
    s.font = param;
  } else if (word == "fs" && hasParam) {
    s.sizeHalfPoints = std::clamp(param, kMinFontHalfPoints, kMaxFontHalfPoints);
    s.sizeGiven = true;
  } else if (word == "cf" && hasParam) {
    s.color = std::max(param, 0);
  } else if ((word == "highlight" || word == "cb" || word == "chcbpat") && hasParam) {
    s.highlight = std::max(param, 0);
  } else if (word == "af" && hasParam) {
    s.assocFont = param;
  } else if (word == "afs" && hasParam) {
    s.assocSize = std::clamp(param, kMinFontHalfPoints, kMaxFontHalfPoints);
  } else if (word == "dbch") {
    s.doubleByte = true;
  } else if (word == "loch" || word == "hich") {
    s.doubleByte = false;
  } else if (word == "uc" && hasParam) {
    s.unicodeSkip = std::max(param, 0);
  }
}

void TRtfReader::OnParagraphWord(std::string_view word, bool hasParam, int param) {
  TGroupState& s = State();
  // Clamped up front; words without a parameter do not use it.
  const int indent = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
  if (word == "pnlvlblt" || word == "pnlvlbody" || word == "pnlvlcont") {
    if (s.destination != TDestination::Numbering) return;
    // The numbering definition belongs to the paragraph around its group.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (it->destination == TDestination::Text) {
        // The format is set in the enclosing Text group's state, so it stays after the \pn group
        // closes and reaches EndParagraph through State().para.
        it->para.Numbering = word == "pnlvlblt" ? nsBullet : nsNone;
        break;
      }
    }
    return;
  }
  if (word == "pard") {
    // \pard also resets Numbering.
    s.para = TParaFormat{};
  } else if (word == "ql") {
    s.para.Alignment = paLeft;
  } else if (word == "qc") {
    s.para.Alignment = paCenter;
  } else if (word == "qr") {
    s.para.Alignment = paRight;
  } else if (word == "qj" || word == "qd") {
    s.para.Alignment = paJustify;
  } else if ((word == "li" || word == "lin") && hasParam) {
    s.para.LeftIndent = indent;
  } else if ((word == "ri" || word == "rin") && hasParam) {
    s.para.RightIndent = indent;
  } else if (word == "fi" && hasParam) {
    s.para.FirstIndent = indent;
  }
}

void TRtfReader::OnUnicode(int param) {
  const TGroupState& s = State();
  char32_t c;
  if (param >= 0) {
    c = static_cast<char32_t>(param);
  } else if (param >= -32768) {
    c = static_cast<char32_t>(param + 65536);  // 16-bit values above 32767 come negative
  } else {
    c = utf8::kReplacementChar;
  }
  if (c > 0x10FFFF) c = utf8::kReplacementChar;
  if (c >= 0xDC00 && c <= 0xDFFF && pendingHighSurrogate_) {
    c = 0x10000 + ((pendingHighSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
    pendingHighSurrogate_ = 0;
    AppendChar(c);
  } else if (c >= 0xD800 && c <= 0xDBFF) {
    if (pendingHighSurrogate_) {
      pendingHighSurrogate_ = 0;
      AppendChar(utf8::kReplacementChar);
    }
    // A first half is kept only where characters are accepted, so one in a skipped group cannot
    // join text later.
    pendingHighSurrogate_ = AcceptsChars() ? c : 0;
  } else if (c >= 0xDC00 && c <= 0xDFFF) {
    // A second half with no first half before it becomes U+FFFD.
    AppendChar(utf8::kReplacementChar);
  } else if (c == 0) {
    // \u0 carries no character.
  } else {
    AppendChar(c);
  }
  fallbackToSkip_ = static_cast<size_t>(s.unicodeSkip);
}

// The fallback check comes after clearing the \* flag, so a \* used as a fallback character starts
// nothing.
void TRtfReader::OnControlSymbol(const TRtfToken& token) {
  ignorableNext_ = false;
  if (fallbackToSkip_ > 0) {
    --fallbackToSkip_;
    return;
  }
  switch (token.Symbol) {
    case '*':
      ignorableNext_ = true;
      return;
    case '\\':
    case '{':
    case '}':
      // Escaped braces and backslashes go through OnByte, so they join the pending bytes and
      // follow the destination's rules like other text.
      OnByte(static_cast<unsigned char>(token.Symbol));
      return;
    case '~':
      AppendChar(0x00A0);
      return;
    case '_':
      AppendChar(0x2011);
      return;
    case '\r':
    case '\n':
      // A backslash before a line end in a Text group acts as \par.
      if (State().destination == TDestination::Text) EndParagraph();
      return;
    default:
      return;  // \- (optional hyphen), \: and \| carry nothing the model keeps
  }
}

}  // namespace

// Only the "{\rtf" prefix after leading white space is checked; the version number is not.
bool IsRtf(std::string_view data) {
  size_t start = 0;
  while (start < data.size() &&
         (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n')) {
    ++start;
  }
  return data.substr(start).starts_with("{\\rtf");
}

// A new reader for each call, since Read moves the result out.
std::vector<TRichParagraph> ReadRtf(std::string_view rtf, const TRtfReadOptions& options) {
  return TRtfReader(rtf, options).Read();
}

// doc changes only after ReadRtf returns, so an ERichTextError leaves it unchanged; Assign then
// brings the paragraphs into normal form.
void LoadRtf(TRichDocument& doc, std::string_view rtf, const TRtfReadOptions& options) {
  doc.Assign(ReadRtf(rtf, options));
}

}  // namespace ui
