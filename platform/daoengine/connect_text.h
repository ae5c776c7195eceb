// ODBC-style connect text for a database server: which driver it names and the
// connection keywords it carries, turned into libpq's keywords, and a copy safe to
// show in messages (without any password).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rtl/connect_password.h"

namespace daoengine {

struct ServerConnect {
  bool server = false;  // the text starts with "ODBC;": a server, not the embedded file
  std::string driver;   // DRIVER= as given ("PostgreSQL", "{PostgreSQL Unicode}", ...), may be empty
  std::string dsn;      // DSN= as given: a data source this engine has no registry of
  // libpq keywords and their values, in the order given; "password" only when the text held one.
  std::vector<std::pair<std::string, std::string>> keywords;
  // The connect text without PWD/password, for messages and for keeping.
  std::string shown;
  bool HasKeyword(const std::string& key) const;
  std::string Keyword(const std::string& key) const;
};

// Parses connect text. "ODBC;" followed by KEY=VALUE pairs separated by ";" (values may
// be braced: {a;b}) or by libpq's own "key=value key2=value2" text. ODBC names map to
// libpq's (SERVER→host, DATABASE→dbname, UID→user, PWD→password, PORT→port); libpq
// keywords pass through. Throws std::invalid_argument naming the fault (never the password).
ServerConnect ParseServerConnect(const std::string& connect);

using rtl::IsServerConnect;

// True when the driver named is a PostgreSQL one.
bool IsPostgresDriver(const std::string& driver);

using rtl::ConnectWithoutPassword;

}  // namespace daoengine
