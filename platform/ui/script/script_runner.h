// TScriptRunner: runs a UI script inside the application's message loop. Each idle
// turn of the loop runs one command, also inside modal loops, so a command that opens
// a message box is followed by the `answer` that closes it. A failed `expect` ends
// the program with exit status 3; any other script error with status 2; both name
// the script's line on standard error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ui/controls/application.h"
#include "ui/script/script.h"

namespace ui {

class TComponent;
class TControl;

inline constexpr int kExitScriptError = 2;
inline constexpr int kExitExpectFailed = 3;

class TScriptRunner : public IApplicationDriver {
 public:
  // name: how messages call the script (its file name).
  TScriptRunner(std::string name, std::vector<TScriptCommand> commands, std::string screenshot = {});
  // Reads and parses a script file; EScriptError naming the file and line.
  static TScriptRunner FromFile(const std::string& path, const std::string& screenshot = {});

  void StartupDone() override;
  bool Step() override;
  bool Finished() const { return next_ >= commands_.size(); }

  // Where print writes and errors go (standard output and error by default).
  void SetOutput(std::ostream* out, std::ostream* err) {
    out_ = out;
    err_ = err;
  }

  // Runs one command now; errors are EScriptError (expect failures included, with
  // Failed() telling them apart).
  void Execute(const TScriptCommand& command);
  bool LastFailureWasExpect() const { return expectFailed_; }

 private:
  TComponent* Component(const std::string& path, int line) const;
  TControl* Control(const std::string& path, int line) const;
  // Splits "C.Prop.Sub" into the component and the property path.
  TComponent* SplitTarget(const std::string& target, std::string& property, int line) const;
  std::string ReadProperty(TComponent* c, const std::string& property, int line) const;
  void WriteProperty(TComponent* c, const std::string& property, const std::string& value, int line) const;
  void Screenshot(const std::string& file, const std::string& component, int line) const;
  void Fail(const std::string& message, int line, int status);
  void FinishScreenshot();

  std::string name_;
  std::vector<TScriptCommand> commands_;
  std::string screenshot_;
  size_t next_ = 0;
  bool screenshotTaken_ = false;
  bool expectFailed_ = false;
  std::ostream* out_;
  std::ostream* err_;
};

// Writes a PNG of the form's window (or of control's area within it); rtl::Exception
// when the file cannot be written.
void SaveWindowScreenshot(const std::string& path, TControl* control = nullptr);

}  // namespace ui
