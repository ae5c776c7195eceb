// The workgroup file: a SQLite file of user accounts whose passwords are kept only
// as Argon2id hashes (libsodium's crypto_pwhash_str). The engine checks logins
// against it; the korvane-workgroup tool creates it and manages its users.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace daoengine::workgroup {

// Failures of the management functions, with a message for the user.
class WorkgroupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates a new workgroup file holding the user "admin" with the given password;
// refuses to overwrite an existing file.
void CreateWorkgroupFile(const std::string& path, const std::string& adminPassword);
void AddUser(const std::string& path, const std::string& user, const std::string& password);
void RemoveUser(const std::string& path, const std::string& user);
void SetPassword(const std::string& path, const std::string& user, const std::string& password);
std::vector<std::string> ListUsers(const std::string& path);

// Checks a login. Without a workgroup file (empty path) only "admin" with an empty
// password is accepted. Raises DAO 3029 for a wrong name or password and 3028 for a
// workgroup file that cannot be read.
void CheckLogin(const std::string& workgroupPath, const std::string& user, const std::string& password);

}  // namespace daoengine::workgroup
