// Child processes, xdotool and the X server's framebuffer for the SDL host's tests.
#include "x_session.h"

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

// The process environment. It is passed unchanged to every spawned child, so DISPLAY, PATH and the
// test variables carry over.
extern char** environ;

namespace xtest {

namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The child's stdin is /dev/null, so it never waits on input. Its stdout and stderr go to files
// that are truncated at each spawn. posix_spawnp searches PATH, so bare names such as "xdotool" or
// "env" work. The result is -1 when the spawn fails.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // The const_cast is needed because posix_spawnp takes char*. The strings in args outlive the
  // call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for pid up to timeoutMs; true with its raw status when it ended.
bool WaitPid(pid_t pid, int timeoutMs, int& raw) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // With WNOHANG the call returns 0 while the child still runs. A negative result, for a pid
    // that is not a child or is already reaped, ends the wait as "not ended".
    pid_t r = waitpid(pid, &raw, WNOHANG);
    if (r == pid) return true;
    if (r < 0) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A signal-ended child gives -1 here. TChild::Wait records the signal separately.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

// The checks run in this order: KORVANE_NO_XVFB set to any value, then DISPLAY unset or empty,
// then no xdotool. The fixture's SetUp skips the test with the first reason found.
std::string MissingXReason() {
  if (std::getenv("KORVANE_NO_XVFB")) return "xvfb-run is not installed";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "no X server (run under xvfb-run)";
  if (!HaveTool("xdotool")) return "xdotool is not installed";
  return {};
}

bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  // PATH is split on ':' and empty entries are skipped. A hit only needs the execute permission
  // that access(X_OK) reports.
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

int RunCommand(const std::vector<std::string>& args, int timeoutMs, std::string* out) {
  // mkstemp only reserves a unique name. The descriptor is closed at once, and Spawn reopens the
  // file as the command's stdout.
  std::string pattern = (fs::temp_directory_path() / "korvane-cmd-XXXXXX").string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return -1;
  ::close(fd);
  fs::path file = pattern;
  // stderr is discarded unless KORVANE_TEST_TRACE is set. It then goes to a sibling .err file,
  // which is echoed to the test's stderr after the run.
  pid_t pid = Spawn(args, file, std::getenv("KORVANE_TEST_TRACE") ? file.string() + ".err" : "/dev/null");
  int status = -1;
  if (pid > 0) {
    int raw = 0;
    // On timeout the command is killed and reaped, so no zombie stays and status remains -1. The
    // output is read either way, so partial output is still returned.
    if (WaitPid(pid, timeoutMs, raw)) {
      status = StatusOf(raw);
    } else {
      ::kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
    }
  }
  if (out) *out = ReadFile(file);
  if (std::getenv("KORVANE_TEST_TRACE")) std::cerr << ReadFile(file.string() + ".err");
  fs::remove(file);
  return status;
}

// --- TChild --------------------------------------------------------------------------

TChild::TChild(const std::vector<std::string>& args, const fs::path& dir, const std::string& name)
    : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
  // A pid of 0 or below means the spawn failed. Marking the child ended makes Running false and
  // Wait return -1 at once, and the destructor then skips the kill.
  pid_ = Spawn(args, out_, err_);
  if (pid_ <= 0) ended_ = true;
}

// Only a child not yet reaped is killed. It is then waited for, so no zombie outlives the object.
TChild::~TChild() {
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
}

// The file is reread on each call, so the result holds whatever the child has written so far,
// possibly ending mid-line.
std::string TChild::Out() const { return ReadFile(out_); }
std::string TChild::Err() const { return ReadFile(err_); }

std::vector<std::string> TChild::OutLines() const {
  std::vector<std::string> lines;
  std::stringstream ss(Out());
  std::string line;
  while (std::getline(ss, line)) lines.push_back(line);
  return lines;
}

// Every poll scans the whole output from the start, so the first matching line ever written is
// returned, not only newer ones. A trailing line without '\n' is ignored until it is finished. The
// scan runs before the liveness check, so a line written just before the exit is still found.
std::optional<std::string> TChild::WaitForLine(const std::string& prefix, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Only whole lines count: the program may be in the middle of writing one.
    std::string text = Out();
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      if (text.compare(start, prefix.size(), prefix) == 0) return text.substr(start, nl - start);
    if (!Running() || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// When the child has ended, it is reaped here and status_ is cached for Wait. Only Wait sets
// endSignal_, so a child first found ended here leaves EndSignal at 0.
bool TChild::Running() {
  if (ended_) return false;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) == pid_) {
    ended_ = true;
    status_ = StatusOf(raw);
    return false;
  }
  return true;
}

int TChild::Wait(int timeoutMs) {
  if (ended_) return status_;
  int raw = 0;
  // A signal death gives status -1 from StatusOf, with the signal kept in endSignal_. After a
  // timeout the child is killed and reaped, and the result reads as status -1 with SIGKILL.
  if (WaitPid(pid_, timeoutMs, raw)) {
    status_ = StatusOf(raw);
    if (WIFSIGNALED(raw)) endSignal_ = WTERMSIG(raw);
  } else {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &raw, 0);
    status_ = -1;
    endSignal_ = SIGKILL;
  }
  ended_ = true;
  return status_;
}

double TChild::CpuSeconds() const {
  // schedstat counts nanoseconds on the CPU; stat's clock ticks are the fallback.
  std::ifstream sched("/proc/" + std::to_string(pid_) + "/schedstat");
  unsigned long long ns = 0;
  if (sched >> ns) return static_cast<double>(ns) / 1e9;
  std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
  // rfind finds the last ')', because the command name in field 2 may itself hold spaces or
  // parentheses. Skipping ") " leaves field 3 as the first token.
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::stringstream fields(stat.substr(paren + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields after the command: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // Clock ticks become seconds through _SC_CLK_TCK: 250 ticks at 100 per second is 2.5 s.
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// --- xdotool -------------------------------------------------------------------------

unsigned long FindWindow(const std::string& title, int timeoutMs) {
  // The search repeats every 100 ms until the deadline, and each xdotool run may take up to 10 s.
  // The ^…$ anchors make the title match exactly.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::string out;
    // The title is matched as a regular expression; the test titles are plain words
    // and digits.
    if (RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, 10000, &out) == 0) {
      // strtoul reads only the first window id printed, and gives 0 when the output does not begin
      // with digits.
      unsigned long id = std::strtoul(out.c_str(), nullptr, 10);
      if (id) return id;
    }
    if (Clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::optional<TWindowGeometry> WindowGeometry(unsigned long window) {
  std::string out;
  if (RunCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, 10000, &out) != 0)
    return std::nullopt;
  TWindowGeometry g;
  std::stringstream ss(out);
  std::string line;
  // The shell output also has lines such as WINDOW and SCREEN, which are ignored. All four
  // geometry keys must appear, or the result is nothing.
  int seen = 0;
  while (std::getline(ss, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value, ++seen;
    if (key == "Y") g.y = value, ++seen;
    if (key == "WIDTH") g.width = value, ++seen;
    if (key == "HEIGHT") g.height = value, ++seen;
  }
  if (seen != 4) return std::nullopt;
  return g;
}

// x and y are relative to the window. The result is true only when xdotool exits with 0.
bool ClickAt(unsigned long window, int x, int y) {
  return RunCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                     "click", "1"},
                    10000) == 0;
}

// --- Pictures ------------------------------------------------------------------------

std::optional<TScreenImage> ReadScreen() {
  // Xvfb keeps screen 0 as an XWD file named Xvfb_screen0 in its -fbdir directory. Fewer than 100
  // bytes cannot hold the 25 header fields.
  const char* dir = std::getenv("KORVANE_XVFB_FBDIR");
  if (!dir || !*dir) return std::nullopt;
  std::string data = ReadFile(fs::path(dir) / "Xvfb_screen0");
  if (data.size() < 100) return std::nullopt;
  // An XWD file: a header of 32-bit fields in the server's byte order, the window
  // name, the colour table, then the pixels.
  auto field = [&](int i, bool big) {
    uint32_t v = 0;
    std::memcpy(&v, data.data() + 4 * i, 4);
    if (big) v = __builtin_bswap32(v);
    return v;
  };
  // The version field reads as 7 only in the file's own byte order. If swapping gives 7, every
  // field is big-endian.
  bool big = field(1, true) == 7;  // the file version is 7
  uint32_t headerSize = field(0, big);
  int width = static_cast<int>(field(4, big));
  int height = static_cast<int>(field(5, big));
  uint32_t bitsPerPixel = field(11, big);
  uint32_t bytesPerLine = field(12, big);
  uint32_t redMask = field(14, big), greenMask = field(15, big), blueMask = field(16, big);
  uint32_t colors = field(19, big);
  // The pixels follow the header, which includes the window name, and a colour table of 12-byte
  // entries. For example, a header of 104 bytes and 256 colours start the pixels at 3176.
  size_t offset = headerSize + static_cast<size_t>(colors) * 12;
  if (bitsPerPixel != 32 || data.size() < offset + static_cast<size_t>(bytesPerLine) * height) return std::nullopt;
  // The masked bits are shifted down to bit 0: mask 0xFF0000 on 0x123456 gives 0x12. A zero mask
  // gives 0, since ctz of 0 is undefined.
  auto channel = [](uint32_t v, uint32_t mask) {
    if (!mask) return 0u;
    return (v & mask) >> __builtin_ctz(mask);
  };
  TScreenImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t v = 0;
      // Each row starts bytesPerLine after the previous one, which allows for padding beyond
      // 4*width.
      std::memcpy(&v, data.data() + offset + static_cast<size_t>(y) * bytesPerLine + 4 * static_cast<size_t>(x), 4);
      // Repacking into 0xRRGGBB lets screen pixels be compared with ReadPng's pixels by ==.
      img.pixels[static_cast<size_t>(y) * width + x] =
          (channel(v, redMask) << 16) | (channel(v, greenMask) << 8) | channel(v, blueMask);
    }
  return img;
}

std::optional<TScreenImage> ReadPng(const fs::path& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns an error surface rather than null, and that surface must still be
  // destroyed.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  TScreenImage img;
  img.width = cairo_image_surface_get_width(s);
  img.height = cairo_image_surface_get_height(s);
  // The data is native-endian 32-bit words whose low 24 bits are RGB. With ARGB32 these are
  // premultiplied by alpha, so only opaque pixels keep their exact colour once alpha is masked
  // off.
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t v = 0;
      // stride may exceed 4*width, so rows are addressed through it.
      std::memcpy(&v, data + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x), 4);
      img.pixels[static_cast<size_t>(y) * img.width + x] = v & 0xFFFFFF;
    }
  cairo_surface_destroy(s);
  return img;
}

TTempDir::TTempDir() {
  std::string pattern = (fs::temp_directory_path() / "korvane-sdl-XXXXXX").string();
  // When mkdtemp fails, path_ stays empty and the destructor removes nothing.
  const char* made = mkdtemp(pattern.data());
  path_ = made ? made : "";
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

fs::path TTempDir::Write(const std::string& name, const std::string& text) const {
  fs::path p = path_ / name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path reaches a child. The path is returned even when the write failed.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

}  // namespace xtest
