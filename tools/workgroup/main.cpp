// korvane-workgroup: creates a workgroup file and adds, removes and re-passwords
// its users. Passwords are read from the terminal without echo (or one line from
// standard input when it is not a terminal), never from the command line, and are
// kept in the file only as Argon2id hashes.
#include <iostream>
#include <string>

#include "daoengine/workgroup.h"
#include "../common/password_input.h"

namespace {

using toolsupport::Wipe;

// On a terminal the password is asked for twice.
std::string ReadPassword(const std::string& prompt) { return toolsupport::ReadPassword(prompt, true); }

void Usage() {
  std::cerr << "usage: korvane-workgroup create FILE\n"
               "       korvane-workgroup add FILE USER\n"
               "       korvane-workgroup remove FILE USER\n"
               "       korvane-workgroup passwd FILE USER\n"
               "       korvane-workgroup list FILE\n"
               "Passwords are asked for on the terminal, or read as one line from standard input.\n";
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
