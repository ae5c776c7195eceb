// The data control's property editors: the named constants of BOFAction, EOFAction
// and RecordsetType, the database file dialog of DatabaseName, the connect list of
// Connect, and the tables and queries of the database offered for RecordSource.
#pragma once

#include <string>

#include "design/CnstProp.h"
#include "designer/property_editor.h"

namespace korvane {

// The connect texts Connect offers, in order; "Access" stands for the empty text.
inline constexpr const char* kConnectValues[] = {
    "Access",      "dBASE III;",  "dBASE IV;",   "Paradox 3.x;", "Paradox 4.x;", "Btrieve;", "FoxPro 2.0;",
    "FoxPro 2.5;", "FoxPro 2.6;", "Excel 3.0;",  "Excel 4.0;",   "Excel 5.0;",   "Text;",
};
inline constexpr const char* kAccessConnect = "Access";

// The database file dialog's filter: the desktop engine's files, every file, and the
// SQLite files our engine opens.
inline constexpr const char* kAccessDatabaseFilter = "Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*";
inline constexpr const char* kDatabaseFileFilter =
    "Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*|"
    "SQLite Databases (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3";
// 1-based filter indexes of kDatabaseFileFilter.
inline constexpr int kAccessFilterIndex = 1;
inline constexpr int kAllFilesFilterIndex = 2;
inline constexpr int kSQLiteFilterIndex = 3;

// BOFAction: 0 "dbBOFActionMoveFirst".
class TBOFActionProperty : public TConstProperty {
 public:
  using TConstProperty::TConstProperty;
  void Initialize() override;
};

// EOFAction: 0 "dbEOFActionMoveLast".
class TEOFActionProperty : public TConstProperty {
 public:
  using TConstProperty::TConstProperty;
  void Initialize() override;
};

// RecordsetType: 2 "dbOpenDynaset", 4 "dbOpenSnapshot".
class TRecordsetTypeProperty : public TConstProperty {
 public:
  using TConstProperty::TConstProperty;
  void Initialize() override;
};

// DatabaseName: the ellipsis opens a file dialog on the present file; a confirmed
// choice becomes the value, a cancelled one changes nothing.
class TDatabaseNameProperty : public designer::TStringProperty {
 public:
  using designer::TStringProperty::TStringProperty;
  designer::TPropertyAttributes GetAttributes() const override;  // dialog, revertable
  void Edit() override;
  // The filter shown first for a file name: the Access filter for .mdb files, every
  // file for other names with an extension that is no SQLite database's, else SQLite.
  static int FilterIndexFor(const std::string& fileName);
  // The name DatabaseName stores for a chosen file: relative to the folder of the
  // form file when the database lies inside it (so the form moves with it), else
  // the chosen name as it is; as it is too while the form has no file.
  static std::string NameBesideForm(const std::string& fileName, const std::string& formFile);
};

// Connect: a sorted list of the connect texts. The empty text shows as "Access", and
// "Access" (any letter case, blanks around it) is stored as the empty text.
class TDAOConnectProperty : public designer::TStringProperty {
 public:
  using designer::TStringProperty::TStringProperty;
  designer::TPropertyAttributes GetAttributes() const override;  // value list, sorted, revertable
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  void GetValues(const designer::TGetStrProc& proc) override;
};

// RecordSource: the names of the database's tables that are not system objects and
// of its queries that take no parameters, read from the data control's database
// opened read-only. Database errors reach the caller.
class TDAORecordsourceProperty : public designer::TStringProperty {
 public:
  using designer::TStringProperty::TStringProperty;
  designer::TPropertyAttributes GetAttributes() const override;  // value list, multi-select, sorted, revertable
  void GetValues(const designer::TGetStrProc& proc) override;
};

}  // namespace korvane
