// A form with every standard control: labels, check boxes, a radio group, a list box,
// combo boxes of two styles, a bitmap button, an image, a string grid, a calendar, a
// pop-up menu and a button that opens the file dialog. Run with the platform options:
//   standard_controls_demo --host=headless --screenshot=standard_controls.png
#include <iostream>
#include <string>

#include "ui/controls/application.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/graphics/canvas.h"
#include "ui/script/platform_options.h"
#include "ui/stdctrls/bit_btn.h"
#include "ui/stdctrls/calendar.h"
#include "ui/stdctrls/check_box.h"
#include "ui/stdctrls/combo_box.h"
#include "ui/stdctrls/file_dialog.h"
#include "ui/stdctrls/grid.h"
#include "ui/stdctrls/image.h"
#include "ui/stdctrls/label.h"
#include "ui/stdctrls/list_box.h"
#include "ui/stdctrls/menus.h"
#include "ui/stdctrls/radio_group.h"
#include "ui/stdctrls/stdctrls_registration.h"

namespace {

using namespace ui;

// Creates the control with the form as owner, names it, sizes it, then parents it to the form so
// it is shown. The name is the one a form file would store.
template <class T>
T* Add(TForm* form, const char* name, int left, int top, int width, int height) {
  auto* c = new T(form);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetParent(form);
  return c;
}

// A 16 x 16 glyph: a green tick on an olive (transparent) background.
void DrawTick(TBitmap& glyph) {
  glyph.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) glyph.SetPixel(x, y, RGB(128, 128, 0));
  // Draws the tick as nine columns, x from 3 to 11. For i below 3, y is 8, 9, 10; after that, y =
  // 10 - (i - 2), so i = 3 gives 9 and i = 8 gives 4. Each column paints three pixels down from y,
  // so a short stroke falls and a long stroke rises.
  for (int i = 0; i < 9; ++i) {
    int x = 3 + i;
    int y = i < 3 ? 8 + i : 10 - (i - 2);
    for (int k = 0; k < 3; ++k) glyph.SetPixel(x, y + k, RGB(0, 128, 0));
  }
}

// A small landscape for the image.
void DrawPicture(TBitmap& bmp) {
  // Sky fills rows 0 to 47 and grass fills rows 48 to 71. The sun, the trunk and then the canopy
  // follow. The canopy ellipse is drawn last, so it covers the top of the trunk.
  bmp.SetSize(96, 72);
  TCanvas& c = bmp.GetCanvas();
  // The brush fills and the pen outlines. The ellipses set both to one colour, so they show no
  // border.
  c.GetBrush().SetColor(RGB(135, 190, 235));
  c.FillRect(Rect(0, 0, 96, 48));
  c.GetBrush().SetColor(RGB(60, 150, 60));
  c.FillRect(Rect(0, 48, 96, 72));
  c.GetBrush().SetColor(RGB(250, 210, 60));
  c.GetPen().SetColor(RGB(250, 210, 60));
  c.Ellipse(66, 8, 86, 28);
  c.GetBrush().SetColor(RGB(120, 80, 40));
  c.FillRect(Rect(20, 30, 26, 56));
  c.GetBrush().SetColor(RGB(30, 110, 30));
  c.GetPen().SetColor(RGB(30, 110, 30));
  c.Ellipse(10, 14, 36, 38);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    InitializePlatform(argc, argv);
    RegisterStandardControls();
    auto* form = Application->CreateForm<TForm>();
    form->SetName("StandardControls");
    form->SetCaption("Standard controls");
    form->SetBounds(20, 20, 660, 470);

    auto* title = Add<TLabel>(form, "Label1", 12, 10, 200, 16);
    title->SetCaption("&Customer options");
    auto* active = Add<TCheckBox>(form, "CheckBox1", 12, 32, 130, 17);
    active->SetCaption("&Active account");
    active->SetChecked(true);
    auto* mixed = Add<TCheckBox>(form, "CheckBox2", 12, 52, 130, 17);
    mixed->SetCaption("Mailing &list");
    mixed->SetAllowGrayed(true);
    mixed->SetState(cbGrayed);
    auto* plain = Add<TCheckBox>(form, "CheckBox3", 12, 72, 130, 17);
    plain->SetCaption("&Invoices by mail");

    auto* group = Add<TRadioGroup>(form, "RadioGroup1", 12, 96, 150, 96);
    group->SetCaption("Payment");
    for (const char* s : {"Cash", "Card", "Transfer"}) group->Items()->Add(s);
    group->SetItemIndex(1);

    auto* list = Add<TListBox>(form, "ListBox1", 176, 32, 140, 106);
    for (const char* s : {"Berlin", "Lisbon", "London", "Madrid", "Oslo", "Paris", "Prague", "Rome", "Vienna"})
      list->Items()->Add(s);
    list->SetItemIndex(2);

    auto* drop = Add<TComboBox>(form, "ComboBox1", 176, 146, 140, 0);
    for (const char* s : {"Standard", "Express", "Overnight"}) drop->Items()->Add(s);
    drop->SetItemIndex(1);
    auto* dropList = Add<TComboBox>(form, "ComboBox2", 176, 176, 140, 0);
    dropList->SetStyle(csDropDownList);
    for (const char* s : {"Euro", "Pound", "Dollar"}) dropList->Items()->Add(s);
    dropList->SetItemIndex(0);

    auto* image = Add<TImage>(form, "Image1", 330, 32, 100, 76);
    TBitmap picture;
    DrawPicture(picture);
    image->Picture()->SetBitmap(&picture);
    image->SetCenter(true);

    auto* ok = Add<TBitBtn>(form, "BitBtn1", 330, 118, 100, 27);
    ok->SetCaption("&Save");
    TBitmap tick;
    DrawTick(tick);
    ok->SetGlyph(&tick);
    auto* open = Add<TButton>(form, "Button1", 330, 152, 100, 27);
    open->SetCaption("&Open...");
    auto* dialog = new TOpenDialog(form);
    dialog->SetName("OpenDialog1");
    // The filter alternates a description and a pattern, separated by '|', which gives two choices
    // here.
    dialog->SetFilter("Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*");
    dialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist});
    // The lambda captures the dialog pointer; the dialog was created with the form as its owner.
    open->OnClick = [dialog](rtl::TObject*) { dialog->Execute(); };

    auto* calendar = Add<TCalendar>(form, "Calendar1", 444, 10, 196, 170);
    calendar->SetCalendarDate(rtl::EncodeDate(2024, 2, 14));

    auto* grid = Add<TStringGrid>(form, "StringGrid1", 12, 200, 628, 222);
    // Column 0 and row 0 hold the headings. The loops therefore start titles at column 1 and put
    // data in row r + 1, with column 0 numbering the rows from 1.
    grid->SetColCount(5);
    grid->SetRowCount(12);
    // The three options are added to the grid's existing set, not put in its place.
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goColMoving, goEditing});
    const char* titles[] = {"", "Name", "City", "Country", "Since"};
    for (int c = 1; c < 5; ++c) grid->SetCells(c, 0, titles[c]);
    const char* rows[][4] = {{"Ana Trujillo", "Mexico", "Mexico", "2019"}, {"Thomas Hardy", "London", "UK", "2020"},
                             {"Hanna Moos", "Mannheim", "Germany", "2018"}, {"Laurence Lebihan", "Marseille", "France", "2021"},
                             {"Martin Sommer", "Madrid", "Spain", "2017"}, {"Elizabeth Lincoln", "Tsawassen", "Canada", "2022"}};
    for (int r = 0; r < 6; ++r) {
      grid->SetCells(0, r + 1, std::to_string(r + 1));
      for (int c = 0; c < 4; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
    }
    grid->SetColWidths(0, 24);
    grid->SetColWidths(1, 150);
    grid->FocusCell(2, 2);

    // One menu serves both the list box and the grid; the items are owned by the form but added
    // under the menu.
    auto* menu = new TPopupMenu(form);
    menu->SetName("PopupMenu1");
    for (const char* caption : {"&Edit", "-", "&Delete"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    menu->Items()->Items(0)->SetDefault(true);
    list->SetPopupMenu(menu);
    grid->SetPopupMenu(menu);

    // The list box gets the focus when the form first appears.
    form->SetActiveControl(list);
    // RunPlatform's result becomes the exit status. An exception anywhere in setup or the run
    // skips FinalizePlatform and exits with 2 after printing the message.
    int status = RunPlatform();
    FinalizePlatform();
    return status;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
}
