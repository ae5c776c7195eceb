// Parsing ODBC-style and libpq connect text for server databases.
#include "daoengine/connect_text.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "rtl/automation.h"
#include "rtl/classes.h"
#include "rtl/connect_password.h"

namespace daoengine {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values;
  // only ASCII letters change.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ODBC's names for what libpq calls otherwise; anything else is taken as libpq's own keyword.
struct NameMap {
  const char* odbc;
  const char* libpq;
};
// Looked up by the lowered key. libpq names that also appear here map to themselves, so
// "Server=db" and "host=db" both become host.
constexpr NameMap kNames[] = {
    {"server", "host"}, {"servername", "host"}, {"host", "host"},       {"database", "dbname"},
    {"dbname", "dbname"}, {"uid", "user"},       {"user", "user"},       {"pwd", "password"},
    {"password", "password"}, {"port", "port"},  {"sslmode", "sslmode"}, {"timeout", "connect_timeout"},
};

// libpq keywords accepted after "ODBC;" (a typo must not pass unnoticed).
constexpr const char* kLibpqKeywords[] = {
    "host", "hostaddr", "port", "dbname", "user", "password", "passfile", "connect_timeout",
    "options", "application_name", "sslmode", "sslrootcert", "sslcert", "sslkey", "target_session_attrs",
    "keepalives", "keepalives_idle", "service", "channel_binding", "gssencmode",
};


// Splits "a=1;b={x;y};c=3" into pairs; braces keep separators inside a value.
std::vector<std::pair<std::string, std::string>> SplitOdbc(const std::string& text) {
  // Example: "b={x;y};c=3" yields (b, "x;y") and (c, "3"). A braced value is kept verbatim and
  // untrimmed, while a plain value is trimmed.
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t eq = text.find('=', i);
    size_t semi = text.find(';', i);
    // A ';' that comes before the next '=' ends a piece with no value. A blank piece is skipped,
    // so "a=1;;b=2" and a trailing ';' pass, but a word such as "a=1;abc;b=2" throws.
    if (semi != std::string::npos && (eq == std::string::npos || semi < eq)) {
      std::string lone = rtl::Trim(text.substr(i, semi - i));
      if (!lone.empty()) throw std::invalid_argument("connect text option without a value: " + lone);
      i = semi + 1;
      continue;
    }
    if (eq == std::string::npos) {
      std::string lone = rtl::Trim(text.substr(i));
      if (!lone.empty()) throw std::invalid_argument("connect text option without a value: " + lone);
      break;
    }
    std::string key = rtl::Trim(text.substr(i, eq - i));
    size_t v = eq + 1;
    while (v < text.size() && text[v] == ' ') ++v;
    std::string value;
    if (v < text.size() && text[v] == '{') {
      // The first '}' closes the value, so a braced value cannot itself hold '}'.
      size_t close = text.find('}', v + 1);
      if (close == std::string::npos) throw std::invalid_argument("unbalanced braces in connect text");
      value = text.substr(v + 1, close - v - 1);
      i = text.find(';', close);
      i = i == std::string::npos ? text.size() : i + 1;
    } else {
      size_t end = text.find(';', v);
      if (end == std::string::npos) end = text.size();
      value = rtl::Trim(text.substr(v, end - v));
      // This can step one past the end when no ';' follows; the loop test then stops.
      i = end + 1;
    }
    out.emplace_back(key, value);
  }
  return out;
}

// libpq's "key=value key='quoted value'" form.
std::vector<std::pair<std::string, std::string>> SplitLibpq(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  auto space = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  // The lambda skips leading whitespace before each pair and again after the value, so any run of
  // spaces separates pairs.
  for (space(); i < text.size(); space()) {
    size_t eq = text.find('=', i);
    if (eq == std::string::npos) throw std::invalid_argument("connect text option without a value");
    std::string key = rtl::Trim(text.substr(i, eq - i));
    i = eq + 1;
    space();
    std::string value;
    if (i < text.size() && text[i] == '\'') {
      ++i;
      bool closed = false;
      for (; i < text.size(); ++i) {
        // Inside quotes a backslash takes the next character literally, so 'it\'s' gives it's. A
        // quote not closed before the end throws.
        if (text[i] == '\\' && i + 1 < text.size()) {
          value += text[++i];
        } else if (text[i] == '\'') {
          closed = true;
          ++i;
          break;
        } else {
          value += text[i];
        }
      }
      if (!closed) throw std::invalid_argument("unterminated quote in connect text");
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) value += text[i++];
    }
    out.emplace_back(key, value);
  }
  return out;
}

}  // namespace

bool ServerConnect::HasKeyword(const std::string& key) const {
  // ParseServerConnect keeps each mapped keyword once, so the first match is the only one.
  return std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) { return k.first == key; });
}

std::string ServerConnect::Keyword(const std::string& key) const {
  for (const auto& [k, v] : keywords)
    if (k == key) return v;
  return {};
}

bool IsPostgresDriver(const std::string& driver) {
  std::string d = Lower(driver);
  return d.find("postgres") != std::string::npos || d.find("psql") != std::string::npos;
}

ServerConnect ParseServerConnect(const std::string& connect) {
  ServerConnect c;
  std::string text = rtl::Trim(connect);
  // Text without a case-insensitive "ODBC;" prefix is not an error: a default ServerConnect comes
  // back with server false and every other field empty.
  if (text.size() < 5 || Lower(text.substr(0, 5)) != "odbc;") return c;
  c.server = true;
  c.shown = rtl::ConnectWithoutPassword(text);
  std::string rest = text.substr(5);
  // libpq's own form has no ';' and separates pairs by spaces.
  bool libpqForm = rest.find(';') == std::string::npos && rest.find('{') == std::string::npos &&
                   SplitLibpq(rest).size() > 1;
  auto pairs = libpqForm ? SplitLibpq(rest) : SplitOdbc(rest);
  for (auto& [key, value] : pairs) {
    std::string k = Lower(rtl::Trim(key));
    // DRIVER and DSN are kept apart from keywords; if one is repeated, the last value wins.
    if (k == "driver" || k == "dsn") {
      (k == "driver" ? c.driver : c.dsn) = value;
      continue;
    }
    std::string mapped;
    // No break is needed, since each ODBC name appears in the table once.
    for (const auto& n : kNames)
      if (k == n.odbc) mapped = n.libpq;
    if (mapped.empty() &&
        std::find_if(std::begin(kLibpqKeywords), std::end(kLibpqKeywords), [&](const char* w) { return k == w; }) !=
            std::end(kLibpqKeywords))
      mapped = k;
    // The message names the key as typed, never its value, so a password cannot appear in it.
    if (mapped.empty()) throw std::invalid_argument("unknown connect text option: " + rtl::Trim(key));
    // A keyword met again, even under another ODBC spelling, keeps its first position but takes
    // the later value. "SERVER=a;host=b" gives a single host=b.
    auto same = std::find_if(c.keywords.begin(), c.keywords.end(), [&](const auto& p) { return p.first == mapped; });
    if (same != c.keywords.end()) same->second = value;
    else c.keywords.emplace_back(mapped, value);
  }
  return c;
}

}  // namespace daoengine
