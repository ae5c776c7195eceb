// Tokenizing SQL text just far enough to see its top-level shape.
#include "daoengine/sql_text.h"

#include <cctype>
#include <vector>

namespace daoengine {

namespace {

// A token also records where it sits in the source text and how deeply it is nested in
// parentheses.
struct Token {
  enum Kind { kWord, kQuotedName, kString, kNumber, kPunct } kind;
  std::string text;  // words upper-cased; quoted names unquoted
  size_t begin = 0;
  size_t end = 0;
  // An opening parenthesis is recorded before the depth rises and a closing one after it falls, so
  // both parentheses of a pair carry the outer depth.
  int depth = 0;  // parenthesis depth at the token
};

// Bytes of 0x80 and above count as word characters, so a multibyte UTF-8 name stays a single word.
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  int depth = 0;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      // An unterminated block comment swallows the rest of the text.
      size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      // Single quotes make a string; double quotes, backticks and brackets make a quoted name. A
      // doubled closing quote stands for one ('it''s' gives it's), but not inside brackets. An
      // unterminated quote runs to the end of the text.
      char close = c == '[' ? ']' : static_cast<char>(c);
      size_t b = i++;
      std::string text;
      while (i < s.size()) {
        if (s[i] == close) {
          if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
            text += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.push_back({c == '\'' ? Token::kString : Token::kQuotedName, text, b, i, depth});
    } else if (IsWordChar(c)) {
      size_t b = i;
      while (i < s.size() && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
      std::string w(s.substr(b, i - b));
      for (auto& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // A word whose first character is a digit becomes a number, so 12.5 tokenizes as 12, then
      // the punctuation dot, then 5.
      out.push_back({std::isdigit(c) ? Token::kNumber : Token::kWord, w, b, i, depth});
    } else {
      if (c == ')') --depth;
      out.push_back({Token::kPunct, std::string(1, static_cast<char>(c)), i, i + 1, depth});
      if (c == '(') ++depth;
      ++i;
    }
  }
  return out;
}

bool IsWord(const Token& t, const char* w) { return t.kind == Token::kWord && t.text == w; }

}  // namespace

// Unless the text is one plain SELECT over a single table, the shape is returned with singleTable
// left false, although listStart is already set once SELECT is seen. For example, SELECT a FROM
// [Order Lines] WHERE x = 1 gives fromTable "Order Lines".
SelectShape AnalyzeSelect(std::string_view sql) {
  SelectShape shape;
  auto toks = Tokenize(sql);
  if (toks.empty() || !IsWord(toks[0], "SELECT")) return shape;
  shape.listStart = toks[0].end;
  if (toks.size() > 1 && (IsWord(toks[1], "DISTINCT") || IsWord(toks[1], "ALL"))) return shape;
  size_t from = 0;
  for (size_t k = 1; k < toks.size(); ++k) {
    const Token& t = toks[k];
    // Only top-level tokens count, so a GROUP BY or FROM inside a subquery neither refuses the
    // statement nor becomes its table.
    if (t.depth != 0) continue;
    if (t.kind == Token::kWord) {
      static const char* kRefused[] = {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "JOIN", "WINDOW", "VALUES"};
      for (const char* r : kRefused)
        if (t.text == r) return shape;
      if (t.text == "FROM" && from == 0) from = k;
    }
    // A semicolon is allowed only as the very last token.
    if (t.kind == Token::kPunct && t.text == ";" && k + 1 != toks.size()) return shape;  // two statements
  }
  // The check fails when there is no FROM, or when FROM is the last token.
  if (from == 0 || from + 1 >= toks.size()) return shape;
  const Token& table = toks[from + 1];
  if (table.kind != Token::kWord && table.kind != Token::kQuotedName) return shape;
  size_t k = from + 2;
  // schema.table
  if (k + 1 < toks.size() && toks[k].kind == Token::kPunct && toks[k].text == ".") return shape;
  // Anything but an alias before WHERE/ORDER/LIMIT means more than one table.
  for (; k < toks.size(); ++k) {
    const Token& t = toks[k];
    if (t.depth != 0) continue;
    if (t.kind == Token::kPunct && t.text == ",") return shape;
    if (IsWord(t, "WHERE") || IsWord(t, "ORDER") || IsWord(t, "LIMIT")) break;
  }
  // A bare word takes its original spelling from the source text, since the token's own text is
  // upper-cased; a quoted name takes its unquoted text.
  shape.fromTable = table.kind == Token::kWord ? std::string(sql.substr(table.begin, table.end - table.begin)) : table.text;
  shape.singleTable = true;
  return shape;
}

// Takes the text from the first top-level AS that is followed by SELECT, WITH or VALUES, so CREATE
// VIEW v AS SELECT 1; gives "SELECT 1". Without such an AS the whole text comes back unchanged.
std::string ViewSelectText(std::string_view createView) {
  auto toks = Tokenize(createView);
  for (size_t k = 0; k + 1 < toks.size(); ++k) {
    if (IsWord(toks[k], "AS") && toks[k].depth == 0 &&
        (IsWord(toks[k + 1], "SELECT") || IsWord(toks[k + 1], "WITH") || IsWord(toks[k + 1], "VALUES")))
      return TrimStatement(createView.substr(toks[k + 1].begin));
  }
  return std::string(createView);
}

bool LooksLikeSql(std::string_view text) {
  auto toks = Tokenize(text);
  if (toks.empty()) return false;
  return IsWord(toks[0], "SELECT") || IsWord(toks[0], "WITH") || IsWord(toks[0], "VALUES") ||
         IsWord(toks[0], "PARAMETERS") || IsWord(toks[0], "TRANSFORM");
}

// Trailing whitespace and semicolons are dropped, but only leading whitespace: "  SELECT 1 ;; "
// gives "SELECT 1".
std::string TrimStatement(std::string_view sql) {
  size_t e = sql.size();
  while (e > 0 && (std::isspace(static_cast<unsigned char>(sql[e - 1])) || sql[e - 1] == ';')) --e;
  size_t b = 0;
  while (b < e && std::isspace(static_cast<unsigned char>(sql[b]))) ++b;
  return std::string(sql.substr(b, e - b));
}

// Removes one matching pair of brackets, double quotes or backticks around the trimmed name;
// doubled quotes inside are left as they are.
std::string UnquoteName(std::string_view name) {
  std::string n = TrimStatement(name);
  if (n.size() >= 2 && ((n.front() == '[' && n.back() == ']') || (n.front() == '"' && n.back() == '"') ||
                        (n.front() == '`' && n.back() == '`')))
    return n.substr(1, n.size() - 2);
  return n;
}

}  // namespace daoengine
