// A headless host, a shown form and a data control over a small SQLite table with a
// column of every DAO type, for the field-bound controls' tests; input is given the way
// a desktop gives it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DAOData.h"
#include "host/headless_host.h"
#include "support/package_fixtures.h"
#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/canvas.h"

namespace korvane::test {

// Table Things: Id, Name (text), Count (long), Price (currency), Ratio (double), Born
// (date), Notes (memo), Photo (long binary), Tag (GUID), Flag (boolean); three rows:
// 1 "Apple" born 2020-01-31, 2 "banana" whose Count 43861 is a date number, 3 all Null.
class BoundControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = std::make_unique<host::THeadlessHost>(800, 600);
    ui::InstallHost(std::move(h));
    form_ = ui::Application->CreateForm<ui::TForm>();
    form_->SetBounds(10, 10, 600, 450);
    form_->Show();
    ui::ProcessPendingMessages();
    db_ = dir_.Path() / "things.db";
    ExecSql(db_,
            "CREATE TABLE Things(Id INTEGER PRIMARY KEY, Name TEXT, Count LONG, Price CURRENCY, Ratio DOUBLE,"
            " Born DATETIME, Notes MEMO, Photo LONGBINARY, Tag GUID, Flag BOOLEAN);"
            "INSERT INTO Things VALUES(1, 'Apple', 7, 1.5, 0.25, '2020-01-31 00:00:00', 'long text', x'00',"
            " '{6B29FC40-CA47-1067-B31D-00DD010662DA}', 1);"
            "INSERT INTO Things VALUES(2, 'banana', 43861, 2, 0.5, '1999-12-31 12:00:00', NULL, NULL, NULL, 0);"
            "INSERT INTO Things(Id) VALUES(3);");
    data_ = MakeDataControl(db_, "Things");
  }
  void TearDown() override {
    ui::Application->DestroyForms();
    data_.reset();
    ui::Application->SetDriver(nullptr);
    ui::Application->Restart();
    ui::ShutdownHost();
  }

  // A control on the form, bound to field of the data control (not yet active).
  template <class T>
  T* Place(const std::string& field, int left = 20, int top = 20, int width = 150, int height = 100) {
    auto* c = new T(form_);
    c->SetBounds(left, top, width, height);
    c->SetParent(form_);
    c->SetDataControl(data_.get());
    c->SetDataFieldName(field);
    ui::ProcessPendingMessages();
    return c;
  }

  void Open() {
    data_->SetActive(true);
    ui::ProcessPendingMessages();
  }
  void Button(TDAODataBtn b) {
    data_->BtnClick(b);
    ui::ProcessPendingMessages();
  }
  // The column of record id as SQLite reads it ("NULL" for Null).
  std::string Stored(const std::string& column, int id) const {
    return QueryRows(db_, "SELECT " + column + " FROM Things WHERE Id = " + std::to_string(id)).at(0);
  }

  static void Click(ui::TControl* control, int x, int y) {
    ui::TPoint s = control->ClientToScreen({x, y});
    ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 1);
    ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 1);
    ui::ProcessPendingMessages();
  }
  static void DoubleClick(ui::TControl* control, int x, int y) {
    ui::TPoint s = control->ClientToScreen({x, y});
    ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 2);
    ui::InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 2);
    ui::ProcessPendingMessages();
  }
  static void Key(int vk, unsigned shift = 0) {
    ui::InputRouter().Key(vk, true, shift);
    ui::InputRouter().Key(vk, false, shift);
    ui::ProcessPendingMessages();
  }
  static void Char(char32_t ch) {
    ui::InputRouter().Char(ch);
    ui::ProcessPendingMessages();
  }
  static void Type(const std::string& text) {
    for (char ch : text) ui::InputRouter().Char(static_cast<unsigned char>(ch));
    ui::ProcessPendingMessages();
  }

 public:
  // The painted colour at client point (x, y) of control, after pending painting.
  ui::TColor PixelAt(const ui::TControl* control, int x, int y) {
    ui::ProcessPendingMessages();
    ui::HWND top = form_->WindowHandle();
    ui::TPoint s = control->ClientToScreen({x, y});
    ui::TPoint o = ui::WindowScreenOrigin(top);
    ui::TCanvas c(top->HostWindow()->Surface());
    return c.GetPixel(s.X - o.X, s.Y - o.Y);
  }
  // How many painted pixels of the client rectangle area of control differ from colour.
  int PixelsUnlike(const ui::TControl* control, const ui::TRect& area, ui::TColor colour) {
    ui::ProcessPendingMessages();
    ui::HWND top = form_->WindowHandle();
    ui::TPoint s = control->ClientToScreen({area.Left, area.Top});
    ui::TPoint o = ui::WindowScreenOrigin(top);
    ui::TCanvas c(top->HostWindow()->Surface());
    int n = 0;
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x)
        if (c.GetPixel(s.X - o.X + x, s.Y - o.Y + y) != colour) ++n;
    return n;
  }

 protected:

  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<TDAOData> data_;
  ui::TForm* form_ = nullptr;
};

}  // namespace korvane::test
