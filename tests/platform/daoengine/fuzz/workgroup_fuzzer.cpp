// libFuzzer target for the workgroup login: a workgroup file made from the input
// (account rows of any type, or the input's bytes as a damaged file) and a login
// against it. A login either raises DAO 3028 (the file cannot be used) or 3029 (wrong
// name or password), or succeeds only when the password verifies against that user's
// stored hash.
//
// Input: a flags byte, then lines separated by '\n': a line whose first byte picks the
// account row the login names, the password, and pairs of lines (name, password hash)
// for the account rows. A value line starting with byte 1 is Null, 2 an integer, 3 a
// blob; any other line is text. Flags: bit 0, the rest of the input is the whole file
// and the login names "admin"; bit 1, the login names the row in upper case; bit 2,
// the file has no account table.
//
// A name that no row holds costs a full password hash by design (so that timing tells
// nothing), seconds under the sanitizers: the login always names a row whose name is
// text, and an input without one is not tried. The unit tests cover unknown names.
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daoengine/dao_errors.h"
#include "daoengine/workgroup.h"
#include "rtl/exceptions.h"

namespace {

struct Value {
  enum Kind { kText, kNull, kInteger, kBlob } kind = kText;
  std::string bytes;
};

Value ValueOf(std::string_view line) {
  Value v;
  if (!line.empty() && line[0] >= 1 && line[0] <= 3) {
    v.kind = static_cast<Value::Kind>(line[0]);
    line.remove_prefix(1);
  }
  v.bytes.assign(line);
  return v;
}

void Bind(sqlite3_stmt* st, int index, const Value& v) {
  switch (v.kind) {
    case Value::kNull: sqlite3_bind_null(st, index); break;
    case Value::kInteger: sqlite3_bind_int64(st, index, std::atoll(v.bytes.c_str())); break;
    case Value::kBlob: sqlite3_bind_blob(st, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT); break;
    case Value::kText: sqlite3_bind_text(st, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT); break;
  }
}

const std::string& WorkgroupPath() {
  static const std::string path = [] {
    // In memory where there is a memory file system: a file is written for every input.
    char shm[] = "/dev/shm/workgroup-fuzz-XXXXXX", tmp[] = "/tmp/workgroup-fuzz-XXXXXX";
    char* dir = mkdtemp(shm);
    if (!dir) dir = mkdtemp(tmp);
    if (!dir) std::abort();
    return std::string(dir) + "/system.kwg";
  }();
  return path;
}

// Writes a workgroup file holding rows; the account table is left out when asked.
void WriteWorkgroup(const std::vector<std::pair<Value, Value>>& rows, bool noTable) {
  sqlite3* db = nullptr;
  if (sqlite3_open(WorkgroupPath().c_str(), &db) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA application_id = 1264013895;",
               nullptr, nullptr, nullptr);
  if (!noTable) {
    // Without the constraints a damaged or hand-edited file may have lost.
    sqlite3_exec(db, "CREATE TABLE users (name COLLATE NOCASE, password_hash)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO users VALUES (?, ?)", -1, &st, nullptr);
    for (const auto& [name, hash] : rows) {
      Bind(st, 1, name);
      Bind(st, 2, hash);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::remove(WorkgroupPath().c_str());

  std::string user, password;
  std::optional<Value> storedHash;  // the hash of the row the login names, when known
  if (flags & 1) {
    if (FILE* f = std::fopen(WorkgroupPath().c_str(), "wb")) {
      std::fwrite(rest.data(), 1, rest.size(), f);
      std::fclose(f);
    }
    user = "admin";
  } else {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
      size_t end = rest.find('\n', start);
      lines.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (lines.size() > 1) password.assign(lines[1]);
    std::vector<std::pair<Value, Value>> rows;
    std::vector<size_t> named;  // rows whose name is text
    for (size_t i = 2; i + 1 < lines.size(); i += 2) {
      rows.emplace_back(ValueOf(lines[i]), ValueOf(lines[i + 1]));
      if (rows.back().first.kind == Value::kText) named.push_back(rows.size() - 1);
    }
    if (!(flags & 4)) {
      if (named.empty()) return 0;
      const auto& row = rows[named[static_cast<uint8_t>(lines[0].empty() ? 0 : lines[0][0]) % named.size()]];
      user = row.first.bytes;
      if (flags & 2)
        for (char& c : user) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Only a lone row of that name says for sure which hash the login checks.
      auto sameName = [](std::string_view a, std::string_view b) {  // as the NOCASE collation compares
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
          if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
      };
      size_t same = 0;
      for (size_t i : named) same += sameName(rows[i].first.bytes, user);
      if (same == 1) storedHash = row.second;
    }
    WriteWorkgroup(rows, (flags & 4) != 0);
  }

  try {
    daoengine::workgroup::CheckLogin(WorkgroupPath(), user, password);
  } catch (const rtl::EOleException& e) {
    if (e.ErrorCode() != daoengine::kWorkgroupMissing && e.ErrorCode() != daoengine::kBadLogin) std::abort();
    return 0;
  }
  // Accepted: the stored hash must be a text hash that this password verifies.
  if (storedHash) {
    if (storedHash->kind != Value::kText) std::abort();
    if (crypto_pwhash_str_verify(storedHash->bytes.c_str(), password.data(), password.size()) != 0) std::abort();
  }
  return 0;
}
