// The engine's top objects: the DBEngine (version, workgroup file, workspaces)
// and the workspace, a login under which databases are opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "daoengine/database.h"
#include "daoengine/dispatch_ids.h"

namespace daoengine {

// How a workspace's login is checked (CreateWorkspace's UseType).
enum WorkspaceTypeCode : int { dbUseODBC = 1, dbUseJet = 2 };

class Workspace {
 public:
  Workspace(std::string name, std::string user, std::string password = {})
      : name_(std::move(name)), user_(std::move(user)), password_(std::move(password)) {}
  // A login the database server checks: no workgroup check when the workspace is made;
  // a database file opened here is checked against the workgroup file at path then.
  void CheckFilesAgainst(std::string workgroupPath) {
    serverLogin_ = true;
    workgroup_ = std::move(workgroupPath);
  }
  const std::string& Name() const { return name_; }
  const std::string& UserName() const { return user_; }
  bool IsClosed() const { return closed_; }
  std::shared_ptr<Database> OpenDatabase(const std::string& name, const Database::Options& options);
  // Databases opened here and still open.
  std::vector<std::shared_ptr<Database>> Databases();
  // Closes every database opened here (rolling back an open transaction).
  void Close();

  // DAO's transactions: they span every database open here, and a database opened
  // inside one joins it. Levels nest up to kMaxTransactionLevels (3003 beyond);
  // CommitTrans and Rollback without one raise 3034.
  static constexpr int kMaxTransactionLevels = 5;
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  int TransactionLevel() const { return level_; }

 private:
  std::string name_;
  std::string user_;
  std::string password_;  // the login's, passed on to a server database opened here
  bool serverLogin_ = false;  // not yet checked against the workgroup file
  std::string workgroup_;
  bool closed_ = false;
  int level_ = 0;
  std::vector<std::weak_ptr<Database>> databases_;
};

class Engine {
 public:
  explicit Engine(EngineVersion version);
  EngineVersion version() const { return version_; }
  std::string Version() const { return version_ == EngineVersion::Dao35 ? "3.5" : "3.0"; }
  // The workgroup file; starts from the environment variable KORVANE_SYSTEMDB.
  const std::string& SystemDB() const { return systemDb_; }
  void SetSystemDB(std::string path) { systemDb_ = std::move(path); }
  // Logs in against the workgroup file (3029 for a wrong login). A dbUseODBC workspace's
  // login is the database server's to check: its user and password go to each server
  // database opened in it, and only a database file opened there meets the workgroup.
  std::shared_ptr<Workspace> CreateWorkspace(const std::string& name, const std::string& user,
                                             const std::string& password, int useType = dbUseJet);
  // The default workspace, logged in as "admin" with an empty password on first use.
  std::shared_ptr<Workspace> DefaultWorkspace();
  std::vector<std::shared_ptr<Workspace>> Workspaces();

 private:
  EngineVersion version_;
  std::string systemDb_;
  std::shared_ptr<Workspace> default_;
  std::vector<std::weak_ptr<Workspace>> created_;
};

}  // namespace daoengine
