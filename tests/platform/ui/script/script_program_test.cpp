// The platform options and scripts end to end: the demo program run as a process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the process did not exit normally.
struct TRunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class ScriptProgramTest : public ::testing::Test {
 protected:
  // The directory is named by process id and test name, so concurrent runs and tests never share
  // files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvane-script-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the full path, for use as a script argument.
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Runs the demo through the shell from dir_, so relative outputs such as shot.png land there,
  // and stdout and stderr are captured to files. Arguments are pasted in unquoted, so callers
  // quote paths themselves.
  TRunResult Run(const std::string& args) {
    std::string cmd = std::string("cd '") + dir_.string() + "' && '" + KORVANE_SCRIPT_DEMO + "' " + args + " > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    TRunResult r;
    // WEXITSTATUS is only meaningful after a normal exit, hence the check first.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }
  fs::path dir_;
};

TEST_F(ScriptProgramTest, ClickAnswerExpectAndPrint) {
  std::string script = Write("greet.ui",
                             "# Greet and confirm\n"
                             "click Button1\n"
                             "answer OK\n"
                             "expect Panel1.Caption = 'Hello'\n"
                             "print Form1.Caption\n"
                             "click SpeedButton1\n"
                             "print List1.TopLine\n"
                             "key List1 Down\n"
                             "expect List1.TopLine = 2\n");
  TRunResult r = Run("--host=headless --script " + script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "'Script demo'\n1\n");
}

// A failed expect gives status 3 and a message of the form "path:line: expect target: expected X
// but found Y".
TEST_F(ScriptProgramTest, FailedExpectGivesStatus3AndTheLine) {
  std::string script = Write("fail.ui",
                             "click Button1\n"
                             "answer Cancel\n"
                             "expect Panel1.Caption = 'Hello'\n");
  TRunResult r = Run("--host=headless --script=" + script);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, script + ":3: expect Panel1.Caption: expected 'Hello' but found 'Cancelled'\n");
}

TEST_F(ScriptProgramTest, ScriptThatDoesNotParseRunsNothing) {
  std::string script = Write("bad.ui", "click Button1\npress Button2\n");
  TRunResult r = Run("--host=headless --script=" + script);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, script + ":2: unknown command 'press'\n");
}

// Each kind of bad option ends with status 2: an unknown host, a script file that cannot be
// opened, and --script with no value.
TEST_F(ScriptProgramTest, BadOptionsAreReported) {
  TRunResult r = Run("--host=mainframe");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Unknown host 'mainframe': use headless or sdl\n");
  r = Run("--host=headless --script=missing.ui");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.ui: cannot open the script"), std::string::npos) << r.err;
  r = Run("--host=headless --script");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Option --script needs a value\n");
}

// Two clicks on the down arrow give 2. Holding it 650 ms repeats the step until 6. Dragging the
// thumb far past the bottom stops at 43, and the up arrow then gives 42.
TEST_F(ScriptProgramTest, ScrollBarClicksAndDragsDriveTheList) {
  // The list is 200 x 120 with a 2-pixel client edge: its bar lies right of the
  // 180-pixel client area, 116 high, with 16-pixel arrows at both ends (client
  // y -2..14 and 100..116). 50 lines of 16 pixels, 7 visible: positions 0..43.
  std::string script = Write("scroll.ui",
                             "click List1 188 108\n"
                             "click List1 188 108\n"
                             "expect List1.TopLine = 2\n"
                             "mouse down List1 188 108\n"
                             "wait 650\n"
                             "mouse up List1 188 108\n"
                             "expect List1.TopLine = 6\n"
                             "mouse down List1 188 30\n"
                             "mouse move List1 188 200\n"
                             "expect List1.TopLine = 43\n"
                             "mouse up List1 188 200\n"
                             "click List1 188 2\n"
                             "expect List1.TopLine = 42\n");
  TRunResult r = Run("--host=headless --script=" + script);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ScriptProgramTest, FormReadFromAFileRunsItsHandlers) {
  std::string script = Write("file.ui",
                             "print Form1.Caption\n"
                             "expect Panel1.Caption = 'Loaded'\n"
                             "click Button1\n"
                             "answer OK\n"
                             "expect Panel1.Caption = 'Hello'\n"
                             "print List1.LineCount\n"
                             "print Form1.ClientWidth\n");
  // The form file's path is quoted for the shell. That form has its own caption, a Panel1 reading
  // 'Loaded', 10 lines and a 250-pixel client width.
  TRunResult r = Run("--host=headless --script=" + script + " '" + KORVANE_SCRIPT_TEST_DIR + "/demo_form.txt'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "'Form from a file'\n10\n250\n");
}

// Without a script, the whole form is captured. A PNG's signature has "PNG" at bytes 1..3, and the
// IHDR width and height are big-endian 32-bit values at offsets 16 and 20.
TEST_F(ScriptProgramTest, ScreenshotIsAPngOfTheForm) {
  TRunResult r = Run("--host=headless --screenshot=shot.png");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string png = Read(dir_ / "shot.png");
  ASSERT_GT(png.size(), 100u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height in the header: the form is 330 x 210.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 330);
  EXPECT_EQ(be32(20), 210);
}

TEST_F(ScriptProgramTest, ScreenshotOfOneComponent) {
  std::string script = Write("part.ui", "screenshot panel.png Panel1\n");
  TRunResult r = Run("--host=headless --script=" + script);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string png = Read(dir_ / "panel.png");
  ASSERT_GT(png.size(), 24u);
  // The panel spans the form's client width: 330 less two 3-pixel dialog frames.
  int width = (static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]);
  EXPECT_EQ(width, 324);
}

}  // namespace
