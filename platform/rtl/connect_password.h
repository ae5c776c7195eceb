// Connect text as the engine and the package both read it: whether it names a database
// server, and the text with its password items taken out (the engine's messages and
// stored connect text, and a data control's streamed Connect, never carry a password).
#pragma once

#include <string>

namespace rtl {

// The connect text with every PWD=/password= item removed, braced and quoted values
// included, in ODBC ("KEY=value;") and libpq ("key=value key=value") form alike.
std::string ConnectWithoutPassword(const std::string& connect);

// True when connect text names a server ("ODBC;..."), not the embedded file.
bool IsServerConnect(const std::string& connect);

}  // namespace rtl
