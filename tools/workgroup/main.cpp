// korvane-workgroup: creates a workgroup file and adds, removes and re-passwords
// its users. Passwords are read from the terminal without echo (or one line from
// standard input when it is not a terminal), never from the command line, and are
// kept in the file only as Argon2id hashes.
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#include "daoengine/workgroup.h"

namespace {

using daoengine::workgroup::WorkgroupError;

void Usage() {
  std::cerr << "usage: korvane-workgroup create FILE\n"
               "       korvane-workgroup add FILE USER\n"
               "       korvane-workgroup remove FILE USER\n"
               "       korvane-workgroup passwd FILE USER\n"
               "       korvane-workgroup list FILE\n"
               "Passwords are asked for on the terminal, or read as one line from standard input.\n";
}

// Overwrites a secret before its memory is given back.
void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

bool ReadLine(std::string& out) {
  out.clear();
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') out += static_cast<char>(c);
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return c != EOF || !out.empty();
}

// Asks for a password; on a terminal twice, with echo off.
std::string ReadPassword(const std::string& prompt) {
  std::string pw;
  if (!isatty(STDIN_FILENO)) {
    if (!ReadLine(pw)) throw WorkgroupError("No password given on standard input.");
    return pw;
  }
  termios old {};
  tcgetattr(STDIN_FILENO, &old);
  termios quiet = old;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  std::string again;
  std::cerr << prompt << ": " << std::flush;
  bool ok = ReadLine(pw);
  std::cerr << "\nRepeat " << prompt << ": " << std::flush;
  ok = ReadLine(again) && ok;
  std::cerr << "\n";
  tcsetattr(STDIN_FILENO, TCSANOW, &old);
  bool same = ok && pw == again;
  Wipe(again);
  if (!same) {
    Wipe(pw);
    throw WorkgroupError("The passwords do not match.");
  }
  return pw;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Usage();
    return 2;
  }
  std::string command = argv[1];
  std::string file = argv[2];
  std::string user = argc > 3 ? argv[3] : "";
  bool needsUser = command == "add" || command == "remove" || command == "passwd";
  if ((needsUser && argc != 4) || (!needsUser && argc != 3)) {
    Usage();
    return 2;
  }
  try {
    namespace wg = daoengine::workgroup;
    if (command == "create") {
      std::string pw = ReadPassword("Password for admin");
      try {
        wg::CreateWorkgroupFile(file, pw);
      } catch (...) {
        Wipe(pw);
        throw;
      }
      Wipe(pw);
      std::cout << "Created " << file << " with user admin.\n";
    } else if (command == "add" || command == "passwd") {
      std::string pw = ReadPassword("Password for " + user);
      try {
        if (command == "add") wg::AddUser(file, user, pw);
        else wg::SetPassword(file, user, pw);
      } catch (...) {
        Wipe(pw);
        throw;
      }
      Wipe(pw);
      std::cout << (command == "add" ? "Added " : "Changed the password of ") << user << ".\n";
    } else if (command == "remove") {
      wg::RemoveUser(file, user);
      std::cout << "Removed " << user << ".\n";
    } else if (command == "list") {
      for (const auto& u : wg::ListUsers(file)) std::cout << u << "\n";
    } else {
      Usage();
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "korvane-workgroup: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
