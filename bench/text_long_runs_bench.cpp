// Laying out long runs without a blank (base64 data, a long URL, a row of one
// character) next to the same amount of text in words, measured in the same run:
// a memo paragraph of 10 to 160 KB, and the two slow RTF documents of the test data
// shown in a rich edit next to the same documents with their runs cut into words.
// Ratios near 1, and times that double with the size, say wrapping is linear.
//   bench_text_long_runs_bench [RTF_DIR]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/headless_host.h"
#include "rtl/classes.h"
#include "ui/controls/application.h"
#include "ui/controls/window_system.h"
#include "ui/text/custom_memo.h"
#include "ui/text/rich_edit.h"

#ifndef KORVANE_BENCH_RTF_DIR
#define KORVANE_BENCH_RTF_DIR "tests/data/rtf-slow"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A wrapping memo of 400 x 300 pixels showing text; the time to lay it out.
double MemoLayout(const std::string& text) {
  ui::TMemo memo(nullptr);
  memo.SetBounds(0, 0, 400, 300);
  memo.SetWordWrap(true);
  auto start = Clock::now();
  memo.SetText(text);
  memo.ViewLayout();
  return Seconds(start);
}

// A rich edit of 400 x 300 pixels reading rtf; the time to read and lay it out.
double RichEditShow(const std::string& rtf, int& lines) {
  ui::TRichEdit edit(nullptr);
  edit.SetBounds(0, 0, 400, 300);
  rtl::TMemoryStream s;
  s.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  s.SetPosition(0);
  auto start = Clock::now();
  edit.RichLines()->LoadFromStream(s);
  lines = edit.ViewLayout().LineCount();
  return Seconds(start);
}

// rtf with every ninth character of a run of '#' made a blank: the same bytes in words.
std::string CutIntoWords(std::string rtf) {
  size_t run = 0;
  for (char& c : rtf) {
    run = c == '#' ? run + 1 : 0;
    if (run == 9) {
      c = ' ';
      run = 0;
    }
  }
  return rtf;
}

}  // namespace

int main(int argc, char** argv) {
  ui::InstallHost(std::make_unique<host::THeadlessHost>(800, 600));
  MemoLayout("warm up: the fonts are loaded once");
  std::printf("memo, one paragraph       unbroken s    words s    ratio\n");
  for (size_t kb : {10, 20, 40, 80, 160}) {
    const size_t n = kb * 1024;
    std::string unbroken(n, 'x');
    std::string words;
    while (words.size() < n) words += "lorem ipsum dolor sit amet ";
    words.resize(n);
    const double u = MemoLayout(unbroken), w = MemoLayout(words);
    std::printf("  %4zu KB                 %10.3f %10.3f %8.2f\n", kb, u, w, u / w);
  }

  const std::filesystem::path dir = argc > 1 ? argv[1] : KORVANE_BENCH_RTF_DIR;
  std::printf("rich edit, RTF document     as is s    words s    ratio   lines\n");
  for (const char* name : {"slow-1.rtf", "slow-2.rtf"}) {
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", (dir / name).c_str());
      return 1;
    }
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int lines = 0, wordLines = 0;
    const double a = RichEditShow(rtf, lines), w = RichEditShow(CutIntoWords(rtf), wordLines);
    std::printf("  %-10s %6zu KB     %10.3f %10.3f %8.2f %7d\n", name, rtf.size() / 1024, a, w, a / w, lines);
  }
  ui::ShutdownHost();
  return 0;
}
