// Unit DaoWS: TDaoWorkspace, a non-visual component that logs into a DAO workspace
// under a user name and password for the data controls that name it, and deactivates
// or detaches those controls when it closes or goes away.
#pragma once

#include <string>
#include <vector>

#include "rtl/variant.h"
#include "ui/core/component.h"

namespace korvane {

inline constexpr const char* kCannotChangeUser = "Cannot change User property while DAOWorkspace control is Active.";
inline constexpr const char* kCannotChangePassword =
    "Cannot change Password property while DAOWorkspace control is Active.";
inline constexpr const char* kTransactionWhileInactive =
    "Cannot use transactions while DAOWorkspace control is inactive.";

class TDaoWorkspace : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TDaoWorkspace(ui::TComponent* AOwner);
  ~TDaoWorkspace() override;

  void Loaded() override;

  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  const std::string& GetUser() const { return user_; }
  void SetUser(const std::string& Value);
  // The password is a secret: it is never written to form files (a form that holds
  // one is still read). Applications set it in code before activating.
  const std::string& GetPassword() const { return password_; }
  void SetPassword(const std::string& Value);

  // The DAO workspace made by CreateWorkspace; Null when not active.
  const rtl::Variant& GetWorkspace() const { return workspace_; }

  // The workspace's transactions (see the engine's BeginTrans, CommitTrans, Rollback):
  // updates made through its data controls join them. Rollback then refreshes every
  // active data control, so what they show is what is stored again.
  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // Called by the data control's SetDAOWorkspace. Anything that is not a data control
  // is ignored; a control already listed is not listed twice.
  void AddDataControl(ui::TComponent* Control);
  void RemoveDatacontrol(ui::TComponent* Control);
  int DataControlCount() const { return static_cast<int>(dataControls_.size()); }
  ui::TComponent* GetDataControl(int Index) const { return dataControls_.at(static_cast<size_t>(Index)); }

 private:
  rtl::Variant workspace_;
  bool active_ = false;
  std::string user_;
  std::string password_;
  std::vector<ui::TComponent*> dataControls_;  // listed, not owned
  bool streamedActive_ = false;
};

}  // namespace korvane
