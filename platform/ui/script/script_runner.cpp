// Running UI scripts: component paths, input, properties, answers and screenshots.
#include "ui/script/script_runner.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/canvas_pixels.h"
#include "ui/core/property_access.h"
#include "ui/core/value_text.h"

namespace ui {

namespace {

// Lower-cases byte by byte through unsigned char. Used for argument words and for symbol tokens in
// CanonicalTokens.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Splits at every dot and keeps empty segments: "Form1..A" gives {"Form1", "", "A"} and "" gives
// {""}. The result is therefore never empty, so SplitTarget can read parts[0].
std::vector<std::string> SplitDots(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Paths resolve from a modal form first, then the active form, then the main form. The result may
// still be null, which SplitTarget and SaveWindowScreenshot report.
TCustomForm* ActiveFormForScript() {
  if (TCustomForm* f = Screen->ModalForm()) return f;
  if (TCustomForm* f = Screen->ActiveForm()) return f;
  return Application->MainForm();
}

// Only shift, ctrl and alt set bits. Other words such as left or right are ignored here; Execute
// reads the button separately.
unsigned ModifierFlags(const std::vector<std::string>& words, size_t from) {
  unsigned shift = 0;
  for (size_t i = from; i < words.size(); ++i) {
    std::string w = Lower(words[i]);
    if (w == "shift") shift |= host::hsShift;
    if (w == "ctrl") shift |= host::hsCtrl;
    if (w == "alt") shift |= host::hsAlt;
  }
  return shift;
}

// Tokens of a value in form-file syntax, for comparing two texts by meaning
// ('a' + 'b' equals 'ab'; identifiers ignore letter case; 1.50 equals 1.5).
std::vector<std::string> CanonicalTokens(const std::string& text) {
  std::vector<std::string> out;
  TTextLexer lex(text);  // positioned on the first token
  while (lex.Kind() != TTextToken::End) {
    switch (lex.Kind()) {
      case TTextToken::Symbol: out.push_back("S" + Lower(lex.Text())); break;
      case TTextToken::Integer: out.push_back("I" + std::to_string(lex.IntValue())); break;
      case TTextToken::Float:
        out.push_back("F" + FormatFormFloat(ParseFormFloat(lex.FloatText())) + lex.FloatSuffix());
        break;
      case TTextToken::String:
        // A '+' char token that follows a string is dropped, and the next string is appended to
        // that string: 'a' + 'b' yields the single token Qab, the same as 'ab'. If no string comes
        // before the '+', the '+' is still dropped and a new Q token starts.
        if (!out.empty() && out.back() == "C+") {
          out.pop_back();
          // Every token carries a tag letter, so back()[0] is always readable.
          if (!out.empty() && out.back()[0] == 'Q') {
            out.back() += lex.Text();
            break;
          }
        }
        out.push_back("Q" + lex.Text());
        break;
      case TTextToken::Char: out.push_back("C" + lex.Text()); break;
      // Cannot be reached, because the loop stops at End; it is listed so the switch covers every
      // token kind.
      case TTextToken::End: break;
    }
    lex.Next();
  }
  return out;
}

// An unpublished property of the holder's class (Text, Caption, ItemIndex ...).
const TPropInfo* FindAnyProperty(const rtl::TObject& holder, const std::string& name) {
  // Searches every property the class info lists, published or not, by name in any letter case.
  // Returns nullptr when the object has no class info.
  const TClassInfo* info = ClassInfoOf(&holder);
  if (!info) return nullptr;
  for (const auto& p : info->AllProperties())
    if (SameText(p->name, name)) return p.get();
  return nullptr;
}

// The object and property a path names, unpublished last segments included.
TPropertyRef ResolveProperty(TComponent* c, const std::string& property) {
  // The published path is tried first. On failure, for "Font.Color", "Font" is resolved through
  // the published path, must be a class-kind property holding a non-null object, and "Color" is
  // looked up among all of that object's properties. Without a dot, the name is looked up on the
  // component itself. Each fallback failure rethrows the original EPropertyError.
  try {
    return FindPropertyPath(*c, property);
  } catch (const EPropertyError&) {
    size_t dot = property.rfind('.');
    rtl::TObject* holder = c;
    if (dot != std::string::npos) {
      TPropertyRef owner = FindPropertyPath(*c, property.substr(0, dot));
      if (owner.prop->kind != TPropKind::Class) throw;
      holder = owner.prop->getObject(*owner.object);
      if (!holder) throw;
    }
    const TPropInfo* p = FindAnyProperty(*holder, dot == std::string::npos ? property : property.substr(dot + 1));
    if (!p) throw;
    return {holder, p};
  }
}

}  // namespace

// print and error output go to std::cout and std::cerr until SetOutput replaces them.
TScriptRunner::TScriptRunner(std::string name, std::vector<TScriptCommand> commands, std::string screenshot)
    : name_(std::move(name)),
      commands_(std::move(commands)),
      screenshot_(std::move(screenshot)),
      out_(&std::cout),
      err_(&std::cerr) {}

TScriptRunner TScriptRunner::FromFile(const std::string& path, const std::string& screenshot) {
  // Binary mode passes bytes through unchanged; Trim later removes any carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EScriptError(path + ": cannot open the script", 0);
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return TScriptRunner(path, ParseScript(ss.str()), screenshot);
  } catch (const EScriptError& e) {
    throw EScriptError(path + ":" + std::to_string(e.Line()) + ": " + e.Message(), e.Line());
  }
}

void TScriptRunner::StartupDone() {
  // With no commands, Step never runs one, so the closing screenshot is taken here, right after
  // startup.
  if (commands_.empty()) FinishScreenshot();
}

void TScriptRunner::FinishScreenshot() {
  // screenshotTaken_ is set before the capture is tried, so a failing capture is not retried on
  // later turns.
  if (screenshot_.empty() || screenshotTaken_) return;
  screenshotTaken_ = true;
  try {
    // Pending messages are processed first, so the picture shows the effects of the last command.
    Application->ProcessMessages();
    SaveWindowScreenshot(screenshot_);
  } catch (const std::exception& e) {
    *err_ << screenshot_ << ": " << e.what() << std::endl;
    Application->SetExitCode(kExitScriptError);
    Application->Terminate();
  }
}

void TScriptRunner::Fail(const std::string& message, int line, int status) {
  *err_ << name_ << ":" << line << ": " << message << std::endl;
  Application->SetExitCode(status);
  Application->Terminate();
}

// Returns false when no command was run, because the application is terminating or the script is
// finished. Returns true after running a command, even one that failed.
bool TScriptRunner::Step() {
  if (Application->Terminated()) return false;
  if (Finished()) {
    FinishScreenshot();
    return false;
  }
  // next_ advances before the command runs, so a failing command is never run a second time.
  const TScriptCommand& c = commands_[next_++];
  try {
    // Cleared per command. Execute sets it only just before throwing an expect mismatch, which
    // selects kExitExpectFailed (3) instead of kExitScriptError (2).
    expectFailed_ = false;
    Execute(c);
    // Lets the command's effects settle before the next turn; skipped once quit or a failure has
    // ended the application.
    if (!Application->Terminated()) Application->ProcessMessages();
  } catch (const EScriptError& e) {
    Fail(e.Message(), c.line, expectFailed_ ? kExitExpectFailed : kExitScriptError);
  } catch (const std::exception& e) {
    Fail(e.what(), c.line, kExitScriptError);
  }
  // The final screenshot is taken in the same turn as the last command, unless that command ended
  // the application.
  if (Finished() && !Application->Terminated()) FinishScreenshot();
  return true;
}

// --- Components ----------------------------------------------------------------------

TComponent* TScriptRunner::Component(const std::string& path, int line) const {
  // The path must name components only. Leftover segments count as a property part, which is an
  // error here: "Form1.Button1.Caption" reports the component as not found.
  std::string property;
  TComponent* c = SplitTarget(path, property, line);
  if (!property.empty()) throw EScriptError("component '" + path + "' not found", line);
  return c;
}

// A control must also be showing, because clicks and pictures work in screen positions.
TControl* TScriptRunner::Control(const std::string& path, int line) const {
  auto* c = dynamic_cast<TControl*>(Component(path, line));
  if (!c) throw EScriptError("'" + path + "' is not a control", line);
  if (!c->Showing()) throw EScriptError("'" + path + "' is not showing", line);
  return c;
}

TComponent* TScriptRunner::SplitTarget(const std::string& target, std::string& property, int line) const {
  // parts[0] may be the root form's own name, a component the root owns, or the name of any form
  // on Screen; otherwise it is an error. From there, the path descends through owned components
  // for as long as names match. Example: "Form1.Panel1.Edit1.Font.Size" gives component Edit1 and
  // property "Font.Size".
  TCustomForm* root = ActiveFormForScript();
  if (!root) throw EScriptError("there is no active form", line);
  std::vector<std::string> parts = SplitDots(target);
  size_t i = 0;
  TComponent* c = root;
  if (SameText(parts[0], root->Name())) {
    i = 1;
  } else if (TComponent* found = root->FindComponent(parts[0])) {
    c = found;
    i = 1;
  } else {
    // Another form of the application, by name.
    for (int f = 0; f < Screen->FormCount(); ++f) {
      if (SameText(Screen->Forms(f)->Name(), parts[0])) {
        c = Screen->Forms(f);
        i = 1;
        break;
      }
    }
    if (i == 0) throw EScriptError("component '" + parts[0] + "' not found", line);
  }
  while (i < parts.size()) {
    TComponent* child = c->FindComponent(parts[i]);
    // The first segment that is not an owned component ends the component part. It and all later
    // segments, joined with dots, become property.
    if (!child) break;
    c = child;
    ++i;
  }
  property.clear();
  // property stays empty when the whole path names components. Component requires that;
  // ReadProperty and WriteProperty reject it.
  for (size_t k = i; k < parts.size(); ++k) property += (property.empty() ? "" : ".") + parts[k];
  return c;
}

// --- Properties ------------------------------------------------------------------------

std::string TScriptRunner::ReadProperty(TComponent* c, const std::string& property, int line) const {
  if (property.empty()) throw EScriptError("a property name is missing", line);
  try {
    TPropertyRef r = ResolveProperty(c, property);
    // The text uses form-file syntax, the same syntax expect compares against.
    return FormatPropertyText(*r.object, *r.prop);
  } catch (const EPropertyError& e) {
    throw EScriptError(e.Message(), line);
  }
}

void TScriptRunner::WriteProperty(TComponent* c, const std::string& property, const std::string& value,
                                  int line) const {
  if (property.empty()) throw EScriptError("a property name is missing", line);
  try {
    // The published path through SetPropertyText is tried first; the fallback below runs only when
    // that throws EPropertyError.
    SetPropertyText(*c, property, value, ActiveFormForScript());
    return;
  } catch (const EPropertyError& e) {
    // Unpublished properties of the standard controls (Text, Caption ...) are
    // settable too, for the scalar kinds.
    TPropertyRef r;
    try {
      r = ResolveProperty(c, property);
    } catch (const EPropertyError&) {
      throw EScriptError(e.Message(), line);
    }
    // The fallback covers only properties that ResolveProperty finds, that are unpublished and
    // that have a setter. Otherwise the published lookup's message is reported.
    if (r.prop->published || !r.prop->setValue) throw EScriptError(e.Message(), line);
    TTextLexer lex(value);  // positioned on the first token
    rtl::Variant v;
    std::string text;
    // Accepted values: a string, or strings joined by '+' ('a' + 'b' sets "ab"); an integer; True
    // or False; an enum identifier, stored as its ordinal; or a name from the property's identMap.
    // Anything else, floats included, is rejected.
    switch (lex.Kind()) {
      case TTextToken::String:
        text = lex.Text();
        for (lex.Next(); lex.IsChar('+'); lex.Next()) {
          lex.Next();
          text += lex.Text();
        }
        v = rtl::Variant(text);
        break;
      case TTextToken::Integer: v = rtl::Variant(lex.IntValue()); lex.Next(); break;
      case TTextToken::Symbol:
        // True and False are tested before the enum names.
        if (lex.IsSymbol("True") || lex.IsSymbol("False")) {
          v = rtl::Variant(lex.IsSymbol("True"));
        } else if (r.prop->enumInfo && r.prop->enumInfo->Ordinal(lex.Text()) >= 0) {
          v = rtl::Variant(static_cast<int32_t>(r.prop->enumInfo->Ordinal(lex.Text())));
        } else if (r.prop->identMap && r.prop->identMap->ValueOf(lex.Text())) {
          v = rtl::Variant(*r.prop->identMap->ValueOf(lex.Text()));
        } else {
          throw EScriptError("Invalid value '" + value + "' for property " + r.prop->name, line);
        }
        lex.Next();
        break;
      default: throw EScriptError("Invalid value '" + value + "' for property " + r.prop->name, line);
    }
    // Any token left after the value, as in "5 6", makes the whole value invalid.
    if (lex.Kind() != TTextToken::End) throw EScriptError("Invalid value '" + value + "' for property " + r.prop->name, line);
    try {
      // An rtl::Exception from the setter becomes a script error on this command's line.
      r.prop->setValue(*r.object, v);
    } catch (const rtl::Exception& ex) {
      throw EScriptError(ex.Message(), line);
    }
  }
}

// --- Screenshots -------------------------------------------------------------------------

void SaveWindowScreenshot(const std::string& path, TControl* control) {
  // Without a control, the whole active form is captured. With a control, its parent form's window
  // is captured and then cropped to the control. The form needs an allocated handle with a host
  // window either way.
  TCustomForm* form = control ? control->GetParentForm() : ActiveFormForScript();
  if (!form || !form->HandleAllocated() || !form->WindowHandle()->HostWindow())
    throw rtl::Exception("there is no form to take a picture of");
  HWND top = form->WindowHandle();
  // The frame is invalidated and pending paints are run, so the surface holds current content
  // before it is copied.
  InvalidateWindowFrame(top);
  PaintPendingWindows();
  cairo_surface_t* surface = top->HostWindow()->Surface();
  TRect area = LogicalBounds(surface);
  if (control) {
    // The crop is in the top window's logical coordinates: the control's screen position minus the
    // window's origin. A windowed control with a handle uses its own window origin and its full
    // Width and Height; other controls use their client origin and client size.
    TPoint o = WindowScreenOrigin(top);
    TPoint p = control->ClientToScreen({0, 0});
    TRect cr = control->GetClientRect();
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->HandleAllocated()) {
      TPoint wo = WindowScreenOrigin(w->WindowHandle());
      area = IntersectRect(area, Bounds(wo.X - o.X, wo.Y - o.Y, w->Width(), w->Height()));
    } else {
      area = IntersectRect(area, Bounds(p.X - o.X, p.Y - o.Y, cr.Width(), cr.Height()));
    }
    // A control lying wholly outside the window's surface leaves an empty intersection.
    if (area.IsEmpty()) throw rtl::Exception("the control has no visible area");
  }
  // A scaled desktop's surface holds scale x scale pixels per logical one; the picture
  // keeps them all, as the screen shows them.
  TRect pixels = PixelAccess(surface).DeviceRect(area);
  // At a device scale of 2, a 100x50 logical area becomes a 200x100 image. The context is scaled
  // by sx and sy, and the source is offset by the device position divided by the scale, so device
  // pixel pixels.Left lands at 0.
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(surface, &sx, &sy);
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.Width(), pixels.Height());
  cairo_t* cr = cairo_create(shot);
  // SOURCE copies the pixels instead of blending them onto the new surface.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Pixel for pixel: the source's logical units scaled back to its own pixels.
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, surface, -pixels.Left / sx, -pixels.Top / sy);
  // Nearest filtering avoids smoothing, so each pixel is copied unchanged.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(shot, path.c_str());
  // The image surface is released before the status is checked, so it is freed on both paths.
  cairo_surface_destroy(shot);
  if (status != CAIRO_STATUS_SUCCESS)
    throw rtl::Exception("cannot write " + path + ": " + cairo_status_to_string(status));
}

void TScriptRunner::Screenshot(const std::string& file, const std::string& component, int line) const {
  // The component is resolved outside the try; its errors are already EScriptError with the line.
  TControl* c = component.empty() ? nullptr : Control(component, line);
  try {
    SaveWindowScreenshot(file, c);
  } catch (const rtl::Exception& e) {
    throw EScriptError(e.Message(), line);
  }
}

// --- Commands ----------------------------------------------------------------------------

void TScriptRunner::Execute(const TScriptCommand& c) {
  const auto& a = c.args;
  if (c.verb == "click") {
    TControl* ctl = Control(a[0], c.line);
    TRect cr = ctl->GetClientRect();
    // Without coordinates, the click lands at the client centre: an 80x30 client gives (40, 15).
    // Points are client coordinates, converted to screen coordinates below.
    TPoint p{cr.Width() / 2, cr.Height() / 2};
    size_t next = 1;
    if (a.size() >= 3 && !a[1].empty() && (std::isdigit(static_cast<unsigned char>(a[1][0])) || a[1][0] == '-')) {
      p = {std::stoi(a[1]), std::stoi(a[2])};
      next = 3;
    }
    std::string how = a.size() > next ? Lower(a[next]) : "";
    host::THostButton button = how == "right" ? host::THostButton::Right : host::THostButton::Left;
    TPoint s = ctl->ClientToScreen(p);
    int presses = how == "double" ? 2 : 1;
    // A double click sends two press and release pairs, with click counts 1 and then 2. Messages
    // are processed between press and release, so handlers of the press run first.
    for (int i = 1; i <= presses; ++i) {
      InputRouter().MouseButtonAt(s, button, true, 0, i);
      Application->ProcessMessages();
      InputRouter().MouseButtonAt(s, button, false, 0, i);
    }
  } else if (c.verb == "mouse") {
    TControl* ctl = Control(a[1], c.line);
    TPoint s = ctl->ClientToScreen({std::stoi(a[2]), std::stoi(a[3])});
    unsigned shift = ModifierFlags(a, 4);
    // "right" in any modifier position selects the right button; otherwise the left one is used.
    bool right = std::any_of(a.begin() + 4, a.end(), [](const std::string& w) { return Lower(w) == "right"; });
    host::THostButton button = right ? host::THostButton::Right : host::THostButton::Left;
    std::string what = Lower(a[0]);
    if (what == "move") {
      // A move carries over the held mouse-button bits from HeldShift, so a drag begun by mouse
      // down keeps its button, and adds the script's modifiers.
      InputRouter().MouseMoveAt(s, shift | (HeldShift() & (host::hsLeft | host::hsRight | host::hsMiddle)));
    } else {
      InputRouter().MouseButtonAt(s, button, what == "down", shift | (HeldShift() & ~7u), 1);
    }
  } else if (c.verb == "key" || c.verb == "type" || c.verb == "focus") {
    // key, type and focus first give the focus to a windowed control and process messages, so the
    // focus change has completed before any input arrives.
    TComponent* comp = Component(a[0], c.line);
    auto* w = dynamic_cast<TWinControl*>(comp);
    if (!w) throw EScriptError("'" + a[0] + "' cannot take the focus", c.line);
    if (!w->CanFocus() || !w->Showing()) throw EScriptError("'" + a[0] + "' cannot take the focus", c.line);
    w->SetFocus();
    Application->ProcessMessages();
    if (c.verb == "key") {
      int vk = VirtualKeyOfName(a[1]);
      unsigned shift = ModifierFlags(a, 2);
      InputRouter().Key(vk, true, shift);
      // The character the key types by itself (control characters come with the key).
      if (!(shift & (host::hsCtrl | host::hsAlt))) {
        char32_t ch = 0;
        if (vk == VK_SPACE) ch = U' ';
        else if (vk >= '0' && vk <= '9') ch = static_cast<char32_t>(vk);
        else if (vk >= 'A' && vk <= 'Z') ch = static_cast<char32_t>((shift & host::hsShift) ? vk : vk + 32);
        if (ch) InputRouter().Char(ch);
      }
      InputRouter().Key(vk, false, shift);
    } else if (c.verb == "type") {
      const std::string& text = a[1];
      // An ASCII letter, digit or space gets key down, the character and key up; a capital letter
      // is sent with shift. Other ASCII bytes, such as '.', send only the character.
      for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
          int vk = 0;
          unsigned shift = 0;
          if (std::isalpha(b)) {
            vk = std::toupper(b);
            if (std::isupper(b)) shift = host::hsShift;
          } else if (std::isdigit(b)) {
            vk = b;
          } else if (b == ' ') {
            vk = VK_SPACE;
          }
          if (vk) InputRouter().Key(vk, true, shift);
          InputRouter().Char(static_cast<char32_t>(b));
          if (vk) InputRouter().Key(vk, false, shift);
          ++i;
        } else {
          // The UTF-8 lead byte gives the sequence length: 0xF0 and above is four bytes, 0xE0 and
          // above three, otherwise two. The whole sequence goes in as host text.
          size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
          InputRouter().HostText(nullptr, text.substr(i, len));
          i += len;
        }
      }
    }
  } else if (c.verb == "wait") {
    uint32_t ms = static_cast<uint32_t>(std::stoul(a[0]));
    // A virtual clock is advanced at once. Otherwise the loop waits in real time, pumping events
    // until the nearer of the deadline and the next timer, and never for less than 1 ms.
    if (CurrentHost().HasVirtualClock()) {
      AdvanceTime(ms);
    } else {
      uint32_t deadline = GetTickCount() + ms;
      // The signed difference keeps the test right when the tick counter wraps around.
      while (static_cast<int32_t>(deadline - GetTickCount()) > 0 && !Application->Terminated()) {
        Application->ProcessMessages();
        int delay = NextTimerDelay();
        int rest = static_cast<int>(deadline - GetTickCount());
        CurrentHost().PumpEvents(std::max(1, delay < 0 ? rest : std::min(rest, delay)));
      }
    }
  } else if (c.verb == "answer") {
    static const std::pair<const char*, TModalResult> answers[] = {
        {"yes", mrYes}, {"no", mrNo}, {"ok", mrOk}, {"cancel", mrCancel},
        {"abort", mrAbort}, {"retry", mrRetry}, {"ignore", mrIgnore}, {"all", mrAll}};
    // The parser has already checked the answer word, so mr is always set to a real result here.
    TModalResult mr = mrNone;
    for (auto& [n, r] : answers)
      if (Lower(a[0]) == n) mr = r;
    // An open modal form is answered now; otherwise the answer goes to QueueModalAnswer.
    if (TCustomForm* modal = Screen->ModalForm()) {
      TApplication::AnswerModal(*modal, mr);
    } else {
      Application->QueueModalAnswer(mr);
    }
  } else if (c.verb == "set") {
    std::string property;
    TComponent* comp = SplitTarget(c.target, property, c.line);
    WriteProperty(comp, property, c.rest, c.line);
  } else if (c.verb == "print") {
    std::string property;
    TComponent* comp = SplitTarget(c.target, property, c.line);
    *out_ << ReadProperty(comp, property, c.line) << std::endl;
  } else if (c.verb == "expect") {
    std::string property;
    TComponent* comp = SplitTarget(c.target, property, c.line);
    // Values are compared as canonical tokens, so 'a' + 'b' matches 'ab', 1.50 matches 1.5, and
    // the letter case of identifiers is ignored. Only an error in reading the expected text is
    // rewrapped.
    std::string actual = ReadProperty(comp, property, c.line);
    std::vector<std::string> want;
    try {
      want = CanonicalTokens(c.rest);
    } catch (const rtl::Exception& e) {
      throw EScriptError("cannot read the expected value: " + e.Message(), c.line);
    }
    if (want != CanonicalTokens(actual)) {
      // Set just before the throw, so Step ends the program with exit status 3.
      expectFailed_ = true;
      throw EScriptError("expect " + c.target + ": expected " + c.rest + " but found " + actual, c.line);
    }
  } else if (c.verb == "screenshot") {
    Screenshot(a[0], a.size() > 1 ? a[1] : std::string(), c.line);
  } else if (c.verb == "quit") {
    // After quit, Step skips processing messages and the closing screenshot.
    Application->Terminate();
  }
}

}  // namespace ui
