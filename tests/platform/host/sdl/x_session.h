// Helpers for tests that run programs inside the test's own X server: child
// processes with their output in files, lines awaited with a deadline, xdotool
// commands, a process's CPU time, and the server's framebuffer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

namespace fs = std::filesystem;

// Why tests that need an X server cannot run here, or empty when they can.
std::string MissingXReason();
// True when the named program is on PATH.
bool HaveTool(const std::string& name);

// Runs a command to its end, at most timeoutMs; the exit status (-1 after a timeout
// or a signal). Standard output is returned in out when given.
int RunCommand(const std::vector<std::string>& args, int timeoutMs, std::string* out = nullptr);

// A program started in the background with its output in files of dir.
class TChild {
 public:
  TChild(const std::vector<std::string>& args, const fs::path& dir, const std::string& name);
  ~TChild();  // kills a child still running
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  pid_t Pid() const { return pid_; }
  std::string Out() const;
  std::string Err() const;
  std::vector<std::string> OutLines() const;
  // Waits until standard output has a line starting with prefix (that line), or
  // nothing when the time ran out or the program ended without it.
  std::optional<std::string> WaitForLine(const std::string& prefix, int timeoutMs);
  // Waits for the end: the exit status, or -1 (the program is killed) after timeoutMs.
  int Wait(int timeoutMs);
  // The signal that ended the program (SIGKILL when Wait ran out of time), or 0.
  int EndSignal() const { return endSignal_; }
  bool Running();
  // CPU time the process used so far, in seconds (user and system).
  double CpuSeconds() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  int endSignal_ = 0;
  fs::path out_;
  fs::path err_;
};

// The window of a visible top-level window titled exactly title, waiting up to
// timeoutMs for it to appear; 0 when none came.
unsigned long FindWindow(const std::string& title, int timeoutMs);
struct TWindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<TWindowGeometry> WindowGeometry(unsigned long window);
// Moves the pointer to (x, y) of the window and clicks the left button.
bool ClickAt(unsigned long window, int x, int y);

// A picture of the X server's screen as 0xRRGGBB pixels, read from the framebuffer
// file Xvfb keeps in KORVANE_XVFB_FBDIR; nothing when there is none.
struct TScreenImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
std::optional<TScreenImage> ReadScreen();
// A PNG as 0xRRGGBB pixels.
std::optional<TScreenImage> ReadPng(const fs::path& path);

// A fresh folder for one test, removed with the object.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const fs::path& Path() const { return path_; }
  fs::path Write(const std::string& name, const std::string& text) const;

 private:
  fs::path path_;
};

}  // namespace xtest
