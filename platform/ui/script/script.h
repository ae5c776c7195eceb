// The UI script language, line by line. Blank lines and lines starting with # are
// skipped. C is a component path from the active form ("Button1", "Form1.Panel1");
// points are client coordinates of C; values are in the form-file text syntax.
//
//   click C [X Y] [right|double]
//   mouse down|move|up C X Y [left|right] [shift|ctrl|alt]
//   key C NAME [shift] [ctrl] [alt]        NAME: Up Down Left Right PageUp PageDown
//                                          Home End Space Enter Escape Tab Backspace
//                                          Insert Delete F1..F12, letters, digits
//   type C "text"
//   focus C
//   wait MS
//   answer Yes|No|OK|Cancel|Abort|Retry|Ignore|All
//   set C.Prop = VALUE
//   print C.Prop
//   expect C.Prop = VALUE
//   screenshot FILE [C]
//   quit
#pragma once

#include <string>
#include <vector>

#include "rtl/exceptions.h"

namespace ui {

// A script that cannot be run: the message names the file and line.
class EScriptError : public rtl::Exception {
 public:
  EScriptError(const std::string& message, int line) : Exception(message), line_(line) {}
  int Line() const { return line_; }
  const char* ClassName() const override { return "EScriptError"; }

 private:
  int line_;
};

struct TScriptCommand {
  int line = 0;                    // 1-based line in the script
  std::string verb;                // lower case
  std::vector<std::string> args;   // words and quoted strings (quotes removed)
  std::string rest;                // for set/expect: the value text after '='
  std::string target;              // for set/print/expect: the text before '=' (C.Prop)
};

// Splits a script into commands; EScriptError for an unknown command or wrong
// arguments, naming the line.
std::vector<TScriptCommand> ParseScript(const std::string& text);

// The virtual key of a key name ("PageDown", "F4", "A"), or 0.
int VirtualKeyOfName(const std::string& name);

}  // namespace ui
