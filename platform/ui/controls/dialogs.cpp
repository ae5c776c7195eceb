// Message boxes as modal forms: an icon, the text and a row of buttons.
#include "ui/controls/dialogs.h"

#include <algorithm>
#include <memory>

#include "ui/controls/application.h"
#include "ui/controls/button.h"

namespace ui {

namespace {

// RunDialog updates this record before each modal run, including runs from MessageBox and
// ShowMessage. CreateMessageDialog alone leaves it untouched.
TMessageBoxRecord lastBox;

// The message form: draws its icon and text; its buttons are TButtons.
class TMessageForm : public TForm {
 public:
  // The form has no owner. RunDialog's unique_ptr deletes it after the modal run.
  TMessageForm(const std::string& text, TMsgDlgType type) : TForm(nullptr), text_(text), type_(type) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(false);
  }

  void Layout(const std::vector<std::pair<std::string, TModalResult>>& buttons, int defaultIndex,
              TModalResult cancelResult) {
    const int margin = 12;
    // mtCustom draws no icon, so the text starts at the left margin.
    const int iconSize = type_ == mtCustom ? 0 : 32;
    const int buttonWidth = 75;
    const int buttonHeight = 25;
    const int spacing = 8;
    // The text's size when wrapped at 320 pixels.
    TCanvas measure;
    // The 1x1 image surface serves only as a device for DT_CALCRECT, which sets tr to the size of
    // the wrapped text. The device is released and the surface destroyed right after.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measure.SetDevice(s);
    measure.GetFont().Assign(*Font());
    TRect tr{0, 0, 320, 0};
    measure.DrawText(text_, tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    measure.ReleaseDevice();
    cairo_surface_destroy(s);
    int textLeft = margin + (iconSize ? iconSize + margin : 0);
    // The text band is at least as tall as the icon, and shorter text is centred beside it.
    // Example: text 16 high next to a 32 icon gives textHeight 32 and a text top of 12 + (32 - 16)
    // / 2 = 20.
    int textHeight = std::max(tr.Height(), iconSize);
    textRect_ = Bounds(textLeft, margin + (textHeight - tr.Height()) / 2, tr.Width(), tr.Height());
    // Example: three buttons give 3*75 + 2*8 = 241. The client width is then the larger of the
    // text's right edge plus the margin and 241 + 24 = 265.
    int rowWidth = static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * spacing;
    int clientWidth = std::max(textLeft + tr.Width() + margin, rowWidth + 2 * margin);
    int buttonTop = margin + textHeight + margin;
    SetClientWidth(clientWidth);
    SetClientHeight(buttonTop + buttonHeight + margin);
    // The row is centred. With a client width of 265 and a row width of 241, the first button
    // starts at x = 12.
    int x = (clientWidth - rowWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
      auto* b = new TButton(this);
      b->SetName("Button" + std::to_string(i + 1));
      b->SetCaption(buttons[i].first);
      b->SetModalResult(buttons[i].second);
      b->SetBounds(x, buttonTop, buttonWidth, buttonHeight);
      b->SetParent(this);
      // Only the button at defaultIndex becomes the default and receives focus on show. An index
      // outside the list leaves first_ null, so no button is preselected.
      if (static_cast<int>(i) == defaultIndex) {
        b->SetDefault(true);
        first_ = b;
      }
      if (buttons[i].second == cancelResult) b->SetCancel(true);
      x += buttonWidth + spacing;
    }
  }

  // Called before ShowModal so the default button is the active control when the form appears.
  void DoShowFocus() {
    if (first_) SetActiveControl(first_);
  }

 protected:
  void Paint() override {
    TCanvas& c = *Canvas();
    // The icon's fixed rectangle matches the margin and icon size used in Layout.
    if (type_ != mtCustom) DrawIcon(c, Bounds(12, 12, 32, 32));
    c.GetFont().Assign(*Font());
    // A clear brush keeps DrawText from filling the background behind the text.
    c.GetBrush().SetStyle(bsClear);
    TRect r = textRect_;
    c.DrawText(text_, r, DT_WORDBREAK | DT_NOPREFIX);
    TForm::Paint();
  }

 private:
  void DrawIcon(TCanvas& c, const TRect& r) {
    // mtInformation and any unlisted type keep the blue "i". Paint never calls this for mtCustom.
    TColor fill = clBlue;
    const char* mark = "i";
    switch (type_) {
      case mtWarning: fill = clYellow; mark = "!"; break;
      case mtError: fill = clRed; mark = "X"; break;
      case mtConfirmation: fill = clBlue; mark = "?"; break;
      default: break;
    }
    c.GetPen().SetColor(clBlack);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(fill);
    if (type_ == mtWarning) {
      // The warning triangle has its apex at the top middle and its base along the bottom row of
      // r.
      TPoint tri[3] = {{r.Left + r.Width() / 2, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
      c.Polygon(tri);
    } else {
      c.Ellipse(r);
    }
    c.GetFont().SetName("Arial");
    c.GetFont().SetHeight(-20);
    c.GetFont().SetStyle({fsBold});
    c.GetFont().SetColor(type_ == mtWarning ? clBlack : clWhite);
    c.GetBrush().SetStyle(bsClear);
    TRect t = r;
    // The triangle's mark is moved 6 pixels down so it sits in the wider lower part of the
    // triangle.
    if (type_ == mtWarning) t.Top += 6;
    c.DrawText(mark, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  std::string text_;
  TMsgDlgType type_;
  TRect textRect_;
  TButton* first_ = nullptr;
};

// The first two tables are indexed by TMsgDlgBtn and kTypeCaptions by TMsgDlgType, so their order
// must match the enums. mbHelp maps to mrNone.
const char* const kButtonCaptions[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&Help"};
const TModalResult kButtonResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNone};
const char* const kTypeCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};

TMessageForm* BuildDialog(const std::string& text, const std::string& caption, TMsgDlgType type,
                          const std::vector<TMsgDlgBtn>& buttons, int defaultIndex) {
  // The unique_ptr frees the form if Layout throws. Once the form is built, ownership passes to
  // the caller.
  auto form = std::make_unique<TMessageForm>(text, type);
  form->SetCaption(caption);
  std::vector<std::pair<std::string, TModalResult>> list;
  bool hasCancel = false;
  bool hasNo = false;
  for (TMsgDlgBtn b : buttons) {
    list.emplace_back(kButtonCaptions[b], kButtonResults[b]);
    hasCancel |= b == mbCancel;
    hasNo |= b == mbNo;
  }
  // Escape answers Cancel, else No, else the only button there is.
  TModalResult cancelResult = hasCancel ? mrCancel : hasNo ? mrNo : (list.size() == 1 ? list[0].second : mrNone);
  form->Layout(list, defaultIndex, cancelResult);
  return form.release();
}

int RunDialog(TMessageForm* form, const std::string& text, const std::string& caption) {
  // RunDialog takes ownership, so the form is deleted when ShowModal returns or throws.
  std::unique_ptr<TMessageForm> owner(form);
  lastBox.Text = text;
  lastBox.Caption = caption;
  // Count goes up before the box is shown, so a script answering the box already sees it counted.
  ++lastBox.Count;
  form->DoShowFocus();
  return form->ShowModal();
}

}  // namespace

const TMessageBoxRecord& LastMessageBox() { return lastBox; }

TCustomForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  std::vector<TMsgDlgBtn> list;
  // Buttons are added in enum order, whatever order the caller has in mind. With default index 0,
  // {mbOK, mbCancel} makes OK the default and {mbYes, mbNo} makes Yes the default.
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) list.push_back(static_cast<TMsgDlgBtn>(b));
  std::string caption = type == mtCustom ? Application->Title() : kTypeCaptions[type];
  return BuildDialog(text, caption, type, list, 0);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  // The caption is worked out again here because CreateMessageDialog does not return it and
  // RunDialog records it. The help context is unused.
  std::string caption = type == mtCustom ? Application->Title() : kTypeCaptions[type];
  auto* form = static_cast<TMessageForm*>(CreateMessageDialog(text, type, buttons));
  return RunDialog(form, text, caption);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  std::vector<TMsgDlgBtn> buttons;
  // The low four bits pick the button set. Any value not listed falls back to OK alone.
  switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: buttons = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: buttons = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: buttons = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: buttons = {mbRetry, mbCancel}; break;
    default: buttons = {mbOK}; break;
  }
  TMsgDlgType type = mtCustom;
  // The second four bits pick the icon. The alias flags share values (MB_ICONHAND equals
  // MB_ICONSTOP), and no icon bits give mtCustom, which draws no icon.
  switch (flags & 0xF0) {
    case MB_ICONSTOP: type = mtError; break;
    case MB_ICONQUESTION: type = mtConfirmation; break;
    case MB_ICONWARNING: type = mtWarning; break;
    case MB_ICONINFORMATION: type = mtInformation; break;
    default: break;
  }
  // The third four bits give the default button index, so MB_DEFBUTTON2 (0x100) gives 1. An index
  // past the last button falls back to 0, so MB_OK|MB_DEFBUTTON3 gives 0.
  int def = static_cast<int>((flags & 0xF00) >> 8);
  if (def >= static_cast<int>(buttons.size())) def = 0;
  std::string title = caption.empty() ? Application->Title() : caption;
  // The modal results used here equal the ID constants (mrOk and IDOK are both 1, mrYes and IDYES
  // are both 6), so ShowModal's result is returned as the button ID.
  return RunDialog(BuildDialog(text, title, type, buttons, def), text, title);
}

// MB_OK sets no icon bits, so this box shows only an OK button with no icon.
void ShowMessage(const std::string& text) { MessageBox(text, Application->Title(), MB_OK); }

}  // namespace ui
