// Storage on a PostgreSQL server through libpq: connecting from connect text, the
// catalogue read from pg_catalog, rows keyed by the primary key (an integer one itself,
// any other through a key map), writes in server transactions, and the helpers
// criteria use, made per session.
#include "daoengine/pg_backend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "daoengine/dao_errors.h"
#include "daoengine/fetch_rows.h"
#include "daoengine/field_types.h"
#include "rtl/automation.h"

namespace daoengine {

namespace {

using namespace pgtype;

// SQLSTATE classes and codes as storage failures.
struct StateKind {
  const char* state;  // a full code, or a two-character class
  StorageError::Kind kind;
};
constexpr StateKind kStates[] = {
    {"23505", StorageError::kDuplicate},   {"23503", StorageError::kForeignKey}, {"23502", StorageError::kNotNull},
    {"23514", StorageError::kCheck},       {"42P01", StorageError::kNoSuchTable}, {"42703", StorageError::kNoSuchColumn},
    {"42601", StorageError::kSyntax},      {"57014", StorageError::kTimeout},    {"40001", StorageError::kBusy},
    {"40P01", StorageError::kBusy},        {"55P03", StorageError::kBusy},       {"25006", StorageError::kReadOnly},
    {"42501", StorageError::kReadOnly},    {"53100", StorageError::kDiskFull},   {"53200", StorageError::kNoMemory},
    {"54", StorageError::kTooComplex},     {"22", StorageError::kTypeMismatch},  {"08", StorageError::kConnection},
    {"57P", StorageError::kConnection},
};

std::string Trimmed(const char* msg) {
  std::string m = msg ? msg : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

// The declared type the engine's mapping reads for a server type.
std::string DeclaredOf(Oid type, int typmod) {
  switch (type) {
    case kBool: return "BOOLEAN";
    case kInt2: return "SMALLINT";
    case kInt4: case kInt8: case kOid: return "INTEGER";
    case kNumeric: case kMoney: return "CURRENCY";
    case kFloat4: return "REAL";
    case kFloat8: return "DOUBLE";
    case kDate: case kTimestamp: case kTimestampTz: case kTime: return "DATETIME";
    case kBytea: return "LONGBINARY";
    case kUuid: return "GUID";
    case kVarchar: case kBpchar:
      if (typmod > 4) return "VARCHAR(" + std::to_string(typmod - 4) + ")";
      return "TEXT";
    default: return "TEXT";
  }
}

std::string HexDecodeBytea(const char* text, size_t n, std::vector<uint8_t>& out) {
  out.clear();
  if (n >= 2 && text[0] == '\\' && text[1] == 'x') {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return 0;
    };
    out.reserve((n - 2) / 2);
    for (size_t i = 2; i + 1 < n; i += 2) out.push_back(static_cast<uint8_t>(nib(text[i]) * 16 + nib(text[i + 1])));
  }
  return {};
}

// A value's text for a parameter; bytes go in binary form.
struct ParamText {
  std::string text;
  bool null = false;
  bool binary = false;
};

ParamText ParamOf(const rtl::Variant& v) {
  ParamText p;
  switch (v.Type()) {
    case rtl::varEmpty: case rtl::varNull: p.null = true; break;
    case rtl::varBoolean: p.text = v.AsBoolean() ? "1" : "0"; break;
    case rtl::varByte: case rtl::varSmallint: case rtl::varInteger: case rtl::varInt64:
      p.text = std::to_string(v.AsInt64());
      break;
    case rtl::varSingle: case rtl::varDouble: case rtl::varCurrency: case rtl::varDate: {
      double d = v.AsDouble();
      if (!std::isfinite(d)) throw StorageError(StorageError::kTypeMismatch, "a number without a stored form");
      char buf[40];
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      p.text.assign(buf, r.ptr);
      break;
    }
    case rtl::varString: case rtl::varOleStr: p.text = v.StringRef(); break;
    default:
      if (v.Type() == (rtl::varArray | rtl::varByte)) {
        auto b = v.Bytes();
        p.text.assign(reinterpret_cast<const char*>(b.data()), b.size());
        p.binary = true;
      } else {
        throw StorageError(StorageError::kOther, "unsupported parameter type");
      }
  }
  return p;
}

// A date as the server reads a date, a time or a timestamp: ISO text to the millisecond.
std::string DateParamText(rtl::DateTime d) {
  int y = 0, mo = 0, day = 0, h = 0, mi = 0, s = 0, ms = 0;
  rtl::DecodeDateTime(d, y, mo, day, h, mi, s, ms);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, day, h, mi, s, ms);
  return buf;
}

// Owns a result.
struct Result {
  PGresult* res = nullptr;
  explicit Result(PGresult* r) : res(r) {}
  ~Result() { PQclear(res); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

bool StartsWithWord(const std::string& sql, const char* word) {
  size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  size_t n = std::strlen(word);
  if (sql.size() - i < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
  return i + n == sql.size() || !std::isalnum(static_cast<unsigned char>(sql[i + n]));
}

class PgStatement : public Statement {
 public:
  PgStatement(PgBackend* be, std::string sql) : be_(be), sql_(std::move(sql)) {
    PGresult* d = nullptr;
    name_ = be_->PrepareNamed(sql_, &d);
    Result guard(d);
    nparams_ = PQnparams(d);
    int n = PQnfields(d);
    for (int i = 0; i < n; ++i) {
      ResultColumnInfo c;
      c.name = PQfname(d, i);
      c.declaredType = DeclaredOf(PQftype(d, i), PQfmod(d, i));
      unsigned table = PQftable(d, i);
      int col = PQftablecol(d, i);
      if (table != InvalidOid && col > 0) be_->ColumnOrigin(table, col, c.originSchema, c.originTable, c.originColumn);
      cols_.push_back(std::move(c));
    }
    params_.resize(static_cast<size_t>(nparams_));
    PgTranslate(sql_, &names_, be_->Names(sql_));
  }
  ~PgStatement() override {
    PQclear(res_);
    be_->Deallocate(name_);
  }
  void Bind(int index, const rtl::Variant& value) override {
    if (index < 1 || index > nparams_) throw StorageError(StorageError::kOther, "parameter index out of range");
    params_[static_cast<size_t>(index - 1)] = value;
  }
  bool Step() override {
    if (!res_) {
      res_ = be_->RunPrepared(name_, params_);
      row_ = -1;
    }
    return ++row_ < PQntuples(res_);
  }
  void Reset() override {
    PQclear(res_);
    res_ = nullptr;
    std::fill(params_.begin(), params_.end(), rtl::Variant::Null());
  }
  int ColumnCount() const override { return static_cast<int>(cols_.size()); }
  rtl::Variant Column(int i) const override { return PgValue(res_, row_, i); }
  int64_t ColumnInt64(int i) const override {
    const char* v = PQgetvalue(res_, row_, i);
    int64_t out = 0;
    std::from_chars(v, v + std::strlen(v), out);
    return out;
  }
  std::vector<ResultColumnInfo> Columns() const override { return cols_; }
  int ParameterCount() const override { return nparams_; }
  std::string ParameterName(int index) const override {
    if (index < 1 || static_cast<size_t>(index) > names_.size() || names_[static_cast<size_t>(index - 1)].empty()) return {};
    return ":" + names_[static_cast<size_t>(index - 1)];
  }
  bool ReadsOnly() const override {
    return StartsWithWord(sql_, "SELECT") || StartsWithWord(sql_, "WITH") || StartsWithWord(sql_, "VALUES") ||
           StartsWithWord(sql_, "TABLE") || StartsWithWord(sql_, "SHOW");
  }

 private:
  PgBackend* be_;
  std::string sql_;
  std::string name_;
  int nparams_ = 0;
  std::vector<ResultColumnInfo> cols_;
  std::vector<rtl::Variant> params_;
  std::vector<std::string> names_;  // parameter names, by number ("" for unnamed)
  PGresult* res_ = nullptr;
  int row_ = -1;
};

// The rows of a cached statement are read at once; ids first column.
int64_t Int64At(const PGresult* res, int row, int col) {
  const char* v = PQgetvalue(res, row, col);
  int64_t out = 0;
  std::from_chars(v, v + std::strlen(v), out);
  return out;
}

std::string KeyArray(std::span<const int64_t> keys) {
  std::string a = "{";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) a += ',';
    a += std::to_string(keys[i]);
  }
  return a + "}";
}

// Session helpers criteria call: DAO's LIKE, Julian day numbers, DAO's text order.
constexpr const char* kHelpers = R"SQL(
CREATE FUNCTION pg_temp.dao_like(v text, p text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE r text := '^'; i int := 1; c text; n int := length(p); j int;
BEGIN
  IF v IS NULL OR p IS NULL THEN RETURN NULL; END IF;
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c = '*' THEN r := r || '.*';
    ELSIF c = '?' THEN r := r || '.';
    ELSIF c = '#' THEN r := r || '[0-9]';
    ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
      j := strpos(substr(p, i + 1), ']');
      c := substr(p, i + 1, j - 1);
      IF left(c, 1) = '!' THEN r := r || '[^' || regexp_replace(substr(c, 2), '([\\\]\^])', '\\\1', 'g') || ']';
      ELSE r := r || '[' || regexp_replace(c, '([\\\]\^])', '\\\1', 'g') || ']';
      END IF;
      i := i + j;
    ELSE r := r || regexp_replace(c, '([.^$*+?()\[\]{}|\\-])', '\\\1', 'g');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN v ~* (r || '$');
END $f$;
CREATE FUNCTION pg_temp.dao_like(v anyelement, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
  $f$ SELECT pg_temp.dao_like(v::text, p) $f$;
CREATE FUNCTION pg_temp.julianday(t timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
  $f$ SELECT extract(epoch FROM t)::double precision / 86400 + 2440587.5 $f$;
CREATE FUNCTION pg_temp.julianday(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
  $f$ SELECT pg_temp.julianday(t::timestamp) $f$;
)SQL";

}  // namespace

rtl::Variant PgValue(const PGresult* res, int row, int col) {
  if (PQgetisnull(res, row, col)) return rtl::Variant::Null();
  const char* v = PQgetvalue(res, row, col);
  size_t n = static_cast<size_t>(PQgetlength(res, row, col));
  switch (PQftype(res, col)) {
    case kInt2: case kInt4: case kInt8: case kOid: {
      int64_t i = 0;
      std::from_chars(v, v + n, i);
      return rtl::Variant(i);
    }
    case kFloat4: case kFloat8: return rtl::Variant(std::strtod(v, nullptr));
    case kBool: return rtl::Variant(int64_t{v[0] == 't' ? 1 : 0});
    case kBytea: {
      std::vector<uint8_t> bytes;
      HexDecodeBytea(v, n, bytes);
      return rtl::Variant::ByteArray(bytes);
    }
    case kMoney: {
      // The session's money text ("$1,234.50", "-$3.00"): the digits, sign and point.
      std::string digits;
      for (size_t i = 0; i < n; ++i)
        if (std::isdigit(static_cast<unsigned char>(v[i])) || v[i] == '.' || v[i] == '-') digits += v[i];
      return rtl::Variant(std::move(digits));
    }
    case kUuid: {
      std::string g = "{";
      for (size_t i = 0; i < n; ++i) g += static_cast<char>(std::toupper(static_cast<unsigned char>(v[i])));
      return rtl::Variant(g + "}");
    }
    case kTimestampTz: {
      // The session runs in UTC; the offset ("+00", "+05:30") goes, a " BC" after it stays.
      std::string t(v, n);
      size_t sign = t.find_first_of("+-", std::min<size_t>(t.size(), 11));
      if (sign != std::string::npos) {
        size_t end = sign + 1;
        while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == ':')) ++end;
        t.erase(sign, end - sign);
      }
      return rtl::Variant(std::move(t));
    }
    default: return rtl::Variant(std::string(v, n));
  }
}

std::string PgTranslate(const std::string& sql, std::vector<std::string>* names, const NameLookup& lookup) {
  std::string out;
  out.reserve(sql.size() + 16);
  int highest = 0;
  std::vector<std::string> named;  // the name of each $N ("" for ? and ?N)
  auto nameAt = [&](int n) -> std::string& {
    if (named.size() < static_cast<size_t>(n)) named.resize(static_cast<size_t>(n));
    return named[static_cast<size_t>(n - 1)];
  };
  auto identChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || (ch & 0x80) != 0; };
  auto word = [&](size_t i, const char* w) {
    size_t n = std::strlen(w);
    if (sql.size() - i < n) return false;
    for (size_t k = 0; k < n; ++k)
      if (std::tolower(static_cast<unsigned char>(sql[i + k])) != w[k]) return false;
    bool startOk = i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_' || sql[i - 1] == '.');
    return startOk;
  };
  for (size_t i = 0; i < sql.size();) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // Literals and quoted names pass unchanged.
      size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      j = std::min(sql.size(), j + 1);
      out.append(sql, i, j - i);
      i = j;
    } else if (c == '?') {
      size_t j = i + 1;
      int n = 0;
      while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) n = n * 10 + (sql[j++] - '0');
      if (j == i + 1) n = highest + 1;
      highest = std::max(highest, n);
      nameAt(n);
      out += "$" + std::to_string(n);
      i = j;
    } else if ((c == ':' || c == '@') && i + 1 < sql.size() && (i == 0 || !(sql[i - 1] == ':' || identChar(sql[i - 1]))) &&
               (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
      // A named parameter (:who, @who): one number per name, in order of first use. Casts
      // (::text) and slices (a[lo:hi]) are none.
      size_t j = i + 1;
      while (j < sql.size() && identChar(sql[j])) ++j;
      std::string name = sql.substr(i + 1, j - i - 1);
      auto it = std::find(named.begin(), named.end(), name);
      int n = it != named.end() ? static_cast<int>(it - named.begin()) + 1 : ++highest;
      highest = std::max(highest, n);
      nameAt(n) = name;
      out += "$" + std::to_string(n);
      i = j;
    } else if (c == '[' && (i == 0 || !(identChar(sql[i - 1]) || sql[i - 1] == ']' || sql[i - 1] == ')')) &&
               sql.find(']', i) != std::string::npos &&
               (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_' || sql[i + 1] == ' ' ||
                (sql[i + 1] & 0x80) != 0) &&
               sql.find_first_of(",'[(", i + 1) > sql.find(']', i)) {
      // A bracketed name ([Order Lines]) is a quoted one; subscripts and array types
      // follow a name or a bracket directly and stay as they are. A plain word is folded
      // to lower case as the server folds unquoted names, so [Clients] finds clients
      // (and [Order], a reserved word, stays a name).
      size_t j = sql.find(']', i);
      if (lookup) {
        // The catalogue's own spelling of the name, whatever the case it was written in.
        const std::string meant = lookup(sql.substr(i + 1, j - i - 1));
        if (!meant.empty()) {
          out += '"';
          for (char ch : meant) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
          out += '"';
          i = j + 1;
          continue;
        }
      }
      bool plain = std::all_of(sql.begin() + static_cast<std::ptrdiff_t>(i) + 1, sql.begin() + static_cast<std::ptrdiff_t>(j),
                               [&](char ch) { return identChar(ch) && (ch & 0x80) == 0; });
      out += '"';
      for (size_t k = i + 1; k < j; ++k) {
        if (sql[k] == '"') out += '"';
        out += plain ? static_cast<char>(std::tolower(static_cast<unsigned char>(sql[k]))) : sql[k];
      }
      out += '"';
      i = j + 1;
    } else if (word(i, "dao_like(")) {
      out += "pg_temp.dao_like(";
      i += 9;
    } else if (word(i, "julianday(")) {
      out += "pg_temp.julianday(";
      i += 10;
    } else if (word(i, "collate daotext") && (i + 15 == sql.size() || !std::isalnum(static_cast<unsigned char>(sql[i + 15])))) {
      out += "COLLATE pg_temp.daotext";
      i += 15;
    } else {
      out += c;
      ++i;
    }
  }
  if (names) *names = std::move(named);
  return out;
}

PgBackend::PgBackend(const std::string& databaseName, const ServerConnect& connect, const std::string& password,
                     const OpenOptions& options) {
  std::vector<std::pair<std::string, std::string>> kw = connect.keywords;
  auto has = [&](const char* k) { return std::any_of(kw.begin(), kw.end(), [&](const auto& p) { return p.first == k; }); };
  if (!has("dbname") && !databaseName.empty()) kw.emplace_back("dbname", databaseName);
  if (!has("password") && !password.empty()) kw.emplace_back("password", password);
  if (!has("application_name")) kw.emplace_back("application_name", "korvane");
  if (!has("connect_timeout")) kw.emplace_back("connect_timeout", "10");
  std::vector<const char*> keys, values;
  for (const auto& [k, v] : kw) {
    keys.push_back(k.c_str());
    values.push_back(v.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
  const std::string shown = connect.shown.empty() ? databaseName : connect.shown;
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    std::string msg = conn_ ? Trimmed(PQerrorMessage(conn_)) : std::string("out of memory");
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    RaiseDaoError(kOdbcConnectFailed, shown, msg);
  }
  try {
    // Dates in ISO form, times in UTC, money read without grouping surprises, doubles exact.
    Run("SET DateStyle = 'ISO, YMD'; SET TimeZone = 'UTC'; SET extra_float_digits = 3; "
        "SET lc_monetary = 'C'");
    mainSchema_ = WorkingSchema();
    // The session's own helpers are made before a read-only session refuses every CREATE.
    InstallHelpers();
    if (options.readOnly) Run("SET default_transaction_read_only = on");
    readOnly_ = options.readOnly;
  } catch (const StorageError& e) {
    PQfinish(conn_);
    conn_ = nullptr;
    RaiseDaoError(kOdbcConnectFailed, shown, e.what());
  }
}

namespace {

// The schemas a search path names, in order, as the server reads them: unquoted names
// folded to lower case, quoted ones as written.
std::vector<std::string> SearchPathNames(const std::string& path) {
  std::vector<std::string> out;
  std::string name;
  bool quoted = false, any = false;
  for (size_t i = 0; i <= path.size(); ++i) {
    const char c = i < path.size() ? path[i] : ',';
    if (quoted) {
      if (c == '"' && i + 1 < path.size() && path[i + 1] == '"') {
        name += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        name += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      if (any || !name.empty()) out.push_back(name);
      name.clear();
      any = false;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

}  // namespace

std::string PgBackend::WorkingSchema() {
  // The schema tables are read from and made in: the first of the search path that
  // exists. A schema the path names first (after the user's own) that is missing is a
  // fault of the connect text, not a reason to work somewhere else.
  Result r(Checked(PQexec(Conn(), "SELECT current_schema(), current_setting('search_path'), session_user")));
  const std::string path = PQgetvalue(r.res, 0, 1);
  const std::string user = PQgetvalue(r.res, 0, 2);
  const std::string current = PQgetisnull(r.res, 0, 0) ? std::string() : PQgetvalue(r.res, 0, 0);
  std::string named;
  for (const std::string& n : SearchPathNames(path))
    if (n != "$user") {
      named = n;
      break;
    }
  if (!current.empty() && (current == named || current == user || named.empty())) return current;
  if (named.empty()) throw StorageError(StorageError::kOther, "the search path '" + path + "' names no schema that exists");
  // The server's own words for the schema named.
  const char* value = named.c_str();
  Result check(PQexecParams(Conn(), "SELECT has_schema_privilege($1::regnamespace, 'USAGE')", 1, nullptr, &value, nullptr,
                            nullptr, 0));
  if (PQresultStatus(check.res) != PGRES_TUPLES_OK) throw ErrorOf(check.res);
  throw StorageError(StorageError::kOther, "permission denied for schema " + named);
}

NameLookup PgBackend::Names(const std::string& sql) {
  // The tables the statement mentions are found on the first bracketed name, if any.
  auto tables = std::make_shared<std::optional<std::unordered_set<std::string>>>();
  return [this, &sql, tables](const std::string& written) {
    // Names are read again once when one is not among them (another client may have
    // made it since), and the tables mentioned with them.
    if (!knownNames_) LoadNames();
    if (!knownNames_->count(rtl::FoldName(written))) {
      LoadNames();
      tables->reset();
    }
    if (!tables->has_value()) *tables = MentionedTables(sql);
    return ServerName(written, **tables);
  };
}

void PgBackend::LoadNames() {
  Result r(RunCached("SELECT c.relname, NULL::name FROM pg_class c WHERE c.relnamespace = ?1::regnamespace AND c.relkind "
                     "IN ('r', 'p', 'v', 'm', 'f') UNION ALL SELECT a.attname, c.relname FROM pg_attribute a JOIN pg_class c "
                     "ON c.oid = a.attrelid WHERE c.relnamespace = ?1::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                     "AND a.attnum > 0 AND NOT a.attisdropped",
                     {rtl::Variant(QuoteIdentifier(mainSchema_))}));
  auto names = std::make_unique<std::unordered_map<std::string, std::vector<KnownName>>>();
  for (int i = 0; i < PQntuples(r.res); ++i) {
    KnownName n{PQgetvalue(r.res, i, 0), PQgetisnull(r.res, i, 1) ? std::string() : PQgetvalue(r.res, i, 1)};
    (*names)[rtl::FoldName(n.name)].push_back(std::move(n));
  }
  knownNames_ = std::move(names);
}

std::unordered_set<std::string> PgBackend::MentionedTables(const std::string& sql) {
  // Every word, quoted or bracketed name of the statement that is a table's or view's
  // name in some spelling (literals skipped): a generous set, for narrowing columns.
  if (!knownNames_) LoadNames();
  std::unordered_set<std::string> out;
  auto note = [&](const std::string& word) {
    auto it = knownNames_->find(rtl::FoldName(word));
    if (it == knownNames_->end()) return;
    for (const KnownName& n : it->second)
      if (n.table.empty()) out.insert(n.name);
  };
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      size_t j = sql.find(close, i + 1);
      if (j == std::string::npos) j = sql.size();
      if (c != '\'') note(sql.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80) != 0) {
      size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' || (sql[j] & 0x80) != 0)) ++j;
      note(sql.substr(i, j - i));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

std::string PgBackend::ServerName(const std::string& written, const std::unordered_set<std::string>& tables) {
  if (!knownNames_) LoadNames();
  auto it = knownNames_->find(rtl::FoldName(written));
  if (it == knownNames_->end()) return {};
  // Tables and views, and the columns of the tables the statement mentions; the columns
  // of any table when none of those has one by the name.
  std::vector<std::string> near, all;
  for (const KnownName& n : it->second) {
    all.push_back(n.name);
    if (n.table.empty() || tables.count(n.table)) near.push_back(n.name);
  }
  return MeantName(near.empty() ? all : near, written);
}

void PgBackend::InstallHelpers() {
  Run(kHelpers);
  // DAO compares text without regard to case; a nondeterministic collation does that
  // where the server has ICU, else comparisons keep the server's own order.
  Result r(PQexec(conn_,
                  "CREATE COLLATION pg_temp.daotext (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"));
  if (PQresultStatus(r.res) != PGRES_COMMAND_OK)
    Run("CREATE COLLATION pg_temp.daotext FROM \"default\"");
}

PgBackend::~PgBackend() {
  PQclear(ahead_.res);
  if (conn_) PQfinish(conn_);
}

StorageError PgBackend::ErrorOf(const PGresult* res) const {
  std::string msg;
  std::string state;
  std::string subject;
  if (res) {
    msg = Trimmed(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    if (msg.empty()) msg = Trimmed(PQresultErrorMessage(res));
    if (const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE)) state = s;
    if (const char* col = PQresultErrorField(res, PG_DIAG_COLUMN_NAME)) subject = col;
    else if (const char* t = PQresultErrorField(res, PG_DIAG_TABLE_NAME)) subject = t;
    else if (const char* k = PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME)) subject = k;
  }
  if (msg.empty()) msg = Trimmed(PQerrorMessage(conn_));
  if (PQstatus(conn_) == CONNECTION_BAD || (state.empty() && (!res || PQresultStatus(res) == PGRES_FATAL_ERROR)))
    return StorageError(StorageError::kConnection, msg);
  for (const auto& s : kStates)
    if (state.rfind(s.state, 0) == 0) {
      if (s.kind == StorageError::kNoSuchTable || s.kind == StorageError::kNoSuchColumn) {
        // "relation \"x\" does not exist": the name between the quotes.
        size_t a = msg.find('"');
        size_t b = a == std::string::npos ? a : msg.find('"', a + 1);
        if (b != std::string::npos) subject = msg.substr(a + 1, b - a - 1);
      }
      return StorageError(s.kind, msg, subject);
    }
  return StorageError(StorageError::kOther, msg, subject);
}

template <class F>
auto PgBackend::Guarded(F&& f) -> decltype(f()) {
  // A failed statement ends a server transaction as a whole; inside the workspace's, a
  // statement outside a row's write stands in a savepoint of its own, so its failure
  // takes back only itself.
  const bool guard = levels_ > 0 && !inWrite_ && PQtransactionStatus(Conn()) == PQTRANS_INTRANS;
  if (guard) Run("SAVEPOINT korvane_stmt");
  try {
    auto result = f();
    if (guard) Run("RELEASE korvane_stmt");
    return result;
  } catch (const StorageError&) {
    if (guard && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(Conn(), "ROLLBACK TO korvane_stmt; RELEASE korvane_stmt"));
    throw;
  }
}

PGresult* PgBackend::Checked(PGresult* res) const {
  auto st = PQresultStatus(res);
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return res;
  StorageError e = ErrorOf(res);
  PQclear(res);
  throw e;
}

void PgBackend::Run(const char* sql) { PQclear(Checked(PQexec(Conn(), sql))); }

std::string PgBackend::PrepareNamed(const std::string& sql, PGresult** described, const std::vector<Oid>& types) {
  std::string name = "k" + std::to_string(++nextName_);
  std::string text = PgTranslate(sql, nullptr, Names(sql));
  Guarded([&] {
    Result r(PQprepare(Conn(), name.c_str(), text.c_str(), static_cast<int>(types.size()), types.empty() ? nullptr : types.data()));
    if (PQresultStatus(r.res) != PGRES_COMMAND_OK) throw ErrorOf(r.res);
    return 0;
  });
  // Described only when asked: the description of a statement with thousands of
  // parameters is longer than libpq accepts and would end the session.
  if (!described) return name;
  PGresult* d = PQdescribePrepared(Conn(), name.c_str());
  if (PQresultStatus(d) != PGRES_COMMAND_OK) {
    StorageError e = ErrorOf(d);
    PQclear(d);
    throw e;
  }
  *described = d;
  return name;
}

void PgBackend::Deallocate(const std::string& name) {
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
  // Inside a failed transaction the server refuses even this; the name then lives until
  // the session ends, which is harmless.
  std::string sql = "DEALLOCATE " + name;
  PQclear(PQexec(Conn(), sql.c_str()));
}

namespace {

// Parameters as libpq takes them.
struct ParamArrays {
  std::vector<ParamText> texts;
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  explicit ParamArrays(const std::vector<rtl::Variant>& params)
      : values(params.size()), lengths(params.size()), formats(params.size()) {
    texts.reserve(params.size());
    for (const auto& p : params) texts.push_back(ParamOf(p));
    for (size_t i = 0; i < texts.size(); ++i) {
      values[i] = texts[i].null ? nullptr : texts[i].text.c_str();
      lengths[i] = static_cast<int>(texts[i].text.size());
      formats[i] = texts[i].binary ? 1 : 0;
    }
  }
  int count() const { return static_cast<int>(values.size()); }
  // The parameters as one text, to tell two lists apart.
  std::string Joined() const {
    std::string j;
    for (const ParamText& t : texts) j += (t.null ? "\x1e" : t.text) + "\x1f";
    return j;
  }
};

}  // namespace

PGresult* PgBackend::RunPrepared(const std::string& name, const std::vector<rtl::Variant>& params, bool binary) {
  ParamArrays p(params);
  return Guarded([&] {
    return Checked(PQexecPrepared(Conn(), name.c_str(), p.count(), p.values.data(), p.lengths.data(), p.formats.data(),
                                  binary ? 1 : 0));
  });
}

PGconn* PgBackend::Conn() {
  if (ahead_.sent) ReceiveAhead();
  return conn_;
}

void PgBackend::ReceiveAhead() {
  // The connection takes one statement at a time: the read sent ahead is received
  // whole (its last result kept) before the next statement goes.
  ahead_.sent = false;
  while (PGresult* r = PQgetResult(conn_)) {
    PQclear(ahead_.res);
    ahead_.res = r;
  }
}

void PgBackend::DropAhead() {
  if (ahead_.sent) ReceiveAhead();
  PQclear(ahead_.res);
  ahead_.res = nullptr;
}

void PgBackend::FetchRowsAhead(const RowSource& source, std::span<const int64_t> keys) {
  // Only outside transactions: a read that fails there would end the transaction
  // before anything asked for it.
  DropAhead();
  if (keys.empty() || levels_ > 0 || inWrite_ || !Connected() || PQtransactionStatus(conn_) != PQTRANS_IDLE) return;
  try {
    const RowsQuery q = QueryRows(source, keys);
    const RowRead& read = PreparedRead(q.sql, q.params);
    ParamArrays p(q.params);
    if (!PQsendQueryPrepared(conn_, read.name.c_str(), p.count(), p.values.data(), p.lengths.data(), p.formats.data(),
                             read.binary ? 1 : 0))
      return;  // a hint: FetchRows reads them itself and meets any fault then
    ahead_.sent = true;
    ahead_.sql = q.sql;
    ahead_.params = p.Joined();
    ahead_.binary = read.binary;
    ahead_.generation = generation_;
    ahead_.writes = writes_;
    ahead_.at = std::chrono::steady_clock::now();
  } catch (const StorageError&) {
    // As above: the read itself meets the fault.
  }
}

PGresult* PgBackend::TakeAhead(const RowsQuery& q, bool& binary) {
  if (!ahead_.sent && !ahead_.res) return nullptr;
  // Rows read ahead serve while they are as fresh as rows read ahead by the recordset:
  // nothing written through this connection since, the change stamp the same, and no
  // older than its refresh interval.
  const bool same = ahead_.sql == q.sql && ahead_.params == ParamArrays(q.params).Joined() &&
                    ahead_.generation == generation_ && ahead_.writes == writes_ &&
                    std::chrono::steady_clock::now() - ahead_.at < kStampRefresh;
  if (!same) {
    DropAhead();
    return nullptr;
  }
  if (ahead_.sent) ReceiveAhead();
  PGresult* res = ahead_.res;
  ahead_.res = nullptr;
  binary = ahead_.binary;
  return Checked(res);
}

const std::string& PgBackend::Cached(const std::string& sql, const std::vector<Oid>& types) {
  std::string key = sql;
  for (Oid t : types) key += "\x1f" + std::to_string(t);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  std::string name = PrepareNamed(sql, nullptr, types);
  return cache_.emplace(std::move(key), std::move(name)).first->second;
}

std::vector<Oid> PgBackend::KeyTypes(const std::vector<rtl::Variant>& params) {
  // Keys and numbers compared with keys are 64-bit whatever the column's own width (a
  // key below every other one, say); the server compares across integer widths.
  std::vector<Oid> types(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].Type() == rtl::varInt64) types[i] = kInt8;
  return types;
}

PGresult* PgBackend::RunCached(const std::string& sql, const std::vector<rtl::Variant>& params, bool keyParams) {
  return RunPrepared(Cached(sql, keyParams ? KeyTypes(params) : std::vector<Oid>{}), params);
}

const PgBackend::RowRead& PgBackend::PreparedRead(const std::string& sql, const std::vector<rtl::Variant>& params) {
  auto it = rowReads_.find(sql);
  if (it == rowReads_.end()) {
    PGresult* d = nullptr;
    RowRead read;
    read.name = PrepareNamed(sql, &d, KeyTypes(params));
    Result guard(d);
    read.binary = true;
    for (int i = 0; i < PQnfields(d); ++i) read.binary = read.binary && PgBinaryReadable(PQftype(d, i));
    it = rowReads_.emplace(sql, std::move(read)).first;
  }
  return it->second;
}

PGresult* PgBackend::ReadRows(const std::string& sql, const std::vector<rtl::Variant>& params, bool& binary) {
  const RowRead& read = PreparedRead(sql, params);
  binary = read.binary;
  return RunPrepared(read.name, params, binary);
}

bool PgBackend::ColumnOrigin(unsigned tableOid, int column, std::string& schema, std::string& table,
                             std::string& name) {
  auto it = relNames_.find(tableOid);
  if (it == relNames_.end()) {
    Result r(RunCached("SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.oid = ?1",
                       {rtl::Variant(static_cast<int64_t>(tableOid))}));
    if (PQntuples(r.res) != 1) return false;
    it = relNames_.emplace(tableOid, std::make_pair(std::string(PQgetvalue(r.res, 0, 0)), std::string(PQgetvalue(r.res, 0, 1))))
             .first;
  }
  Result r(RunCached("SELECT attname FROM pg_attribute WHERE attrelid = ?1 AND attnum = ?2",
                     {rtl::Variant(static_cast<int64_t>(tableOid)), rtl::Variant(static_cast<int64_t>(column))}));
  if (PQntuples(r.res) != 1) return false;
  schema = it->second.first == mainSchema_ ? "main" : it->second.first;
  table = it->second.second;
  name = PQgetvalue(r.res, 0, 0);
  return true;
}

std::string PgBackend::QuoteIdentifier(std::string_view name) const {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string PgBackend::Qualified(std::string_view schema, std::string_view table) const {
  if (schema == "temp") return "pg_temp." + QuoteIdentifier(table);
  return QuoteIdentifier(schema == "main" ? std::string_view(mainSchema_) : schema) + "." + QuoteIdentifier(table);
}

std::string PgBackend::TableRef(const RowSource& s) const { return Qualified(s.schema, s.table); }

std::string PgBackend::SelectList(const RowSource& s) const {
  const char* prefix = s.keyMap.empty() ? "" : "korvane_t.";
  std::string list;
  for (size_t i = 0; i < s.columns.size(); ++i) list += (i ? ", " : "") + (prefix + QuoteIdentifier(s.columns[i]));
  return list.empty() ? "NULL" : list;
}

namespace {

// The key map's row of the table's row: korvane_t's key columns against korvane_m's parts.
std::string MapJoin(const PgBackend& be, const RowSource& s) {
  std::string on;
  for (size_t i = 0; i < s.keyColumns.size(); ++i)
    on += (i ? " AND korvane_t." : "korvane_t.") + be.QuoteIdentifier(s.keyColumns[i]) + " = korvane_m.korvane_p" +
          std::to_string(i);
  return on;
}

}  // namespace

std::string PgBackend::KeyedFrom(const RowSource& s) const {
  if (s.keyMap.empty()) return TableRef(s);
  return Qualified("temp", s.keyMap) + " AS korvane_m JOIN " + TableRef(s) + " AS korvane_t ON " + MapJoin(*this, s);
}

std::string PgBackend::KeyExpr(const RowSource& s) const {
  return s.keyMap.empty() ? s.keyColumn : std::string("korvane_m.korvane_k");
}

CopyPlan PgBackend::PlanKeyMap(const std::string& map, const std::string& table,
                               const std::vector<std::string>& keyColumns, const std::string& query) const {
  // The parts keep the key's own types; the numbers are the key's rank, indexed for
  // the lookups by number every read and write makes.
  std::string parts, keys;
  for (size_t i = 0; i < keyColumns.size(); ++i) {
    parts += ", " + QuoteIdentifier(keyColumns[i]) + " AS korvane_p" + std::to_string(i);
    keys += (i ? ", " : "") + QuoteIdentifier(keyColumns[i]);
  }
  CopyPlan plan;
  plan.create = "CREATE TEMP TABLE IF NOT EXISTS " + QuoteIdentifier(map) + " AS SELECT 0::bigint AS korvane_k" + parts +
                " FROM " + Qualified("main", table) + " WITH NO DATA; CREATE UNIQUE INDEX IF NOT EXISTS " +
                QuoteIdentifier(map + "_k") + " ON " + Qualified("temp", map) + " (korvane_k)";
  if (query.empty()) {
    plan.fill = "INSERT INTO " + Qualified("temp", map) + " SELECT row_number() OVER (ORDER BY " + keys + "), " + keys +
                " FROM " + Qualified("main", table);
  } else {
    // Numbered as the query gives its rows, as a copy of a query is.
    std::string queried;
    for (size_t i = 0; i < keyColumns.size(); ++i) queried += ", korvane_q.korvane_p" + std::to_string(i);
    plan.fill = "INSERT INTO " + Qualified("temp", map) + " SELECT row_number() OVER ()" + queried + " FROM (" + query +
                ") AS korvane_q";
  }
  plan.keyColumn = "korvane_k";
  if (readOnly_) tempDdl_.insert(plan.create);
  return plan;
}

std::string PgBackend::CriteriaColumn(std::string_view column, int daoType) const {
  if (daoType == dbBoolean) return "(" + QuoteIdentifier(column) + ")::int";
  return QuoteIdentifier(column);
}

CopyPlan PgBackend::PlanCopy(const std::string& table, const std::string& query, size_t columns, bool) const {
  // The copy's columns take the query's types; a row number keys each row in query order.
  std::string cols = "korvane_k";
  for (size_t i = 0; i < columns; ++i) cols += ", c" + std::to_string(i);
  CopyPlan plan;
  plan.create = "CREATE TEMP TABLE IF NOT EXISTS " + QuoteIdentifier(table) + " (" + cols +
                ") AS SELECT 0::bigint, korvane_q.* FROM (" + query + ") AS korvane_q WITH NO DATA";
  plan.fill = "INSERT INTO " + Qualified("temp", table) + " SELECT row_number() OVER (), korvane_q.* FROM (" + query +
              ") AS korvane_q";
  plan.keyColumn = "korvane_k";
  if (readOnly_) tempDdl_.insert(plan.create);
  return plan;
}

namespace {

// The index that keys a table's rows (of the table aliased c): its primary key, else the
// first by name of its unique indexes over plain NOT NULL columns, which identify rows
// as well. Partial and expression indexes do not.
constexpr const char* kKeyIndex =
    "(SELECT i.indexrelid FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid WHERE i.indrelid = c.oid "
    "AND i.indisunique AND i.indisvalid AND i.indpred IS NULL AND i.indexprs IS NULL AND NOT EXISTS "
    "(SELECT 1 FROM pg_attribute na WHERE na.attrelid = c.oid AND na.attnum = ANY (i.indkey::int2[]) "
    "AND NOT na.attnotnull) ORDER BY i.indisprimary DESC, ic.relname LIMIT 1)";

}  // namespace

std::vector<TableInfo> PgBackend::Tables() {
  // Ordinary and partitioned tables of the default schema; the key is the key index's
  // column when that is one integer column.
  Result r(RunCached(
      std::string("SELECT c.relname, (SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = c.oid "
                  "AND a.attnum = i.indkey[0] WHERE i.indexrelid = ") + kKeyIndex + " AND i.indnkeyatts = 1 "
      "AND a.atttypid IN (20, 21, 23)) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE n.nspname = ?1 AND c.relkind IN ('r', 'p') ORDER BY lower(c.relname), c.relname",
      {rtl::Variant(mainSchema_)}));
  std::vector<TableInfo> out;
  for (int i = 0; i < PQntuples(r.res); ++i) {
    TableInfo t;
    t.name = PQgetvalue(r.res, i, 0);
    t.hasRowid = false;
    if (!PQgetisnull(r.res, i, 1)) t.keyColumn = PQgetvalue(r.res, i, 1);
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<ViewInfo> PgBackend::Views() {
  Result r(RunCached("SELECT c.relname, pg_get_viewdef(c.oid) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                     "c.relnamespace WHERE n.nspname = ?1 AND c.relkind IN ('v', 'm') ORDER BY lower(c.relname)",
                     {rtl::Variant(mainSchema_)}));
  std::vector<ViewInfo> out;
  for (int i = 0; i < PQntuples(r.res); ++i) {
    std::string def = Trimmed(PQgetvalue(r.res, i, 1));
    while (!def.empty() && def.back() == ';') def.pop_back();
    out.push_back({PQgetvalue(r.res, i, 0), "CREATE VIEW " + QuoteIdentifier(PQgetvalue(r.res, i, 0)) + " AS " + def});
  }
  return out;
}

std::vector<ColumnInfo> PgBackend::Columns(const std::string& schema, const std::string& table) {
  Result r(RunCached(
      "SELECT a.attname, a.atttypid, a.atttypmod, a.attnotnull, pg_get_expr(d.adbin, d.adrelid), a.attidentity, "
      "COALESCE((SELECT k.n FROM pg_index i, unnest(i.indkey) WITH ORDINALITY AS k(att, n) "
      "WHERE i.indexrelid = " + std::string(kKeyIndex) + " AND k.att = a.attnum AND k.n <= i.indnkeyatts), 0) "
      "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
      "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
      "WHERE n.nspname = ?1 AND c.relname = ?2 AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
      {rtl::Variant(schema == "main" ? mainSchema_ : schema == "temp" ? std::string("pg_temp") : schema),
       rtl::Variant(table)}));
  std::vector<ColumnInfo> out;
  for (int i = 0; i < PQntuples(r.res); ++i) {
    ColumnInfo c;
    c.name = PQgetvalue(r.res, i, 0);
    c.declaredType = DeclaredOf(static_cast<Oid>(Int64At(r.res, i, 1)), static_cast<int>(Int64At(r.res, i, 2)));
    c.notNull = PQgetvalue(r.res, i, 3)[0] == 't';
    std::string def = PQgetisnull(r.res, i, 4) ? std::string() : PQgetvalue(r.res, i, 4);
    bool identity = PQgetvalue(r.res, i, 5)[0] != '\0';
    c.primaryKeyIndex = static_cast<int>(Int64At(r.res, i, 6));
    // Serial and identity columns are filled in by the server; other defaults that call
    // functions are left to the server too (showing them would run them).
    c.rowidAlias = identity || def.rfind("nextval(", 0) == 0;
    c.hasDefault = !def.empty() || identity;
    if (!c.rowidAlias && def.find('(') == std::string::npos) c.defaultExpr = def;
    out.push_back(std::move(c));
  }
  return out;
}

std::unique_ptr<Statement> PgBackend::Prepare(const std::string& sql) {
  return std::make_unique<PgStatement>(this, sql);
}

int64_t PgBackend::Execute(const std::string& sql, const std::vector<rtl::Variant>& params) {
  // Statements the engine repeats (fills of copies) are prepared once; other SQL is run
  // once and forgotten.
  ++writes_;
  PGresult* res;
  if (params.empty()) {
    // Statements here may make, change or drop tables: names are read afresh after them.
    knownNames_.reset();
    std::string text = PgTranslate(sql, nullptr, Names(sql));
    // A read-only session refuses CREATE even of temporary tables; the copies and key
    // maps it plans write nothing else.
    const bool ownTemp = readOnly_ && PQtransactionStatus(Conn()) == PQTRANS_IDLE && tempDdl_.count(sql) > 0;
    if (ownTemp) text = "BEGIN READ WRITE; " + text + "; COMMIT";
    try {
      res = Guarded([&] { return Checked(PQexec(Conn(), text.c_str())); });
    } catch (const StorageError&) {
      if (ownTemp && PQtransactionStatus(Conn()) == PQTRANS_INERROR) PQclear(PQexec(Conn(), "ROLLBACK"));
      throw;
    }
  } else {
    res = RunCached(sql, params);
  }
  Result r(res);
  const char* n = PQcmdTuples(res);
  return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

std::vector<int64_t> PgBackend::CollectKeys(const std::string& sql, const std::vector<rtl::Variant>& params) {
  Result r(RunCached(sql, params, true));
  std::vector<int64_t> keys(static_cast<size_t>(PQntuples(r.res)));
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = Int64At(r.res, static_cast<int>(i), 0);
  return keys;
}

std::vector<int64_t> PgBackend::MatchingKeys(const RowSource& source, const std::string& condition,
                                             const std::vector<rtl::Variant>& params, size_t limit,
                                             const std::vector<int64_t>* among) {
  // The condition's parameters are numbered 1..n; the keys come after them as one array.
  std::string sql = "SELECT " + KeyExpr(source) + " FROM " + KeyedFrom(source) + " WHERE " + condition;
  std::vector<rtl::Variant> all = params;
  if (among) {
    all.emplace_back(KeyArray(*among));
    sql += " AND " + KeyExpr(source) + " = ANY(?" + std::to_string(all.size()) + "::bigint[])";
  }
  sql += " LIMIT " + std::to_string(limit);
  const std::string name = PrepareNamed(sql, nullptr);
  PGresult* res = nullptr;
  try {
    res = RunPrepared(name, all);
  } catch (const StorageError&) {
    Deallocate(name);
    throw;
  }
  Deallocate(name);
  Result r(res);
  std::vector<int64_t> keys(static_cast<size_t>(PQntuples(r.res)));
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = Int64At(r.res, static_cast<int>(i), 0);
  return keys;
}

bool PgBackend::FetchRow(const RowSource& source, int64_t key, std::vector<rtl::Variant>& row) {
  // Inside a row's write the row is locked as it is read: the optimistic check and the
  // write then see the same version, whatever another client commits meanwhile.
  std::string sql = "SELECT " + SelectList(source) + " FROM " + KeyedFrom(source) + " WHERE " + KeyExpr(source) + " = ?1";
  if (inWrite_ && source.schema != "temp") sql += source.keyMap.empty() ? " FOR UPDATE" : " FOR UPDATE OF korvane_t";
  bool binary = false;
  Result r(ReadRows(sql, {rtl::Variant(key)}, binary));
  if (PQntuples(r.res) == 0) return false;
  row.resize(source.columns.size());
  for (size_t i = 0; i < source.columns.size(); ++i)
    row[i] = binary ? PgBinaryValue(r.res, 0, static_cast<int>(i)) : PgValue(r.res, 0, static_cast<int>(i));
  return true;
}

PgBackend::RowsQuery PgBackend::QueryRows(const RowSource& source, std::span<const int64_t> keys) const {
  // One range of the key's index when the keys lie close together; scattered keys go
  // as one array.
  const std::string key = KeyExpr(source);
  const std::string head = "SELECT " + key + ", " + SelectList(source) + " FROM " + KeyedFrom(source) + " WHERE ";
  RowsQuery q;
  q.range = DenseRun(keys);
  if (q.range) {
    q.sql = head + key + " BETWEEN ?1 AND ?2 ORDER BY " + key;
    q.params = {rtl::Variant(keys.front()), rtl::Variant(keys.back())};
  } else {
    q.sql = head + key + " = ANY(?1::bigint[])";
    q.params = {rtl::Variant(KeyArray(keys))};
  }
  return q;
}

void PgBackend::FetchRows(const RowSource& source, std::span<const int64_t> keys,
                          std::vector<std::vector<rtl::Variant>>& rows, std::vector<bool>& found) {
  if (!StartFetch(keys.size(), rows, found)) return;
  const size_t ncol = source.columns.size();
  bool binary = false;
  auto keyAt = [&](const PGresult* res, int t) { return binary ? PgBinaryInteger(res, t, 0) : Int64At(res, t, 0); };
  auto store = [&](const PGresult* res, int t, size_t slot) {
    auto& row = rows[slot];
    row.resize(ncol);
    for (size_t c = 0; c < ncol; ++c)
      row[c] = binary ? PgBinaryValue(res, t, static_cast<int>(c) + 1) : PgValue(res, t, static_cast<int>(c) + 1);
    found[slot] = true;
  };
  const RowsQuery q = QueryRows(source, keys);
  PGresult* ahead = TakeAhead(q, binary);
  Result r(ahead ? ahead : ReadRows(q.sql, q.params, binary));
  if (q.range) {
    // The range in key order, merged with the keys asked for (a key asked for twice
    // stands side by side with itself).
    size_t k = 0;
    for (int t = 0, nt = PQntuples(r.res); t < nt && k < keys.size(); ++t) {
      const int64_t id = keyAt(r.res, t);
      while (k < keys.size() && keys[k] < id) ++k;
      const size_t from = k;
      while (k < keys.size() && keys[k] == id) {
        if (k == from) {
          store(r.res, t, k);
        } else {
          rows[k] = rows[from];
          found[k] = true;
        }
        ++k;
      }
    }
    return;
  }
  std::unordered_map<int64_t, size_t> slotOf;
  slotOf.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) slotOf.emplace(keys[i], i);
  for (int t = 0; t < PQntuples(r.res); ++t) {
    auto it = slotOf.find(keyAt(r.res, t));
    if (it != slotOf.end()) store(r.res, t, it->second);
  }
  // The same key twice in the list: every slot gets the row.
  for (size_t i = 0; i < keys.size(); ++i) {
    size_t first = slotOf[keys[i]];
    if (first != i && found[first]) {
      rows[i] = rows[first];
      found[i] = true;
    }
  }
}

void PgBackend::BeginWrite() {
  ++writes_;
  rowSavepoint_ = PQtransactionStatus(Conn()) != PQTRANS_IDLE;
  Run(rowSavepoint_ ? "SAVEPOINT korvane_row" : "BEGIN");
  inWrite_ = true;
}

void PgBackend::Commit() {
  ++writes_;
  inWrite_ = false;
  if (rowSavepoint_) Run("RELEASE korvane_row");
  else RunCommit();
  rowSavepoint_ = false;
}

void PgBackend::RunCommit() {
  // COMMIT of a transaction a failure ended answers "ROLLBACK": nothing was written.
  Result r(PQexec(Conn(), "COMMIT"));
  if (PQresultStatus(r.res) != PGRES_COMMAND_OK) throw ErrorOf(r.res);
  if (std::strcmp(PQcmdStatus(r.res), "ROLLBACK") == 0)
    throw StorageError(StorageError::kConnection, "the server rolled the transaction back instead of committing it");
}

void PgBackend::Rollback() {
  ++writes_;
  inWrite_ = false;
  if (PQstatus(conn_) != CONNECTION_OK) return;
  if (rowSavepoint_) {
    rowSavepoint_ = false;
    PQclear(PQexec(Conn(), "ROLLBACK TO korvane_row; RELEASE korvane_row"));
    return;
  }
  if (PQtransactionStatus(Conn()) != PQTRANS_IDLE) PQclear(PQexec(Conn(), "ROLLBACK"));
}

void PgBackend::LockCatalogue() {
  // A lock of the transaction's, one per schema, that clients of this engine take before
  // looking for a name they are about to make.
  Run("SELECT pg_advisory_xact_lock(1265594998, hashtext(current_schema()))");
}

namespace {
std::string LevelSavepoint(int level) { return "korvane_level" + std::to_string(level); }
}  // namespace

void PgBackend::BeginTransaction() {
  ++writes_;
  // A read-only session writes nothing a transaction could keep or take back, and a
  // server transaction of its would be READ ONLY, refusing even the temporary tables
  // its key maps and copies are: its levels are counted here alone, and each statement
  // stays read-only on its own.
  if (readOnly_) {
    ++levels_;
    return;
  }
  if (levels_ == 0) {
    if (PQtransactionStatus(Conn()) == PQTRANS_IDLE) Run("BEGIN");
  } else {
    Run(("SAVEPOINT " + LevelSavepoint(levels_ + 1)).c_str());
  }
  ++levels_;
}

void PgBackend::CommitTransaction() {
  ++writes_;
  if (levels_ == 0) throw StorageError(StorageError::kOther, "no transaction is active");
  if (readOnly_) {
    --levels_;
    return;
  }
  if (levels_ == 1) {
    try {
      RunCommit();
    } catch (const StorageError&) {
      // The transaction is over either way.
      if (PQtransactionStatus(Conn()) == PQTRANS_IDLE) levels_ = 0;
      throw;
    }
  } else {
    Run(("RELEASE " + LevelSavepoint(levels_)).c_str());
  }
  --levels_;
}

void PgBackend::RollbackTransaction() {
  ++writes_;
  if (levels_ == 0) throw StorageError(StorageError::kOther, "no transaction is active");
  if (readOnly_) {
    --levels_;
    return;
  }
  if (levels_ == 1) {
    --levels_;
    if (PQtransactionStatus(Conn()) != PQTRANS_IDLE) Run("ROLLBACK");
    return;
  }
  std::string sp = LevelSavepoint(levels_);
  --levels_;
  Run(("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str());
}

int64_t PgBackend::InsertRow(const RowSource& source, const std::vector<int>& fields,
                             const std::vector<rtl::Variant>& values) {
  std::string sql = "INSERT INTO " + TableRef(source);
  if (fields.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string cols, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
      cols += (i ? ", " : "") + QuoteIdentifier(source.columns[static_cast<size_t>(fields[i])]);
      marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql += " (" + cols + ") VALUES (" + marks + ")";
  }
  if (source.keyMap.empty()) {
    sql += " RETURNING " + source.keyColumn;
  } else {
    // The key as stored (parts the server fills in included) gets the next number in
    // the key map, in the same statement.
    std::string parts;
    for (size_t i = 0; i < source.keyColumns.size(); ++i) parts += (i ? ", " : "") + QuoteIdentifier(source.keyColumns[i]);
    const std::string map = Qualified("temp", source.keyMap);
    sql = "WITH korvane_i AS (" + sql + " RETURNING " + parts + ") INSERT INTO " + map +
          " SELECT (SELECT coalesce(max(korvane_k), 0) + 1 FROM " + map + "), korvane_i.* FROM korvane_i RETURNING korvane_k";
  }
  Result r(RunCached(sql, values));
  if (PQntuples(r.res) != 1) throw StorageError(StorageError::kOther, "the server returned no key for the new row");
  return Int64At(r.res, 0, 0);
}

int64_t PgBackend::InsertAlone(const RowSource& source, const std::vector<int>& fields,
                               const std::vector<rtl::Variant>& values) {
  // Outside any transaction the one INSERT (the key map's row made in the same
  // statement) is a transaction of its own: one round trip instead of three.
  if (levels_ > 0 || inWrite_ || PQtransactionStatus(Conn()) != PQTRANS_IDLE)
    return Backend::InsertAlone(source, fields, values);
  ++writes_;
  return InsertRow(source, fields, values);
}

std::string PgBackend::UpdateSql(const RowSource& source, const std::vector<int>& fields, bool checked) const {
  const std::string keySlot = "?" + std::to_string(fields.size() + 1) + "::bigint";
  std::string sql = "UPDATE " + TableRef(source) + " AS korvane_t SET ";
  for (size_t i = 0; i < fields.size(); ++i)
    sql += (i ? ", " : "") + QuoteIdentifier(source.columns[static_cast<size_t>(fields[i])]) + " = ?" + std::to_string(i + 1);
  if (source.keyMap.empty()) {
    sql += " WHERE korvane_t." + source.keyColumn + " = " + keySlot;
  } else {
    sql += " FROM " + Qualified("temp", source.keyMap) + " AS korvane_m WHERE korvane_m.korvane_k = " + keySlot + " AND " +
           MapJoin(*this, source);
  }
  if (checked) {
    // Compared by the server as part of the write: a row another client changed since
    // (and committed, even while this statement waited for its lock) is not written.
    for (size_t i = 0; i < source.columns.size(); ++i)
      sql += " AND korvane_t." + QuoteIdentifier(source.columns[i]) + " IS NOT DISTINCT FROM ?" +
             std::to_string(fields.size() + 2 + i);
  }
  if (source.keyMap.empty()) return sql;
  // A changed key keeps its number: the map follows the row in the same statement.
  std::string parts, set;
  for (size_t i = 0; i < source.keyColumns.size(); ++i) {
    parts += (i ? ", korvane_t." : "korvane_t.") + QuoteIdentifier(source.keyColumns[i]) + " AS korvane_p" + std::to_string(i);
    set += (i ? ", korvane_p" : "korvane_p") + std::to_string(i) + " = korvane_u.korvane_p" + std::to_string(i);
  }
  return "WITH korvane_u AS (" + sql + " RETURNING " + parts + ") UPDATE " + Qualified("temp", source.keyMap) +
         " AS korvane_n SET " + set + " FROM korvane_u WHERE korvane_n.korvane_k = " + keySlot;
}

bool PgBackend::UpdateRow(const RowSource& source, int64_t key, const std::vector<int>& fields,
                          const std::vector<rtl::Variant>& values) {
  if (fields.empty()) return true;
  std::vector<rtl::Variant> all = values;
  all.emplace_back(key);
  Result r(RunCached(UpdateSql(source, fields, false), all));
  const char* n = PQcmdTuples(r.res);
  return n && std::strtoll(n, nullptr, 10) > 0;
}

Backend::Checked PgBackend::UpdateUnchanged(const RowSource& source, int64_t key, const std::vector<int>& fields,
                                            const std::vector<rtl::Variant>& values,
                                            const std::vector<rtl::Variant>& expected, std::vector<rtl::Variant>& now) {
  // One statement, one round trip: outside a transaction it is its own; inside the
  // workspace's it stands in a savepoint. Inside a transaction some SQL opened, a
  // failure would end that one, so the row goes the long way there.
  const bool alone = levels_ == 0 ? PQtransactionStatus(Conn()) == PQTRANS_IDLE : !inWrite_;
  // Infinities and NaN (which a server column may hold) have no parameter form here.
  const bool sendable = std::none_of(expected.begin(), expected.end(), [](const rtl::Variant& v) {
    return v.Type() == rtl::varDouble && !std::isfinite(v.AsDouble());
  });
  if (fields.empty() || expected.size() != source.columns.size() || source.schema == "temp" || !alone || !sendable)
    return Backend::UpdateUnchanged(source, key, fields, values, expected, now);
  const std::string sql = UpdateSql(source, fields, true);
  if (uncomparable_.count(sql)) return Backend::UpdateUnchanged(source, key, fields, values, expected, now);
  std::string name;
  try {
    name = Cached(sql, {});
  } catch (const StorageError& e) {
    if (e.kind() == StorageError::kConnection) throw;
    uncomparable_.insert(sql);
    return Backend::UpdateUnchanged(source, key, fields, values, expected, now);
  }
  std::vector<rtl::Variant> all = values;
  all.emplace_back(key);
  bool dates = false;
  for (const rtl::Variant& v : expected) {
    dates = dates || v.Type() == rtl::varDate;
    all.push_back(v.Type() == rtl::varDate ? rtl::Variant(DateParamText(v.AsDate())) : v);
  }
  ++writes_;
  Result r(RunPrepared(name, all));
  const char* n = PQcmdTuples(r.res);
  if (n && std::strtoll(n, nullptr, 10) > 0) return Checked::kWritten;
  if (!FetchRow(source, key, now)) return Checked::kGone;
  // A date holds milliseconds of the server's microseconds: a row that still reads as
  // the edit began is compared the long way, as read.
  if (dates && std::equal(now.begin(), now.end(), expected.begin(), expected.end(), SameStoredValue))
    return Backend::UpdateUnchanged(source, key, fields, values, expected, now);
  return Checked::kChanged;
}

bool PgBackend::DeleteRow(const RowSource& source, int64_t key) {
  std::string sql = source.keyMap.empty()
                        ? "DELETE FROM " + TableRef(source) + " WHERE " + source.keyColumn + " = ?1"
                        : "DELETE FROM " + TableRef(source) + " AS korvane_t USING " + Qualified("temp", source.keyMap) +
                              " AS korvane_m WHERE korvane_m.korvane_k = ?1 AND " + MapJoin(*this, source);
  Result r(RunCached(sql, {rtl::Variant(key)}, true));
  const char* n = PQcmdTuples(r.res);
  return n && std::strtoll(n, nullptr, 10) > 0;
}

uint64_t PgBackend::ChangeStamp() {
  // The server's snapshot (the transactions completed and running) changes whenever a
  // transaction that wrote anything ends; reads alone leave it as it is. It is asked
  // for at most once a refresh interval, not at every record move: rows read ahead are
  // reused for that long at most, and for as long after as nobody wrote. A write through
  // this connection is a change at once.
  if (!Connected()) return kNoStamp;
  const auto now = std::chrono::steady_clock::now();
  if (now - snapshotAt_ < kStampRefresh) {
    // This connection's own write needs no question to the server: the stamp moves.
    if (writes_ != stampWrites_) {
      ++generation_;
      stampWrites_ = writes_;
    }
    return generation_;
  }
  {
    std::string snapshot;
    if (levels_ == 0 && !inWrite_) {
      PGresult* res = PQexec(Conn(), "SELECT pg_current_snapshot()::text");
      if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1) snapshot = PQgetvalue(res, 0, 0);
      PQclear(res);
    }
    // Inside a transaction (or when the server cannot tell) only time and this
    // connection's writes move the stamp.
    if (snapshot.empty() || snapshot != snapshot_ || writes_ != stampWrites_) ++generation_;
    snapshot_ = std::move(snapshot);
    stampWrites_ = writes_;
    snapshotAt_ = now;
  }
  return generation_;
}

std::unique_ptr<Backend> Backend::OpenServer(const std::string& name, const std::string& connect,
                                             const OpenOptions& options) {
  ServerConnect c;
  try {
    c = ParseServerConnect(connect);
  } catch (const std::invalid_argument& e) {
    RaiseDaoError(kOdbcConnectFailed, ConnectWithoutPassword(connect), e.what());
  }
  // Without a driver the text must at least say where the server is (a data source
  // name alone names nothing this engine can find).
  bool located = c.HasKeyword("host") || c.HasKeyword("hostaddr") || c.HasKeyword("port") || c.HasKeyword("service");
  if (c.driver.empty() ? !c.dsn.empty() || !located : !IsPostgresDriver(c.driver)) RaiseDaoError(kNoInstallableIsam);
  // The workspace's login serves a connect text that names no user, or names the same one.
  std::string password;
  if (!options.user.empty() && !rtl::SameText(options.user, "admin")) {
    std::string user = c.Keyword("user");
    if (user.empty()) c.keywords.emplace_back("user", options.user);
    if (user.empty() || rtl::SameText(user, options.user)) password = options.password;
  }
  return std::make_unique<PgBackend>(name, c, password, options);
}

}  // namespace daoengine
