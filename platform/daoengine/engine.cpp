// DBEngine and workspaces: logins and the databases opened under them.
#include "daoengine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "daoengine/connect_text.h"
#include "daoengine/dao_errors.h"
#include "daoengine/workgroup.h"

namespace daoengine {

std::shared_ptr<Database> Workspace::OpenDatabase(const std::string& name, const Database::Options& options) {
  if (closed_) RaiseDaoError(kObjectInvalid);
  if (serverLogin_ && !IsServerConnect(options.connect)) {
    workgroup::CheckLogin(workgroup_, user_, password_);
    serverLogin_ = false;  // proven: later files need no second check
  }
  // Databases of one workspace on the same source share one connection, so that a
  // transaction covers the writes of them all (two connections would lock each other out).
  std::shared_ptr<Backend> shared;
  for (auto& open : Databases())
    if ((shared = open->ShareableConnection(name, options))) break;
  Database::Options withLogin = options;
  withLogin.user = user_;
  withLogin.password = password_;
  auto db = Database::Open(name, withLogin, std::move(shared));
  for (int i = db->TransactionLevel(); i < level_; ++i) db->BeginTrans();
  databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                  [](const std::weak_ptr<Database>& w) { return w.expired(); }),
                   databases_.end());
  databases_.push_back(db);
  return db;
}

std::vector<std::shared_ptr<Database>> Workspace::Databases() {
  std::vector<std::shared_ptr<Database>> out;
  for (auto& w : databases_)
    if (auto db = w.lock(); db && !db->IsClosed()) out.push_back(db);
  return out;
}

void Workspace::Close() {
  for (auto& db : Databases()) db->Close();
  databases_.clear();
  closed_ = true;
  level_ = 0;
}

void Workspace::BeginTrans() {
  if (closed_) RaiseDaoError(kObjectInvalid);
  if (level_ >= kMaxTransactionLevels) RaiseDaoError(kTooManyTransactions);
  std::vector<std::shared_ptr<Database>> begun;
  try {
    for (auto& db : Databases()) {
      if (db->TransactionLevel() != level_) continue;  // a shared connection already began
      db->BeginTrans();
      begun.push_back(db);
    }
  } catch (...) {
    // All databases or none: undo the level where it began.
    for (auto& db : begun) {
      try {
        db->Rollback();
      } catch (const std::exception&) {
      }
    }
    throw;
  }
  ++level_;
}

void Workspace::CommitTrans() {
  if (closed_) RaiseDaoError(kObjectInvalid);
  if (level_ == 0) RaiseDaoError(kNoTransaction);
  // A database that fails to commit (locked by a reader) keeps the level open, so the
  // caller can try again or roll back.
  for (auto& db : Databases())
    if (db->TransactionLevel() == level_) db->CommitTrans();
  --level_;
}

void Workspace::Rollback() {
  if (closed_) RaiseDaoError(kObjectInvalid);
  if (level_ == 0) RaiseDaoError(kNoTransaction);
  std::exception_ptr failure;
  auto dbs = Databases();
  std::vector<int> before;
  for (auto& db : dbs) before.push_back(db->TransactionLevel());
  for (size_t i = 0; i < dbs.size(); ++i) {
    try {
      if (dbs[i]->TransactionLevel() >= level_) dbs[i]->Rollback();
      else if (before[i] >= level_) dbs[i]->StorageRolledBack();  // its shared connection rolled back
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  --level_;
  if (failure) std::rethrow_exception(failure);
}

Engine::Engine(EngineVersion version) : version_(version) {
  if (const char* s = std::getenv("KORVANE_SYSTEMDB")) systemDb_ = s;
}

std::shared_ptr<Workspace> Engine::CreateWorkspace(const std::string& name, const std::string& user,
                                                   const std::string& password, int useType) {
  if (useType != dbUseODBC && useType != dbUseJet) RaiseDaoError(kInvalidArgument);
  if (useType == dbUseJet) workgroup::CheckLogin(systemDb_, user, password);
  auto ws = std::make_shared<Workspace>(name, user, password);
  if (useType == dbUseODBC) ws->CheckFilesAgainst(systemDb_);
  created_.erase(std::remove_if(created_.begin(), created_.end(),
                                [](const std::weak_ptr<Workspace>& w) { return w.expired(); }),
                 created_.end());
  created_.push_back(ws);
  return ws;
}

std::shared_ptr<Workspace> Engine::DefaultWorkspace() {
  if (!default_ || default_->IsClosed()) {
    workgroup::CheckLogin(systemDb_, "admin", "");
    default_ = std::make_shared<Workspace>("#Default Workspace#", "admin");
  }
  return default_;
}

std::vector<std::shared_ptr<Workspace>> Engine::Workspaces() {
  std::vector<std::shared_ptr<Workspace>> out;
  if (default_ && !default_->IsClosed()) out.push_back(default_);
  for (auto& w : created_)
    if (auto ws = w.lock(); ws && !ws->IsClosed()) out.push_back(ws);
  return out;
}

}  // namespace daoengine
