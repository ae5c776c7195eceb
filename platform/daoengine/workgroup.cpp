// Workgroup file storage and password hashing.
#include "daoengine/workgroup.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <charconv>
#include <memory>
#include <string_view>

#include "daoengine/dao_errors.h"
#include "rtl/automation.h"

namespace daoengine::workgroup {

namespace {

// Marks a file as a workgroup file (SQLite's application_id).
constexpr int kApplicationId = 0x4B575247;  // "KWRG"

// sodium_init returns 0 or 1 when the library is ready and -1 only on failure, so it is harmless
// to call it before every use.
void InitSodium() {
  if (sodium_init() < 0) throw WorkgroupError("The password hashing library could not start.");
}

// Owns one connection for a single call. Its destructor closes the handle on every exit path,
// including a handle left by a failed open.
struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close_v2(db);
  }
};

std::string HashPassword(const std::string& password) {
  InitSodium();
  char out[crypto_pwhash_STRBYTES];
  // Writes a NUL-terminated encoded hash into out, carrying the algorithm, cost parameters and
  // salt. The return copies it into a string.
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw WorkgroupError("Not enough memory to hash the password.");
  return out;
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // SQLite's message is copied before sqlite3_free releases it.
    std::string m = err ? err : "unknown error";
    sqlite3_free(err);
    throw WorkgroupError("Workgroup file error: " + m);
  }
}

// Opens an existing workgroup file for reading or writing.
void OpenExisting(const std::string& path, bool write, Db& h) {
  struct stat st {};
  // Checked first so a missing file gets its own message rather than the general open failure.
  if (::stat(path.c_str(), &st) != 0) throw WorkgroupError("Workgroup file '" + path + "' does not exist.");
  int flags = write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path.c_str(), &h.db, flags, nullptr) != SQLITE_OK)
    throw WorkgroupError("Cannot open workgroup file '" + path + "'.");
  sqlite3_busy_timeout(h.db, 2000);
  sqlite3_stmt* st2 = nullptr;
  int id = 0;
  if (sqlite3_prepare_v2(h.db, "PRAGMA application_id", -1, &st2, nullptr) == SQLITE_OK && sqlite3_step(st2) == SQLITE_ROW)
    id = sqlite3_column_int(st2, 0);
  sqlite3_finalize(st2);
  if (id != kApplicationId) throw WorkgroupError("'" + path + "' is not a workgroup file.");
}

// Runs one statement with text parameters; returns the rows changed.
int Run(sqlite3* db, const char* sql, std::initializer_list<const std::string*> params) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
    throw WorkgroupError(std::string("Workgroup file error: ") + sqlite3_errmsg(db));
  int i = 1;
  // Texts bind in order to slots 1, 2 and so on. SQLITE_TRANSIENT makes SQLite copy each one.
  for (const std::string* p : params) sqlite3_bind_text(st, i++, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  // Every constraint failure is reported as a duplicate user, as when Admin is added beside admin
  // under the NOCASE primary key.
  if (rc == SQLITE_CONSTRAINT) throw WorkgroupError("That user already exists.");
  if (rc != SQLITE_DONE) throw WorkgroupError(std::string("Workgroup file error: ") + sqlite3_errmsg(db));
  // The rows the last statement changed. RemoveUser and SetPassword treat 0 as an unknown user.
  return sqlite3_changes(db);
}

// Reads the decimal number after key ("m=", "t=") in an encoded hash; false when absent.
bool HashParameter(std::string_view hash, std::string_view key, unsigned long long& out) {
  size_t at = hash.find(key);
  if (at == std::string_view::npos) return false;
  auto first = hash.data() + at + key.size();
  // For $argon2id$v=19$m=65536,t=2,p=1$..., the key $m= gives 65536 and ,t= gives 2. Missing
  // digits, or a value too large for out, give false.
  auto r = std::from_chars(first, hash.data() + hash.size(), out);
  return r.ec == std::errc() && r.ptr != first;
}

// A stored hash is checked only when it is an Argon2 hash whose cost stays within the
// strongest parameters the hashing library recommends: a damaged or hostile file must
// not make a login allocate gigabytes or run for hours.
bool UsableHash(std::string_view hash) {
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  if (hash.rfind("$argon2id$", 0) != 0 && hash.rfind("$argon2i$", 0) != 0) return false;
  unsigned long long memoryKiB = 0, passes = 0;
  if (!HashParameter(hash, "$m=", memoryKiB) || !HashParameter(hash, ",t=", passes)) return false;
  // m is stored in KiB while the library's memory limit is in bytes, hence the division.
  return memoryKiB <= crypto_pwhash_MEMLIMIT_SENSITIVE / 1024 && passes <= crypto_pwhash_OPSLIMIT_SENSITIVE;
}

void CheckUserName(const std::string& user) {
  // Lengths count bytes, so a name with non-ASCII letters allows fewer than 20 characters.
  if (user.empty() || user.size() > 20) throw WorkgroupError("A user name has 1 to 20 characters.");
  for (unsigned char c : user)
    if (c < 0x20 || c == 0x7F) throw WorkgroupError("A user name cannot contain control characters.");
}

}  // namespace

void CreateWorkgroupFile(const std::string& path, const std::string& adminPassword) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) throw WorkgroupError("'" + path + "' already exists.");
  // Hashing comes before the file is created, so a hashing failure leaves nothing on disk.
  std::string hash = HashPassword(adminPassword);
  Db h;
  if (sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    throw WorkgroupError("Cannot create workgroup file '" + path + "'.");
  Exec(h.db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  // NOCASE makes names unique, and looked up, without regard to ASCII letter case.
  Exec(h.db, "CREATE TABLE users (name TEXT PRIMARY KEY COLLATE NOCASE, password_hash TEXT NOT NULL)");
  std::string admin = "admin";
  Run(h.db, "INSERT INTO users (name, password_hash) VALUES (?, ?)", {&admin, &hash});
}

void AddUser(const std::string& path, const std::string& user, const std::string& password) {
  CheckUserName(user);
  Db h;
  OpenExisting(path, true, h);
  // Hashed only after the file is opened and checked, so a bad path fails without paying for the
  // hash.
  std::string hash = HashPassword(password);
  Run(h.db, "INSERT INTO users (name, password_hash) VALUES (?, ?)", {&user, &hash});
}

void RemoveUser(const std::string& path, const std::string& user) {
  Db h;
  OpenExisting(path, true, h);
  // The comparison uses the column's NOCASE collation, so ADMIN removes admin.
  if (Run(h.db, "DELETE FROM users WHERE name = ?", {&user}) == 0) throw WorkgroupError("No user '" + user + "'.");
}

void SetPassword(const std::string& path, const std::string& user, const std::string& password) {
  Db h;
  OpenExisting(path, true, h);
  std::string hash = HashPassword(password);
  if (Run(h.db, "UPDATE users SET password_hash = ? WHERE name = ?", {&hash, &user}) == 0)
    throw WorkgroupError("No user '" + user + "'.");
}

std::vector<std::string> ListUsers(const std::string& path) {
  Db h;
  OpenExisting(path, false, h);
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  // Sorted by NOCASE. A failed prepare leaves st null and the list empty.
  sqlite3_prepare_v2(h.db, "SELECT name FROM users ORDER BY name", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    if (auto name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) out.emplace_back(name);
  }
  sqlite3_finalize(st);
  return out;
}

void CheckLogin(const std::string& path, const std::string& user, const std::string& password) {
  if (path.empty()) {
    if (rtl::SameText(user, "admin") && password.empty()) return;
    RaiseDaoError(kBadLogin);
  }
  std::string hash;
  bool found = false;
  // Every WorkgroupError here, from opening the file, reading the row or starting the library,
  // becomes the missing-workgroup error, so a bad file never looks like a wrong password.
  try {
    Db h;
    OpenExisting(path, false, h);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.db, "SELECT password_hash FROM users WHERE name = ?", -1, &st, nullptr) != SQLITE_OK)
      throw WorkgroupError("unreadable");
    sqlite3_bind_text(st, 1, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      // A damaged row (a Null or unusable hash) refuses the login like a wrong password.
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (text && UsableHash(text)) {
        hash = text;
        found = true;
      }
    }
    sqlite3_finalize(st);
    // SQLITE_DONE means no such user and goes to the not-found path. Any other code is a read
    // failure.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw WorkgroupError("unreadable");
    // Started inside the try so a library failure is reported with the file errors, and so
    // verification below runs on a ready library.
    InitSodium();
  } catch (const WorkgroupError&) {
    RaiseDaoError(kWorkgroupMissing);
  }
  if (!found) {
    // An unknown name (or an account without a usable hash) costs the same hashing as a wrong password, so timing tells nothing.
    static const std::string unknownUserHash = HashPassword("unknown user");
    volatile int ignored = crypto_pwhash_str_verify(unknownUserHash.c_str(), password.data(), password.size());
    (void)ignored;
    RaiseDaoError(kBadLogin);
  }
  // Verification hashes the password again with the salt and costs stored in hash, and returns 0
  // only on a match.
  if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) RaiseDaoError(kBadLogin);
}

}  // namespace daoengine::workgroup
