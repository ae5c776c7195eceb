// Message boxes: MessageBox with the classic flag words, ShowMessage, MessageDlg with
// a dialog type and a button set. Each is a modal form drawn by the layer, so a UI
// script answers it with `answer` like any modal dialog.
#pragma once

#include <string>

#include "ui/controls/form.h"

namespace ui {

enum : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ABORTRETRYIGNORE = 0x02,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Shows text in a modal box titled caption (the application's title when empty)
// with the buttons and icon the flags name; returns the ID of the button pressed.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
// An information box with OK, titled with the application's title.
void ShowMessage(const std::string& text);
// A box titled after the type ("Warning", "Error", "Information", "Confirm"; the
// application's title for mtCustom) with the given buttons; returns the modal result.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

// The form MessageDlg shows, for callers that show it themselves (and tests).
TCustomForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// Text and caption of the last message box shown (tests and scripts read them).
struct TMessageBoxRecord {
  std::string Text;
  std::string Caption;
  int Count = 0;  // message boxes shown so far
};
const TMessageBoxRecord& LastMessageBox();

}  // namespace ui
