// Another X client asking for the clipboard text, as a pasting program does, with
// its own connection to the test's display.
#pragma once

#include <optional>
#include <string>

namespace xtest {

class TClipboardClient {
 public:
  TClipboardClient();
  ~TClipboardClient();
  TClipboardClient(const TClipboardClient&) = delete;
  TClipboardClient& operator=(const TClipboardClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // True when some program owns the clipboard.
  bool ClipboardOwned() const;
  // Asks for the text on behalf of a window that is destroyed at once, before the
  // owner can answer.
  void RequestForVanishedWindow();
  // Asks for the text for a window that stays.
  void Request();
  // The answer to Request once it came (empty text when the owner refused), or
  // nothing yet. Never waits.
  std::optional<std::string> Answer();

 private:
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
};

}  // namespace xtest
