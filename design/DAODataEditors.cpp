// The data control's property editors: constant tables, the database file dialog, the
// connect list and the record sources read from the database.
#include "design/DAODataEditors.h"

#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/classes.h"
#include "ui/controls/application.h"
#include "ui/stdctrls/file_dialog.h"

namespace korvane {

// The base Initialize runs before the list is loaded. With a single constant, the inspector lists
// only that one entry.
void TBOFActionProperty::Initialize() {
  TConstProperty::Initialize();
  LoadConstList({dbBOFActionMoveFirst}, {"dbBOFActionMoveFirst"});
}

void TEOFActionProperty::Initialize() {
  TConstProperty::Initialize();
  LoadConstList({dbEOFActionMoveLast}, {"dbEOFActionMoveLast"});
}

// The values and names are paired by position: dbOpenDynaset with its name, then dbOpenSnapshot
// with its name. Lists of unequal length would make LoadConstList raise.
void TRecordsetTypeProperty::Initialize() {
  TConstProperty::Initialize();
  LoadConstList({dbOpenDynaset, dbOpenSnapshot}, {"dbOpenDynaset", "dbOpenSnapshot"});
}

// DatabaseName ------------------------------------------------------------------------

designer::TPropertyAttributes TDatabaseNameProperty::GetAttributes() const {
  return {designer::paDialog, designer::paRevertable};
}

// The extension is lowercased before comparing, so "DATA.MDB" gives 1 (Access). "orders" or an
// empty name has no extension and gives 3 (SQLite), while "notes.txt" gives 2 (All Files).
int TDatabaseNameProperty::FilterIndexFor(const std::string& fileName) {
  std::string ext = rtl::LowerCase(std::filesystem::path(fileName).extension().string());
  if (ext == ".mdb") return kAccessFilterIndex;
  if (ext.empty() || ext == ".db" || ext == ".sqlite" || ext == ".sqlite3") return kSQLiteFilterIndex;
  return kAllFilesFilterIndex;
}

void TDatabaseNameProperty::Edit() {
  // The dialog lives only for this call, freed on every path; the application owns it
  // meanwhile.
  auto dialog = std::make_unique<ui::TOpenDialog>(ui::Application);
  // The present value both preselects the file and chooses the filter shown first.
  std::string current = GetValue();
  dialog->SetFileName(current);
  dialog->SetFilter(kDatabaseFileFilter);
  dialog->SetFilterIndex(FilterIndexFor(current));
  ui::TOpenOptions options = dialog->Options();
  // The path and file must exist, so Execute only returns the name of an existing file.
  options.Include(ui::ofHideReadOnly).Include(ui::ofPathMustExist).Include(ui::ofFileMustExist);
  dialog->SetOptions(options);
  // Cancelling or an empty name returns here, before SetValue, so the property keeps its value.
  if (!dialog->Execute() || dialog->FileName().empty()) return;
  // With no designer, or a form that has no file, formFile is empty and NameBesideForm returns the
  // chosen name unchanged.
  std::string formFile = Designer() ? Designer()->GetFileName() : std::string();
  SetValue(NameBesideForm(dialog->FileName(), formFile));
}

std::string TDatabaseNameProperty::NameBesideForm(const std::string& fileName, const std::string& formFile) {
  if (formFile.empty()) return fileName;
  std::error_code ec;
  // The error_code overloads are used, so a path that cannot be resolved yields the whole name
  // instead of throwing.
  const std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::path(formFile).parent_path(), ec);
  if (ec) return fileName;
  const std::filesystem::path file = std::filesystem::weakly_canonical(fileName, ec);
  if (ec) return fileName;
  // With the form in /p/forms and the file /p/forms/data/a.db, this gives "data/a.db". With the
  // file /p/other/a.db, it gives "../other/a.db", which the next check rejects.
  const std::filesystem::path relative = file.lexically_relative(folder);
  // Inside the form's folder: the name moves with the form; elsewhere it stays whole.
  if (relative.empty() || *relative.begin() == "..") return fileName;
  // generic_string writes '/' as the separator.
  return relative.generic_string();
}

// Connect -----------------------------------------------------------------------------

designer::TPropertyAttributes TDAOConnectProperty::GetAttributes() const {
  return {designer::paValueList, designer::paSortList, designer::paRevertable};
}

std::string TDAOConnectProperty::GetValue() const {
  std::string value = GetStrValue();
  // A stored empty text is shown as "Access"; SetValue maps "Access" back to the empty text.
  return value.empty() ? kAccessConnect : value;
}

void TDAOConnectProperty::SetValue(const std::string& value) {
  // " access " is stored as the empty text. Any other entry, listed or not, is stored exactly as
  // typed.
  if (rtl::UpperCase(rtl::Trim(value)) == "ACCESS") {
    SetStrValue("");
  } else {
    SetStrValue(value);
  }
}

void TDAOConnectProperty::GetValues(const designer::TGetStrProc& proc) {
  for (const char* connect : kConnectValues) proc(connect);
}

// RecordSource ------------------------------------------------------------------------

designer::TPropertyAttributes TDAORecordsourceProperty::GetAttributes() const {
  return {designer::paValueList, designer::paMultiSelect, designer::paSortList, designer::paRevertable};
}

void TDAORecordsourceProperty::GetValues(const designer::TGetStrProc& proc) {
  // Only the first selected component is read. One that is no TDAOData gets an empty list.
  auto* control = dynamic_cast<TDAOData*>(GetComponent(0));
  if (!control) return;
  // The database is opened apart from the control, shared and read-only, so the
  // control's own open state never changes.
  rtl::Variant database =
      control->GetConnect() == kAccessConnect
          ? DBEngine.Call("OpenDatabase", control->GetDatabaseName(), false, true)
          : DBEngine.Call("OpenDatabase", control->GetDatabaseName(), false, true, control->GetConnect());
  int tableCount = database.Get("TableDefs").Get("Count").AsInteger();
  for (int i = 0; i < tableCount; ++i) {
    rtl::Variant table = database.Get("TableDefs", i);
    // The attributes are read as a signed 64-bit value and reinterpreted as unsigned. Tables with
    // the dbSystemObject bit set are skipped.
    if ((static_cast<uint64_t>(table.Get("Attributes").AsInt64()) & dbSystemObject) == 0) {
      proc(table.Get("Name").AsString());
    }
  }
  int queryCount = database.Get("QueryDefs").Get("Count").AsInteger();
  for (int i = 0; i < queryCount; ++i) {
    rtl::Variant query = database.Get("QueryDefs", i);
    // Only queries that take no parameters are offered.
    if (query.Get("Parameters").Get("Count").AsInteger() == 0) proc(query.Get("Name").AsString());
  }
  // Closes the separately opened database once both lists have been sent.
  database.Call("Close");
}

}  // namespace korvane
