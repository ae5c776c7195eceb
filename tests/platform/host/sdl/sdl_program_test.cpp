// The SDL host end to end: the form program runs in the test's X server and is
// driven from outside by real X input (xdotool); its own UI scripts report what
// arrived. Also: an idle form sleeps, and clipboard text crosses between programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>

#include "x_session.h"

namespace {

using namespace xtest;

// Generous bounds: the machines that run this may be heavily loaded.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 30000;

class SdlProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = MissingXReason();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  std::unique_ptr<TChild> Start(const std::string& name, std::vector<std::string> args) {
    std::vector<std::string> argv{KORVANE_SDL_FORM_PROGRAM, "--host=sdl"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<TChild>(argv, dir_.Path(), name);
  }

  // The program's window (titled after its process) and where its controls are.
  struct TShown {
    unsigned long window = 0;
    std::map<std::string, std::pair<int, int>> at;
  };
  TShown WaitShown(TChild& p) {
    TShown s;
    if (!p.WaitForLine("at Button2 ", kStartMs)) {
      ADD_FAILURE() << "the program did not start: " << p.Err();
      return s;
    }
    ReadPlaces(p, s);
    s.window = FindWindow("Korvane SDL " + std::to_string(p.Pid()), kStartMs);
    EXPECT_NE(s.window, 0u) << "no window appeared: " << p.Err();
    return s;
  }
  // The places the program printed so far ("at Name X Y").
  static void ReadPlaces(const TChild& p, TShown& s) {
    for (const std::string& line : p.OutLines()) {
      std::stringstream ss(line);
      std::string word, name;
      int x = 0, y = 0;
      if (ss >> word >> name >> x >> y && word == "at") s.at[name] = {x, y};
    }
  }
  // How many pixels of the program's picture of its window the X server shows alike
  // where the window is.
  static size_t PixelsOnScreen(const TScreenImage& png, const TScreenImage& screen, const TWindowGeometry& g) {
    size_t same = 0;
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        if (g.x + x < screen.width && g.y + y < screen.height && screen.At(g.x + x, g.y + y) == png.At(x, y)) ++same;
    return same;
  }
  static bool Click(const TShown& s, const std::string& control) {
    auto it = s.at.find(control);
    return it != s.at.end() && ClickAt(s.window, it->second.first, it->second.second);
  }

  TTempDir dir_;
};

TEST_F(SdlProgramTest, TypedTextAndButtonPressArriveFromTheXServer) {
  fs::path shot = dir_.Path() / "shot.png";
  fs::path onDone = dir_.Write("done.ui",
                               "screenshot " + shot.string() + "\n"
                               "print Edit1.Text\n"
                               "expect Edit1.Text = 'Hello, SDL 42'\n");
  auto p = Start("form", {onDone.string()});
  TShown s = WaitShown(*p);
  ASSERT_NE(s.window, 0u);

  ASSERT_TRUE(Click(s, "Edit1"));
  ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "30", "Hello, SDL 42"}, kStepMs), 0);
  ASSERT_TRUE(Click(s, "Button1"));
  auto printed = p->WaitForLine("'", kStepMs);
  ASSERT_TRUE(printed) << "Done did not run its script: " << p->Out() << p->Err();
  EXPECT_EQ(*printed, "'Hello, SDL 42'");
  ASSERT_TRUE(p->Running()) << "the script's expect failed: " << p->Err();

  // The program's own picture of its window is not blank ...
  auto png = ReadPng(shot);
  ASSERT_TRUE(png) << "no screenshot at " << shot;
  std::set<uint32_t> colours(png->pixels.begin(), png->pixels.end());
  EXPECT_GE(colours.size(), 4u) << "the screenshot is (nearly) one colour";

  // ... and the X server shows the same pixels where the window is.
  auto screen = ReadScreen();
  if (std::getenv("KORVANE_XVFB_FBDIR")) {
    ASSERT_TRUE(screen) << "cannot read the X server's framebuffer";
  }
  if (screen) {
    auto g = WindowGeometry(s.window);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->width, png->width);
    ASSERT_EQ(g->height, png->height);
    size_t same = PixelsOnScreen(*png, *screen, *g);
    // The pressed button may have been drawn again since; the rest must match.
    EXPECT_GE(same * 10, png->pixels.size() * 9) << same << " of " << png->pixels.size() << " pixels match";
    auto [ex, ey] = s.at["Edit1"];
    for (int dx = -90; dx <= 90; dx += 3)
      ASSERT_EQ(screen->At(g->x + ex + dx, g->y + ey), png->At(ex + dx, ey)) << "edit box differs at dx " << dx;
  }

  ASSERT_TRUE(Click(s, "Button2"));
  EXPECT_EQ(p->Wait(kStepMs), 0) << p->Err();
}

TEST_F(SdlProgramTest, WrongTextMakesTheProgramsExpectFail) {
  // The same path with a different expectation: the status tells the difference,
  // so the test above cannot pass by accident.
  fs::path onDone = dir_.Write("done.ui", "expect Edit1.Text = 'something else'\n");
  auto p = Start("form", {onDone.string()});
  TShown s = WaitShown(*p);
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(Click(s, "Edit1"));
  ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "30", "abc"}, kStepMs), 0);
  ASSERT_TRUE(Click(s, "Button1"));
  EXPECT_EQ(p->Wait(kStepMs), 3);
  EXPECT_NE(p->Err().find("expected 'something else' but found 'abc'"), std::string::npos) << p->Err();
}

TEST_F(SdlProgramTest, IdleFormUsesUnderTwoPercentOfACore) {
  fs::path startup = dir_.Write("startup.ui", "focus Edit1\nprint Form1.Name\n");
  auto p = Start("idle", {"--script=" + startup.string()});
  TShown s = WaitShown(*p);
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(p->WaitForLine("'Form1'", kStartMs)) << p->Err();
  // Start-up work (fonts, first paint) is over once the window is shown and the
  // script ran; what follows is the idle loop alone.
  double before = p->CpuSeconds();
  ASSERT_GE(before, 0.0);
  auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  double after = p->CpuSeconds();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double share = (after - before) / wall;
  RecordProperty("idle_cpu_percent", std::to_string(share * 100));
  std::cout << "idle CPU: " << (after - before) * 1000 << " ms in " << wall << " s (" << share * 100 << "%)\n";
  EXPECT_LT(share, 0.02) << "idle CPU " << share * 100 << "% over " << wall << " s";
  ASSERT_TRUE(Click(s, "Button2"));
  EXPECT_EQ(p->Wait(kStepMs), 0) << p->Err();
}

// Ctrl+C in a terminal and a session's SIGTERM end a form program as they end any
// other: the host must not turn them into events it then ignores.
TEST_F(SdlProgramTest, InterruptAndTerminateSignalsEndTheProgram) {
  for (int sig : {SIGINT, SIGTERM}) {
    auto p = Start("signal", {});
    TShown s = WaitShown(*p);
    ASSERT_NE(s.window, 0u);
    ASSERT_EQ(::kill(p->Pid(), sig), 0);
    p->Wait(kStepMs);
    EXPECT_EQ(p->EndSignal(), sig) << "signal " << sig << ": " << p->Err();
  }
}

TEST_F(SdlProgramTest, ClipboardTextCopiedInOneProgramIsPastedInAnother) {
  const std::string text = "Grüße aus A – 東京";
  fs::path copy = dir_.Write("copy.ui",
                             "set Edit1.Text = '" + text + "'\n"
                             "key Edit1 Home\n"
                             "key Edit1 End shift\n"
                             "key Edit1 C ctrl\n"
                             "print Form1.Name\n");
  auto a = Start("a", {"--script=" + copy.string()});
  TShown sa = WaitShown(*a);
  ASSERT_NE(sa.window, 0u);
  ASSERT_TRUE(a->WaitForLine("'Form1'", kStartMs)) << a->Err();

  // The copying program keeps running: on X it is the one that hands the text over.
  fs::path paste = dir_.Write("paste.ui",
                              "focus Edit1\n"
                              "key Edit1 V ctrl\n"
                              "print Edit1.Text\n"
                              "quit\n");
  auto b = Start("b", {"--script=" + paste.string()});
  EXPECT_EQ(b->Wait(kStartMs), 0) << b->Err();
  // print writes values in form-file syntax: characters beyond ASCII by code point.
  EXPECT_EQ(b->OutLines().back(), "'Gr'#252#223'e aus A '#8211' '#26481#20140") << b->Out();

  ASSERT_TRUE(a->Running()) << "the copying program ended: " << a->Err();
  ASSERT_TRUE(Click(sa, "Button2"));
  EXPECT_EQ(a->Wait(kStepMs), 0) << a->Err();
}

// At a desktop scale of 2 the program's picture of its window has the window's
// screen pixels and shows what the X server shows there.
TEST_F(SdlProgramTest, ScreenshotAtScaleTwoHasTheScreensPixels) {
  auto screen0 = ReadScreen();
  if (!screen0) GTEST_SKIP() << "the X server keeps no framebuffer file";
  fs::path shot = dir_.Path() / "shot.png";
  fs::path script = dir_.Write("shot.ui", "focus Edit1\nprint Form1.Name\n");
  std::vector<std::string> argv{"env", "KORVANE_SCALE=2", KORVANE_SDL_FORM_PROGRAM, "--host=sdl",
                                "--script=" + script.string(), "--screenshot=" + shot.string()};
  TChild p(argv, dir_.Path(), "scaled");
  TShown s = WaitShown(p);
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(p.WaitForLine("'Form1'", kStartMs)) << p.Err();
  auto g = WindowGeometry(s.window);
  ASSERT_TRUE(g);
  std::optional<TScreenImage> png;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
  while (!(png = ReadPng(shot)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(png) << "no screenshot at " << shot;
  EXPECT_EQ(png->width, g->width);
  EXPECT_EQ(png->height, g->height);
  auto screen = ReadScreen();
  ASSERT_TRUE(screen);
  size_t same = PixelsOnScreen(*png, *screen, *g);
  EXPECT_GE(same * 10, png->pixels.size() * 9) << same << " of " << png->pixels.size() << " pixels match";
}

// While the modal dialog is up, the form under it takes no input from the real
// mouse and keyboard: its Close button does nothing, and what is typed goes on into
// the dialog. Once the dialog is closed the form answers again.
TEST_F(SdlProgramTest, ModalDialogBlocksInputToTheFormUnderIt) {
  auto p = Start("modal", {});
  TShown s = WaitShown(*p);
  ASSERT_NE(s.window, 0u);
  ASSERT_TRUE(Click(s, "Button3"));
  ASSERT_TRUE(p->WaitForLine("at DialogOK ", kStepMs)) << p->Err();
  TShown d;
  d.window = FindWindow("Korvane SDL dialog " + std::to_string(p->Pid()), kStepMs);
  ASSERT_NE(d.window, 0u) << "no dialog appeared: " << p->Err();
  ReadPlaces(*p, d);
  ASSERT_TRUE(Click(d, "DialogEdit"));
  ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "30", "abc"}, kStepMs), 0);
  // The form's Close button, its edit box, and typing with the pointer over the form.
  ASSERT_TRUE(Click(s, "Button2"));
  ASSERT_TRUE(Click(s, "Edit1"));
  ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "30", "def"}, kStepMs), 0);
  ASSERT_TRUE(Click(d, "DialogOK"));
  auto closed = p->WaitForLine("modal ", kStepMs);
  ASSERT_TRUE(closed) << "the dialog did not close: " << p->Out() << p->Err();
  EXPECT_EQ(*closed, "modal 1 'abcdef'");
  ASSERT_TRUE(p->Running()) << "the form closed under its modal dialog";

  ASSERT_TRUE(Click(s, "Button2"));
  EXPECT_EQ(p->Wait(kStepMs), 0) << p->Err();
}

// Without a desktop the program must say so in one line and end with a non-zero
// status, whether the host was chosen by option or by KORVANE_HOST; SDL must not
// quietly fall back to windows nobody sees, where the program would wait forever.
TEST_F(SdlProgramTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  // A display number no server listens on.
  int free = 900;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free)) || fs::exists("/tmp/.X" + std::to_string(free) + "-lock"))
    ++free;
  const std::string absent = ":" + std::to_string(free);
  struct TCase {
    std::vector<std::string> env;
    std::string hostOption;
    std::string message;
  };
  const TCase cases[] = {
      {{"-u", "DISPLAY"}, "--host=sdl",
       "Host 'sdl' needs a desktop, but DISPLAY is not set (use --host=headless to run without one)"},
      {{"DISPLAY=" + absent}, "--host=sdl", "Host 'sdl' cannot open the display '" + absent + "': "},
      {{"DISPLAY=" + absent, "KORVANE_HOST=sdl"}, "", "Host 'sdl' cannot open the display '" + absent + "': "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.env.back() + " " + c.hostOption);
    // The leak checker of sanitized builds would add its list of suppressions.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string lsanOptions = std::string("LSAN_OPTIONS=") + (lsan ? lsan : "") + ":print_suppressions=0";
    std::vector<std::string> argv{"env", "-u", "WAYLAND_DISPLAY"};
    argv.insert(argv.end(), c.env.begin(), c.env.end());
    argv.push_back(lsanOptions);
    argv.push_back(KORVANE_SDL_FORM_PROGRAM);
    if (!c.hostOption.empty()) argv.push_back(c.hostOption);
    TChild p(argv, dir_.Path(), "nodisplay");
    EXPECT_EQ(p.Wait(kStepMs), 2) << p.Err();
    std::string err = p.Err();
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(p.Out().empty()) << p.Out();
  }
}

}  // namespace
