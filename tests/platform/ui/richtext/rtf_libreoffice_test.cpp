// RTF written here opened by LibreOffice: its headless conversion to plain text
// must give the document's text. Skipped where LibreOffice is not installed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "richtext_test_support.h"
#include "ui/richtext/rtf_reader.h"
#include "ui/richtext/rtf_writer.h"

extern char** environ;

namespace ui {
namespace {

namespace fs = std::filesystem;

// The first of LibreOffice's program names found on PATH, or empty.
std::string FindLibreOffice() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (const char* program : {"soffice", "libreoffice"}) {
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
      if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      start = end + 1;
    }
  }
  return {};
}

// Runs argv without a shell; the exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Text without a byte order mark, CR LF as LF, and without trailing line ends
// (LibreOffice ends the last paragraph with one; the model does not).
std::string Normalized(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(RtfLibreOffice, WrittenRtfConvertsToTheSameText) {
  const std::string soffice = FindLibreOffice();
  if (soffice.empty()) {
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF writer's output was not "
                    "checked against LibreOffice";
  }
  TRichDocument doc;
  LoadRtf(doc, richtext_test::ReadFile(richtext_test::RtfFixtureDir() / "lo_sample.rtf"));
  doc.InsertText(doc.Length(), "Tabs\tand {braces} \\ \xF0\x9F\x98\x8A\nlast line");
  TCharFormat bold;
  bold.Bold = true;
  doc.ApplyCharFormat(0, 5, bold, caBold);

  char pattern[] = "/tmp/korvane-rtf-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path rtfFile = dir / "written.rtf";
  {
    std::ofstream out(rtfFile, std::ios::binary);
    out << WriteRtf(doc);
  }
  const int status = RunProgram({soffice, "-env:UserInstallation=file://" + (dir / "profile").string(),
                          "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                          dir.string(), rtfFile.string()});
  const fs::path txtFile = dir / "written.txt";
  ASSERT_EQ(status, 0) << soffice << " failed";
  ASSERT_TRUE(fs::exists(txtFile)) << "LibreOffice wrote no text file";
  EXPECT_EQ(Normalized(richtext_test::ReadFile(txtFile)), Normalized(doc.GetText()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ui
