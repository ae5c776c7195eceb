// Outside programs run by tests: a command's output and exit status, words quoted for
// the shell and for text form files, a form program driven by a UI script in the
// headless host, and the sqlite3 program over a database file (another process, as a
// second user's program would be).
#pragma once

#include <filesystem>
#include <string>

namespace korvane::testsupport {

// Standard output of a shell command; its exit status in status (-1 when it could
// not be started).
std::string RunCommand(const std::string& command, int& status);
// s as one word of a shell command line.
std::string ShellQuote(const std::string& s);
// s as a string of a text form file.
std::string FormQuote(const std::string& s);
// What program prints, standard error included, running form under script in the
// headless host; its exit status in status.
std::string RunFormScript(const std::string& program, const std::filesystem::path& form,
                          const std::filesystem::path& script, int& status);
// What the sqlite3 program prints running sql on db; its exit status in status.
std::string Sqlite3(const std::filesystem::path& db, const std::string& sql, int& status);

}  // namespace korvane::testsupport
