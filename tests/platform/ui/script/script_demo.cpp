// A small program on the platform for the script tests and the screenshot: a form
// with a panel, buttons, a speed button, a bevel and a list with a scroll bar. With a
// form file argument the form is read from it; otherwise it is built in code.
#include <iostream>
#include <string>

#include "ui/controls/application.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/speed_button.h"
#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"
#include "ui/script/platform_options.h"
#include "ui/streaming/form_file.h"

namespace demo {

using namespace ui;

// Numbered lines with a vertical scroll bar; TopLine follows the bar.
class TLineList : public TCustomControl {
  // Starts at 120 x 100, can be reached with Tab and fills with the window colour; it begins with
  // 50 lines, none scrolled off.
  KORVANE_PUBLISHED
 public:
  explicit TLineList(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 120, 100);
    SetTabStop(true);
    SetColor(clWindow);
  }
  int TopLine() const { return top_; }
  // The value is clamped to 0..MaxTop() before use. With 50 lines and 7 visible rows,
  // SetTopLine(60) gives 43. An unchanged value returns early with no repaint. The scroll bar is
  // moved only once a window exists.
  void SetTopLine(int v) {
    v = std::max(0, std::min(v, MaxTop()));
    if (v == top_) return;
    top_ = v;
    if (HandleAllocated()) SetScrollPos(WindowHandle(), SB_VERT, top_, true);
    Invalidate();
  }
  int LineCount() const { return count_; }
  // A negative count becomes 0. The bar's range is recomputed, which takes effect only once a
  // window exists.
  void SetLineCount(int v) {
    count_ = std::max(0, v);
    UpdateBar();
  }

 protected:
  // The client edge adds a sunken border, which makes the client area smaller than the bounds.
  void CreateParams(TCreateParams& p) override {
    TCustomControl::CreateParams(p);
    p.ExStyle |= WS_EX_CLIENTEDGE;
  }
  // UpdateBar returns without effect until the window exists, so the range and position set before
  // creation are applied here.
  void CreateWnd() override {
    TCustomControl::CreateWnd();
    UpdateBar();
  }
  // A new height changes Visible() and therefore MaxTop(), so the bar's range must follow every
  // resize.
  void WMSize(TMessage& m) override {
    TCustomControl::WMSize(m);
    UpdateBar();
  }
  // Asks the dialog to deliver the arrow keys here, rather than spend them on moving focus between
  // controls.
  void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTARROWS; }
  // The base handler runs first. Down and Up then scroll one line, clamped at either end by
  // SetTopLine.
  void KeyDown(uint16_t& key, TShiftState shift) override {
    TCustomControl::KeyDown(key, shift);
    if (key == VK_DOWN) SetTopLine(top_ + 1);
    if (key == VK_UP) SetTopLine(top_ - 1);
  }
  // Each bar action becomes a new top line, and SetTopLine clamps it. With 7 visible rows at top
  // 40, SB_PAGEDOWN asks for 47 and gets 43.
  void WMVScroll(TMessage& m) override {
    TWMScroll s{m};
    switch (s.ScrollCode()) {
      case SB_LINEUP: SetTopLine(top_ - 1); break;
      case SB_LINEDOWN: SetTopLine(top_ + 1); break;
      case SB_PAGEUP: SetTopLine(top_ - Visible()); break;
      case SB_PAGEDOWN: SetTopLine(top_ + Visible()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: SetTopLine(s.Pos()); break;
      case SB_TOP: SetTopLine(0); break;
      case SB_BOTTOM: SetTopLine(MaxTop()); break;
      default: break;
    }
  }
  // Repaints so that the highlight of the top line appears as soon as the list gains focus.
  void WMSetFocus(TMessage& m) override {
    TCustomControl::WMSetFocus(m);
    Invalidate();
  }
  // Repaints so that the highlight disappears once focus leaves.
  void WMKillFocus(TMessage& m) override {
    TCustomControl::WMKillFocus(m);
    Invalidate();
  }
  // Draws one 16-pixel row per step until it passes the client height, so a partly visible last
  // row is painted too. Only the first row, the top line, is highlighted and framed, and only
  // while focused. Rows past count_ are drawn with empty text, which still fills their background.
  void Paint() override {
    TCanvas& c = *Canvas();
    int h = LineHeight();
    for (int i = 0; i * h < ClientHeight(); ++i) {
      int n = top_ + i;
      TRect r{0, i * h, ClientWidth(), (i + 1) * h};
      bool current = n == top_;
      c.GetBrush().SetColor(current && Focused() ? clHighlight : Color());
      c.GetFont().SetColor(current && Focused() ? clHighlightText : clWindowText);
      c.TextRect(r, 2, r.Top, n < count_ ? "Line " + std::to_string(n + 1) : std::string());
      if (current && Focused()) c.DrawFocusRect(r);
    }
  }

 private:
  int LineHeight() const { return 16; }
  // Counts whole rows that fit, with a floor of 1 so paging still moves in a very short list. A
  // 116-pixel client height gives 7.
  int Visible() const { return std::max(1, ClientHeight() / LineHeight()); }
  // The highest top line that still fills the view: 50 lines with 7 visible give 43. Fewer lines
  // than rows give 0.
  int MaxTop() const { return std::max(0, count_ - Visible()); }
  // Sets the range without a redraw, then the position with one, so the bar is drawn once.
  void UpdateBar() {
    if (!HandleAllocated()) return;
    SetScrollRange(WindowHandle(), SB_VERT, 0, MaxTop(), false);
    SetScrollPos(WindowHandle(), SB_VERT, top_, true);
  }
  int top_ = 0;
  int count_ = 50;
};

// Built once, on the first call. Both properties go through their setters, so form files and
// scripts get the same clamping as code. TabOrder, TabStop and Visible are inherited and published
// again here.
const TClassInfo& TLineList::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TLineList>("TLineList", &TCustomControl::ClassInfo())
          .Property("LineCount", &TLineList::LineCount, &TLineList::SetLineCount).Default(50)
          .Property("TopLine", &TLineList::TopLine, &TLineList::SetTopLine).Default(0)
          .Republish("TabOrder").Republish("TabStop").Republish("Visible")
          .Build();
  return info;
}

// The demo form: its handlers are methods, so a form file can name them.
class TDemoForm : public TForm {
  KORVANE_PUBLISHED
 public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {}

  // Every control is owned by the form and parented to it. The names are the ones scripts refer
  // to. The OnClick lambdas forward to the same methods that a loaded form file binds by name.
  void BuildInCode() {
    SetName("Form1");
    SetCaption("Script demo");
    SetBorderStyle(bsDialog);
    SetBounds(100, 100, 330, 210);
    auto* panel = new TPanel(this);
    panel->SetName("Panel1");
    panel->SetParent(this);
    panel->SetAlign(alTop);
    panel->SetHeight(34);
    panel->SetCaption("Ready");
    auto* greet = new TButton(this);
    greet->SetName("Button1");
    greet->SetParent(this);
    greet->SetBounds(8, 44, 75, 25);
    greet->SetCaption("&Greet");
    greet->SetDefault(true);
    greet->OnClick = [this](rtl::TObject* s) { Button1Click(s); };
    auto* close = new TButton(this);
    close->SetName("Button2");
    close->SetParent(this);
    close->SetBounds(8, 76, 75, 25);
    close->SetCaption("&Close");
    close->OnClick = [this](rtl::TObject* s) { Button2Click(s); };
    auto* speed = new TSpeedButton(this);
    speed->SetName("SpeedButton1");
    speed->SetParent(this);
    speed->SetBounds(8, 110, 25, 25);
    speed->SetGlyph(ArrowGlyph());
    speed->OnClick = [this](rtl::TObject* s) { SpeedButton1Click(s); };
    auto* bevel = new TBevel(this);
    bevel->SetName("Bevel1");
    bevel->SetParent(this);
    bevel->SetBounds(92, 44, 2, 120);
    bevel->SetShape(bsLeftLine);
    auto* list = new TLineList(this);
    list->SetName("List1");
    list->SetParent(this);
    list->SetBounds(104, 44, 200, 120);
  }

  // The caption reads "Asking" while the modal box is open, and the answer then picks the final
  // caption.
  void Button1Click(rtl::TObject*) {
    Panel()->SetCaption("Asking");
    int answer = MessageBox("Say hello?", "Demo", MB_OKCANCEL | MB_ICONQUESTION);
    Panel()->SetCaption(answer == IDOK ? "Hello" : "Cancelled");
  }
  void Button2Click(rtl::TObject*) { Close(); }
  // Finds the list by name, so this works for a form built in code and for one read from a file.
  // The list clamps at its last top line.
  void SpeedButton1Click(rtl::TObject*) {
    auto* list = static_cast<TLineList*>(FindComponent("List1"));
    list->SetTopLine(list->TopLine() + 1);
  }

 private:
  // Looked up by name rather than kept as a pointer, since a form read from a file is never built
  // by this code.
  TPanel* Panel() { return static_cast<TPanel*>(FindComponent("Panel1")); }
  // Redraws the member bitmap on each call and returns its address, so the form keeps the pixels
  // alive. The ink test covers x 5..10: at x=5 it spans y 2..12, and at x=10 only y=7.
  TBitmap* ArrowGlyph() {
    glyph_.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // A black triangle pointing right on olive, the transparent colour.
        bool ink = x >= 5 && x < 11 && std::abs(y - 7) <= (10 - x);
        glyph_.SetPixel(x, y, ink ? clBlack : RGB(128, 128, 0));
      }
    return &glyph_;
  }
  TBitmap glyph_;
};

// The handlers are registered by name, so a form file can connect a button's OnClick to them.
const TClassInfo& TDemoForm::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TDemoForm>("TDemoForm", &TForm::ClassInfo())
                                     .Method("Button1Click", &TDemoForm::Button1Click)
                                     .Method("Button2Click", &TDemoForm::Button2Click)
                                     .Method("SpeedButton1Click", &TDemoForm::SpeedButton1Click)
                                     .Build();
  return info;
}

}  // namespace demo

int main(int argc, char** argv) {
  try {
    // Bad options throw. Only the message is printed, with status 2, and the process tests compare
    // that text exactly.
    ui::InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }
  // Registration comes before any loading, so a form file can name TLineList and the handler
  // methods.
  ui::RegisterClasses({&demo::TLineList::ClassInfo(), &demo::TDemoForm::ClassInfo()});
  ui::Application->SetTitle("Script demo");
  // The form has no owner: it is deleted here if loading fails and otherwise handed to
  // Application.
  auto* form = new demo::TDemoForm(nullptr);
  try {
    if (argc > 1) {
      ui::LoadFormFile(argv[1], form);
    } else {
      form->BuildInCode();
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    // The form and the platform are released before reporting status 2.
    delete form;
    ui::FinalizePlatform();
    return 2;
  }
  ui::Application->AddForm(form);
  // The status returned by RunPlatform becomes the exit status; the tests expect 3 for a failed
  // expect.
  int status = ui::RunPlatform();
  ui::FinalizePlatform();
  return status;
}
