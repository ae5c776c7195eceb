// Parsing of UI scripts into commands, with the checks that can be made before the
// script runs.
#include <algorithm>
#include <cctype>
#include <map>

#include "ui/controls/messages.h"
#include "ui/script/script.h"

namespace ui {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Strips spaces, tabs and carriage returns at both ends, so a script saved with CRLF line ends
// parses like one with LF. An all-blank line becomes the empty string, which ParseScript skips.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Accepts an optional leading minus followed by at least one digit. "12" and "-5" pass; "", "-"
// and "+3" fail.
bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Words separated by blanks; "..." and '...' are one word each (a doubled quote
// inside stands for itself).
std::vector<std::string> SplitWords(const std::string& text, int line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // The quote character that opens a word is the only one that closes it, so the other kind is
    // plain text inside: "it's" stays as typed.
    if (text[i] == '"' || text[i] == '\'') {
      char q = text[i++];
      std::string word;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == q) {
          // A doubled quote stands for one quote and does not close the word: 'it''s' yields it's.
          if (i + 1 < text.size() && text[i + 1] == q) {
            word += q;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        word += text[i++];
      }
      // The end of the text was reached with the quote still open.
      if (!closed) throw EScriptError("unterminated string", line);
      // An empty quoted word is still pushed, so type C "" has two arguments and passes its count
      // check.
      words.push_back(word);
      continue;
    }
    // An unquoted word runs to the next blank, and any quotes inside it are kept as they are: ab"c
    // stays one word.
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Marked noreturn so callers can use it inside a plain if. The message always starts with "usage:
// ".
[[noreturn]] void Usage(const std::string& usage, int line) { throw EScriptError("usage: " + usage, line); }

}  // namespace

// Lookup order: the named keys (any letter case), then a single letter or digit, then F1 to F12. 0
// means unknown, and ParseScript rejects a key command that gets it.
int VirtualKeyOfName(const std::string& name) {
  static const std::map<std::string, int> names{
      {"up", VK_UP},         {"down", VK_DOWN},        {"left", VK_LEFT},        {"right", VK_RIGHT},
      {"pageup", VK_PRIOR},  {"prior", VK_PRIOR},      {"pagedown", VK_NEXT},    {"next", VK_NEXT},
      {"home", VK_HOME},     {"end", VK_END},          {"space", VK_SPACE},      {"enter", VK_RETURN},
      {"return", VK_RETURN}, {"escape", VK_ESCAPE},    {"esc", VK_ESCAPE},       {"tab", VK_TAB},
      {"backspace", VK_BACK}, {"back", VK_BACK},       {"insert", VK_INSERT},    {"delete", VK_DELETE},
      {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},     {"control", VK_CONTROL},  {"alt", VK_MENU},
  };
  std::string n = Lower(name);
  if (auto it = names.find(n); it != names.end()) return it->second;
  // A letter or digit maps to its upper-case character code, so "a" and "A" both give 'A'.
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return std::toupper(static_cast<unsigned char>(n[0]));
  // "f4" gives VK_F1 + 3. "f0", "f13" and "f-1" pass IsInteger but fail the range and fall through
  // to 0. A lone "f" was already taken as the letter above.
  if (n.size() >= 2 && n[0] == 'f' && IsInteger(n.substr(1))) {
    int k = std::stoi(n.substr(1));
    if (k >= 1 && k <= 12) return VK_F1 + k - 1;
  }
  return 0;
}

// lineNo counts every line, blank and comment lines included, so errors name the line as it stands
// in the file.
std::vector<TScriptCommand> ParseScript(const std::string& text) {
  std::vector<TScriptCommand> commands;
  int lineNo = 0;
  size_t pos = 0;
  // Running pos up to size() + 1 also reads a last line that has no newline. A trailing newline
  // yields one extra empty line, which is skipped.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = Trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Only a # that is the first non-blank character makes a comment line.
    if (line.empty() || line[0] == '#') continue;
    TScriptCommand c;
    c.line = lineNo;
    // The verb is the first word, ending at a blank or tab. rest holds everything after it,
    // trimmed.
    size_t sp = line.find_first_of(" \t");
    c.verb = Lower(line.substr(0, sp));
    std::string rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp));
    // set and expect keep the value as raw text, not split into words, so form-file values with
    // quotes, '+' or blanks survive. The split is at the first '=', so the value itself may
    // contain '='.
    if (c.verb == "set" || c.verb == "expect") {
      size_t eq = rest.find('=');
      if (eq == std::string::npos) Usage(c.verb + " C.Prop = VALUE", lineNo);
      c.target = Trim(rest.substr(0, eq));
      c.rest = Trim(rest.substr(eq + 1));
      // The target must be a single word: "Edit1.Text" passes, "Edit1 .Text" fails.
      if (c.target.empty() || c.rest.empty() || c.target.find(' ') != std::string::npos)
        Usage(c.verb + " C.Prop = VALUE", lineNo);
      commands.push_back(c);
      continue;
    }
    c.args = SplitWords(rest, lineNo);
    const auto& a = c.args;
    // mods checks each argument from index from onward against the allowed words, ignoring letter
    // case. Order and repeats are not checked, so "right right" passes.
    auto mods = [&](size_t from, std::initializer_list<const char*> allowed, const std::string& usage) {
      for (size_t i = from; i < a.size(); ++i) {
        std::string m = Lower(a[i]);
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* x) { return m == x; })) Usage(usage, lineNo);
      }
    };
    if (c.verb == "click") {
      const std::string usage = "click C [X Y] [right|double]";
      if (a.empty()) Usage(usage, lineNo);
      size_t next = 1;
      // Coordinates come as a pair or not at all. "click B 3 4 right" sets next to 3; "click B 3
      // right" is a usage error because a[1] is a number without a second one.
      if (a.size() >= 3 && IsInteger(a[1]) && IsInteger(a[2])) next = 3;
      else if (a.size() >= 2 && IsInteger(a[1])) Usage(usage, lineNo);
      // At most one modifier may follow the component or the coordinates.
      if (a.size() > next + 1) Usage(usage, lineNo);
      mods(next, {"right", "double"}, usage);
    } else if (c.verb == "mouse") {
      const std::string usage = "mouse down|move|up C X Y [left|right] [shift|ctrl|alt]";
      // a[0] is the action, a[1] the component, and a[2] and a[3] the point. The point is checked
      // before the action word.
      if (a.size() < 4 || !IsInteger(a[2]) || !IsInteger(a[3])) Usage(usage, lineNo);
      std::string what = Lower(a[0]);
      if (what != "down" && what != "move" && what != "up") Usage(usage, lineNo);
      mods(4, {"left", "right", "shift", "ctrl", "alt"}, usage);
    } else if (c.verb == "key") {
      const std::string usage = "key C NAME [shift] [ctrl] [alt]";
      if (a.size() < 2) Usage(usage, lineNo);
      // The key name is checked here, so an unknown name fails before the script starts running.
      if (VirtualKeyOfName(a[1]) == 0) throw EScriptError("unknown key name '" + a[1] + "'", lineNo);
      mods(2, {"shift", "ctrl", "alt"}, usage);
    } else if (c.verb == "type") {
      if (a.size() != 2) Usage("type C \"text\"", lineNo);
    } else if (c.verb == "focus") {
      if (a.size() != 1) Usage("focus C", lineNo);
    } else if (c.verb == "wait") {
      // IsInteger has already proved a[0] non-empty, so reading a[0][0] is in range; this part
      // rejects negative waits.
      if (a.size() != 1 || !IsInteger(a[0]) || a[0][0] == '-') Usage("wait MS", lineNo);
    } else if (c.verb == "answer") {
      static const char* answers[] = {"yes", "no", "ok", "cancel", "abort", "retry", "ignore", "all"};
      if (a.size() != 1 || std::none_of(std::begin(answers), std::end(answers),
                                        [&](const char* x) { return Lower(a[0]) == x; }))
        Usage("answer Yes|No|OK|Cancel|Abort|Retry|Ignore|All", lineNo);
    } else if (c.verb == "print") {
      if (a.size() != 1) Usage("print C.Prop", lineNo);
      // print has no '=', so its target is filled in here. Execute reads target for set, print and
      // expect.
      c.target = a[0];
    } else if (c.verb == "screenshot") {
      if (a.empty() || a.size() > 2) Usage("screenshot FILE [C]", lineNo);
    } else if (c.verb == "quit") {
      if (!a.empty()) Usage("quit", lineNo);
    } else {
      // Any verb not listed fails at parse time, so a script with a misspelled command never
      // starts.
      throw EScriptError("unknown command '" + c.verb + "'", lineNo);
    }
    commands.push_back(c);
  }
  return commands;
}

}  // namespace ui
