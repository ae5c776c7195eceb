// TDaoWorkspace: activation by CreateWorkspace(Name, User, Password), guarded login
// settings, and the list of data controls it deactivates or detaches. The data
// controls are reached through their published properties (Active, DAOWorkspace),
// so this unit needs no link to the data-control unit.
#include "engine/DaoWS.h"

#include <algorithm>

#include "engine/Dao.h"
#include "rtl/connect_password.h"
#include "ui/controls/application.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// CreateWorkspace's UseType: the login checked by the database server, or the workgroup file.
constexpr int kUseOdbc = 1;
constexpr int kUseJet = 2;

// The data control's class, recognised by its property table.
bool IsDataControl(const ui::TComponent* c) {
  for (const ui::TClassInfo* info = &c->GetClassInfo(); info; info = info->Parent()) {
    if (info->Name() == "TDAOData") return true;
  }
  return false;
}

void SetControlActive(ui::TComponent* control, bool active) {
  control->GetClassInfo().FindProperty("Active")->setValue(*control, rtl::Variant(active));
}

void SetControlInactive(ui::TComponent* control) { SetControlActive(control, false); }

bool ControlActive(ui::TComponent* control) {
  return control->GetClassInfo().FindProperty("Active")->getValue(*control).AsBoolean();
}

// A data control that names a database server in its connect text.
bool OnServer(ui::TComponent* control) {
  return rtl::IsServerConnect(control->GetClassInfo().FindProperty("Connect")->getValue(*control).AsString());
}

void DetachControl(ui::TComponent* control) {
  control->GetClassInfo().FindProperty("DAOWorkspace")->setObject(*control, nullptr);
}

// At design time errors go to the application's exception display instead of the caller.
// Call only while an exception is being handled.
void ShowDesignTimeError(ui::TComponent* sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (ui::Application) ui::Application->HandleException(sender, e);
  }
}

}  // namespace

const ui::TClassInfo& TDaoWorkspace::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDaoWorkspace>("TDaoWorkspace", &ui::TComponent::ClassInfo())
          .Property("Active", &TDaoWorkspace::GetActive, &TDaoWorkspace::SetActive)
          .Default(false)
          .Property("User", &TDaoWorkspace::GetUser, &TDaoWorkspace::SetUser)
          .NoDefault()
          // A secret: read from forms that hold one, never written.
          .Property("Password", &TDaoWorkspace::GetPassword, &TDaoWorkspace::SetPassword)
          .NoDefault()
          .Stored(false)
          .Build();
  return info;
}

TDaoWorkspace::TDaoWorkspace(ui::TComponent* AOwner) : ui::TComponent(AOwner) {
  SetComponentStyle(ComponentStyle() - ui::TComponentStyle{ui::csInheritable});
  user_ = "admin";
}

TDaoWorkspace::~TDaoWorkspace() {
  // A destructor never throws: each control is taken down on its own and a failure
  // (a pending edit that cannot be saved, a validation handler that raises) goes to
  // the application's exception display. A control that stays active drops its
  // connection when this component's removal reaches it.
  for (size_t i = 0; i < dataControls_.size(); ++i) {
    try {
      SetControlInactive(dataControls_[i]);
    } catch (const std::exception& e) {
      if (ui::Application) ui::Application->HandleException(this, e);
    }
  }
  try {
    if (active_) SetActive(false);
  } catch (const std::exception&) {
    // Every control's failure has been shown above.
  }
  while (!dataControls_.empty()) {
    ui::TComponent* first = dataControls_.front();
    try {
      DetachControl(first);
    } catch (const std::exception&) {
      // Still active: it detaches itself on the removal notification.
    }
    // The control's setter removes it; make sure a stubborn one cannot loop forever.
    if (!dataControls_.empty() && dataControls_.front() == first) dataControls_.erase(dataControls_.begin());
  }
}

void TDaoWorkspace::Loaded() {
  ui::TComponent::Loaded();
  if (!streamedActive_) return;
  try {
    SetActive(true);
  } catch (const std::exception&) {
    if (!IsDesigning()) throw;
    ShowDesignTimeError(this);
  }
}

void TDaoWorkspace::SetActive(bool Value) {
  if (IsReading() || IsLoading()) {
    streamedActive_ = Value;
    return;
  }
  if (Value == active_) return;
  if (Value) {
    try {
      // When every data control works on a server, the server checks the login (an
      // ODBC workspace): its users need no account in the workgroup file.
      bool servers = !dataControls_.empty() && std::all_of(dataControls_.begin(), dataControls_.end(), OnServer);
      workspace_ = DBEngine.Call("CreateWorkspace", Name(), user_, password_, servers ? kUseOdbc : kUseJet);
    } catch (...) {
      workspace_ = rtl::Variant::Null();
      active_ = false;
      throw;
    }
    active_ = true;
    return;
  }
  // Deactivation: the controls first, from the first listed; the workspace closes
  // even when one of them fails, and that failure propagates afterwards.
  std::exception_ptr failure;
  try {
    for (size_t i = 0; i < dataControls_.size(); ++i) SetControlInactive(dataControls_[i]);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (workspace_.IsDispatch()) workspace_.Call("Close");
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  workspace_ = rtl::Variant::Null();
  active_ = false;
  if (failure) std::rethrow_exception(failure);
}

void TDaoWorkspace::BeginTrans() {
  if (!active_) throw EKorvaneError(kTransactionWhileInactive);
  workspace_.Call("BeginTrans");
}

void TDaoWorkspace::CommitTrans() {
  if (!active_) throw EKorvaneError(kTransactionWhileInactive);
  workspace_.Call("CommitTrans");
}

void TDaoWorkspace::Rollback() {
  if (!active_) throw EKorvaneError(kTransactionWhileInactive);
  workspace_.Call("Rollback");
  // Reopening each active control shows the stored rows again (rows added inside the
  // transaction are gone, deleted ones are back); the first failure goes on after all.
  std::exception_ptr failure;
  for (size_t i = 0; i < dataControls_.size(); ++i) {
    ui::TComponent* control = dataControls_[i];
    try {
      if (!ControlActive(control)) continue;
      SetControlActive(control, false);
      SetControlActive(control, true);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TDaoWorkspace::SetUser(const std::string& Value) {
  if (IsReading()) {
    user_ = Value;
    return;
  }
  if (Value == user_) return;
  if (active_) throw EKorvaneError(kCannotChangeUser);
  user_ = Value;
}

void TDaoWorkspace::SetPassword(const std::string& Value) {
  if (IsReading()) {
    password_ = Value;
    return;
  }
  if (Value == password_) return;
  if (active_) throw EKorvaneError(kCannotChangePassword);
  password_ = Value;
}

void TDaoWorkspace::AddDataControl(ui::TComponent* Control) {
  if (!Control || !IsDataControl(Control)) return;
  if (std::find(dataControls_.begin(), dataControls_.end(), Control) != dataControls_.end()) return;
  dataControls_.push_back(Control);
}

void TDaoWorkspace::RemoveDatacontrol(ui::TComponent* Control) {
  if (!Control || !IsDataControl(Control)) return;
  auto it = std::find(dataControls_.begin(), dataControls_.end(), Control);
  if (it != dataControls_.end()) dataControls_.erase(it);
}

}  // namespace korvane
