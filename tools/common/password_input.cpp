// ReadPassword: the terminal's echo is switched off while a password is typed.
#include "password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace toolsupport {

namespace {

bool ReadLine(std::string& out) {
  out.clear();
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') out += static_cast<char>(c);
  // A carriage return from CRLF input is removed.
  if (!out.empty() && out.back() == '\r') out.pop_back();
  // This is false only when input ended before any character was read. A last line without a
  // newline still counts, and an empty line gives true with an empty string.
  return c != EOF || !out.empty();
}

// Echo off for its lifetime, restored however the reading ends.
class QuietTerminal {
 public:
  QuietTerminal() {
    // The old settings are saved for the destructor. Only ECHO is cleared, so line editing keeps
    // working.
    tcgetattr(STDIN_FILENO, &old_);
    termios quiet = old_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  ~QuietTerminal() { tcsetattr(STDIN_FILENO, TCSANOW, &old_); }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

 private:
  termios old_ {};
};

}  // namespace

void Wipe(std::string& secret) {
  // The writes go through volatile so the compiler keeps the stores even though the memory is
  // cleared right after.
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

std::string ReadPassword(const std::string& prompt, bool confirm) {
  std::string pw;
  // When input is not a terminal, one line is read with no prompt and no confirmation.
  if (!isatty(STDIN_FILENO)) {
    if (!ReadLine(pw)) throw std::runtime_error("No password given on standard input.");
    return pw;
  }
  // quiet stays alive until the function returns or throws, which covers both reads.
  QuietTerminal quiet;
  std::cerr << prompt << ": " << std::flush;
  bool ok = ReadLine(pw);
  // A newline is written because the user's Enter was not echoed.
  std::cerr << "\n";
  if (!ok) throw std::runtime_error("No password given.");
  if (!confirm) return pw;
  std::string again;
  std::cerr << "Repeat " << prompt << ": " << std::flush;
  ok = ReadLine(again);
  std::cerr << "\n";
  // again is always wiped, and pw is wiped too before the mismatch is reported.
  bool same = ok && pw == again;
  Wipe(again);
  if (!same) {
    Wipe(pw);
    throw std::runtime_error("The passwords do not match.");
  }
  return pw;
}

}  // namespace toolsupport
