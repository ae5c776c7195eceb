// Connect text with its password items taken out, for showing, storing and messages.
#include "rtl/connect_password.h"

#include <algorithm>
#include <cctype>

#include "rtl/automation.h"
#include "rtl/classes.h"

namespace rtl {

namespace {

bool IsPasswordKey(const std::string& key) {
  const std::string k = Trim(key);
  return SameText(k, "pwd") || SameText(k, "password");
}

// True when the blanks at pos are followed by "key=" (the next pair in libpq's form).
bool StartsNextKey(const std::string& s, size_t pos) {
  if (!std::isspace(static_cast<unsigned char>(s[pos]))) return false;
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  const size_t word = pos;
  while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) ++pos;
  if (pos == word) return false;
  while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  return pos < s.size() && s[pos] == '=';
}

}  // namespace

bool IsServerConnect(const std::string& connect) {
  return connect.size() >= 5 && SameText(std::string_view(connect).substr(0, 5), "ODBC;");
}

std::string ConnectWithoutPassword(const std::string& connect) {
  // Drops every "PWD=..." / "password=..." item, braced values included, in either form.
  std::string out;
  size_t i = 0;
  while (i < connect.size()) {
    size_t eq = connect.find('=', i);
    if (eq == std::string::npos) {
      out += connect.substr(i);
      break;
    }
    // The key is the word just before '='.
    size_t k = eq;
    while (k > i && std::isspace(static_cast<unsigned char>(connect[k - 1]))) --k;
    size_t ks = k;
    while (ks > i && (std::isalnum(static_cast<unsigned char>(connect[ks - 1])) || connect[ks - 1] == '_')) --ks;
    std::string key = connect.substr(ks, k - ks);
    size_t v = eq + 1;
    while (v < connect.size() && connect[v] == ' ') ++v;
    size_t end;
    if (v < connect.size() && connect[v] == '{') {
      end = connect.find('}', v);
      end = end == std::string::npos ? connect.size() : end + 1;
    } else if (v < connect.size() && connect[v] == '\'') {
      end = v + 1;
      while (end < connect.size() && connect[end] != '\'') end += connect[end] == '\\' ? 2 : 1;
      end = std::min(connect.size(), end + 1);
    } else {
      // A plain value runs to ';' or, in libpq's form, to the blank before the next
      // "key=": a password with blanks in ODBC's form is taken out whole.
      end = v;
      while (end < connect.size() && connect[end] != ';' && !StartsNextKey(connect, end)) ++end;
    }
    if (IsPasswordKey(key)) {
      out += connect.substr(i, ks - i);
      i = end;
      if (i < connect.size() && connect[i] == ';') ++i;
      while (i < connect.size() && connect[i] == ' ') ++i;
      while (!out.empty() && out.back() == ' ') out.pop_back();
      if (!out.empty() && out.back() != ';' && i < connect.size()) out += ' ';
    } else {
      out += connect.substr(i, end - i);
      i = end;
    }
  }
  return out;
}

}  // namespace rtl
