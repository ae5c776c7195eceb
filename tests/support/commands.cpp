// Running outside programs through the shell and quoting what they are given.
#include "support/commands.h"

#include <array>
#include <cstdio>

namespace korvane::testsupport {

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  // popen hands the string to /bin/sh, so every argument built into it must go through ShellQuote.
  // Only standard output is captured, which is why RunFormScript appends 2>&1.
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  // fgets reads at most 511 characters at a time and stops after a newline, so a longer line
  // arrives in several pieces that the appends join back together.
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
  // pclose returns a wait status as waitpid does, not the plain exit code; use WEXITSTATUS to get
  // that code.
  status = ::pclose(p);
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      // A quote cannot appear inside single quotes, so the quoted part is closed, an escaped quote
      // is added and the quoting reopens: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string FormQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    // In a form file string a quote is doubled: it's becomes 'it''s'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string RunFormScript(const std::string& program, const std::filesystem::path& form,
                          const std::filesystem::path& script, int& status) {
  return RunCommand(ShellQuote(program) + " --host=headless --script=" + ShellQuote(script.string()) + " " +
                        ShellQuote(form.string()) + " 2>&1",
                    status);
}

std::string Sqlite3(const std::filesystem::path& db, const std::string& sql, int& status) {
  return RunCommand("sqlite3 " + ShellQuote(db.string()) + " " + ShellQuote(sql), status);
}

}  // namespace korvane::testsupport
