// DBEngine and workspaces: logins and the databases opened under them.
#include "daoengine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "daoengine/dao_errors.h"
#include "daoengine/workgroup.h"

namespace daoengine {

std::shared_ptr<Database> Workspace::OpenDatabase(const std::string& name, const Database::Options& options) {
  if (closed_) RaiseDaoError(kObjectInvalid);
  auto db = Database::Open(name, options);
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
}

Engine::Engine(EngineVersion version) : version_(version) {
  if (const char* s = std::getenv("KORVANE_SYSTEMDB")) systemDb_ = s;
}

std::shared_ptr<Workspace> Engine::CreateWorkspace(const std::string& name, const std::string& user,
                                                   const std::string& password) {
  workgroup::CheckLogin(systemDb_, user, password);
  auto ws = std::make_shared<Workspace>(name, user);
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
