// Passwords for the command-line programs: asked for on the terminal without echo, or
// read as one line from standard input when that is not a terminal (a pipe, a file).
// Never from the command line; the caller wipes what it was given once it is used.
#pragma once

#include <string>

namespace toolsupport {

// Asks for a password with the prompt on standard error; with confirm, a terminal is
// asked twice and both must match. Throws std::runtime_error when standard input ends
// before a line or the two differ.
std::string ReadPassword(const std::string& prompt, bool confirm);

// Overwrites a secret before its memory is given back.
void Wipe(std::string& secret);

}  // namespace toolsupport
