// Connect text with its password items taken out: the engine's messages and stored
// connect text, and a data control's streamed Connect, never carry a password.
#pragma once

#include <string>

namespace rtl {

// The connect text with every PWD=/password= item removed, braced and quoted values
// included, in ODBC ("KEY=value;") and libpq ("key=value key=value") form alike.
std::string ConnectWithoutPassword(const std::string& connect);

}  // namespace rtl
