// Automation objects of the DBEngine and of workspaces.
#include "daoengine/automation_objects.h"
#include "daoengine/dao_errors.h"
#include "daoengine/engine.h"

namespace daoengine {

namespace {

// The interface identifier an engine object admits to, chosen by engine version; each one is
// parsed once, on the first call, and the same reference is returned from then on.
const rtl::GUID& InterfaceOf(EngineVersion v) {
  static const rtl::GUID dao35 = rtl::GUID::Parse("{00000021-0000-0010-8000-00AA006D2EA4}");
  static const rtl::GUID dao30 = rtl::GUID::Parse("{00025E17-0000-0000-C000-000000000046}");
  return v == EngineVersion::Dao35 ? dao35 : dao30;
}

// OpenDatabase(Name, Options, ReadOnly, Connect): Options true means exclusive.
rtl::Variant OpenDatabaseCall(Workspace& ws, EngineVersion v, rtl::Args& a) {
  // Only Name is required; Options and ReadOnly default to false when absent. No login goes in
  // these options: Workspace::OpenDatabase adds the workspace's user and password itself.
  a.Require(1);
  std::string name = ArgText(a, 0);
  Database::Options o;
  o.exclusive = ArgBool(a, 1, false);
  o.readOnly = ArgBool(a, 2, false);
  o.connect = ArgText(a, 3);
  // The new database object carries the same engine version as the object whose OpenDatabase made
  // it.
  return rtl::Variant(NewDatabaseObject(ws.OpenDatabase(name, o), v));
}

// Parameter names shared by the workspace's and the engine's OpenDatabase, in the order
// OpenDatabaseCall reads positions 0 to 3.
const std::vector<std::string> kOpenDatabaseParams = {"Name", "Options", "ReadOnly", "Connect"};

// BeginTrans, CommitTrans([Option]) and Rollback of a workspace, as members of an object
// type T that reaches the workspace through workspaceOf.
template <class T, class WorkspaceOf>
void AddTransactionMembers(rtl::MemberTable<T>& t, rtl::DispId begin, rtl::DispId commit, rtl::DispId rollback,
                           WorkspaceOf workspaceOf) {
  // Each lambda holds its own copy of workspaceOf and calls it on every invocation, so the
  // workspace is looked up anew each time; for the engine this means a closed default workspace is
  // replaced before the call.
  t.Method("BeginTrans", begin, [=](T& o, rtl::Args&) {
     workspaceOf(o).BeginTrans();
     return rtl::Variant();
   })
      // The option (a forced flush to disk) changes nothing: a commit is always durable.
      .Method("CommitTrans", commit, [=](T& o, rtl::Args&) {
        workspaceOf(o).CommitTrans();
        return rtl::Variant();
      }, {"Option"})
      .Method("Rollback", rollback, [=](T& o, rtl::Args&) {
        workspaceOf(o).Rollback();
        return rtl::Variant();
      });
}

class WorkspaceObject : public rtl::DispatchObject<WorkspaceObject> {
 public:
  WorkspaceObject(std::shared_ptr<Workspace> ws, EngineVersion v) : ws_(std::move(ws)), version_(v) {}

  // The table is built once, on first use, and shared by every WorkspaceObject; its lambdas reach
  // the workspace through the object they are handed.
  static const rtl::MemberTable<WorkspaceObject>& Members() {
    using W = WorkspaceObject;
    static const auto t = [] {
      auto t =
        rtl::MemberTable<W>()
            .Property("Name", dispid::kWorkspaceName, [](W& w, rtl::Args&) { return rtl::Variant::OleStr(w.ws_->Name()); })
            .Property("UserName", dispid::kUserName,
                      [](W& w, rtl::Args&) { return rtl::Variant::OleStr(w.ws_->UserName()); })
            .Method("OpenDatabase", dispid::kWorkspaceOpenDatabase,
                    [](W& w, rtl::Args& a) { return OpenDatabaseCall(*w.ws_, w.version_, a); }, kOpenDatabaseParams)
            .Method("Close", dispid::kWorkspaceClose,
                    [](W& w, rtl::Args&) {
                      // Closes every open database of the workspace and resets its level to 0;
                      // after this, OpenDatabase and the transaction members raise kObjectInvalid
                      // because the workspace stays marked closed.
                      w.ws_->Close();
                      return rtl::Variant();
                    })
            .Property("Databases", dispid::kDatabases, [](W& w, rtl::Args& a) {
              // Only databases still open are listed, keyed by their names; the call's arguments
              // go on to CollectionOrItem.
              NamedItems items;
              for (auto& db : w.ws_->Databases()) items.emplace_back(db->Name(), NewDatabaseObject(db, w.version_));
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"});
      // A workspace's transactions span every database open in it, including those sharing one
      // connection.
      AddTransactionMembers(t, dispid::kBeginTrans, dispid::kCommitTrans, dispid::kRollback,
                            [](W& w) -> Workspace& { return *w.ws_; });
      return t;
    }();
    return t;
  }

 private:
  // Shared ownership keeps the workspace alive while a caller holds this object, even though the
  // engine itself tracks created workspaces only through weak pointers.
  std::shared_ptr<Workspace> ws_;
  EngineVersion version_;
};

class EngineObject : public rtl::DispatchObject<EngineObject> {
 public:
  explicit EngineObject(std::shared_ptr<Engine> e) : engine_(std::move(e)) {}

  static const rtl::MemberTable<EngineObject>& Members() {
    using E = EngineObject;
    static const auto t = [] {
      auto t =
        rtl::MemberTable<E>()
            .Property("Version", dispid::kVersion, [](E& e, rtl::Args&) { return rtl::Variant::OleStr(e.engine_->Version()); })
            .Method("CreateWorkspace", dispid::kCreateWorkspace,
                    [](E& e, rtl::Args& a) {
                      // Name, UserName and Password are required; UseType defaults to dbUseJet,
                      // whose login is checked against the workgroup file at once, and any value
                      // other than dbUseODBC or dbUseJet raises kInvalidArgument.
                      a.Require(3);
                      auto ws = e.engine_->CreateWorkspace(ArgText(a, 0), ArgText(a, 1), ArgText(a, 2),
                                                           static_cast<int>(ArgInt(a, 3, dbUseJet)));
                      return rtl::Variant(NewWorkspaceObject(ws, e.engine_->version()));
                    },
                    {"Name", "UserName", "Password", "UseType"})
            .Method("OpenDatabase", dispid::kEngineOpenDatabase,
                    [](E& e, rtl::Args& a) {
                      // The engine's OpenDatabase opens in the default workspace, which is
                      // created, logged in as "admin", when absent or closed.
                      return OpenDatabaseCall(*e.engine_->DefaultWorkspace(), e.engine_->version(), a);
                    },
                    kOpenDatabaseParams)
            .Property("Workspaces", dispid::kWorkspaces, [](E& e, rtl::Args& a) {
              // Called for its effect alone: the default workspace exists and is open before the
              // list is read, so it is always the first item.
              e.engine_->DefaultWorkspace();
              NamedItems items;
              for (auto& ws : e.engine_->Workspaces())
                items.emplace_back(ws->Name(), NewWorkspaceObject(ws, e.engine_->version()));
              return CollectionOrItem(std::move(items), a);
            }, {}, {"Item"})
            .Property("SystemDB", dispid::kSystemDB,
                      [](E& e, rtl::Args&) { return rtl::Variant::OleStr(e.engine_->SystemDB()); },
                      [](E& e, rtl::Args&, const rtl::Variant& v) {
                        // Only a string is accepted. Workspaces already made keep the workgroup
                        // path they were checked against; the new path applies to those created,
                        // or a default workspace made, afterwards.
                        if (!v.IsString()) RaiseDaoError(kInvalidArgument);
                        e.engine_->SetSystemDB(v.StringRef());
                      })
            .Property("DefaultUser", dispid::kDefaultUser, [](E&, rtl::Args&) { return rtl::Variant::OleStr("admin"); })
            .Method("Idle", dispid::kIdle, [](E&, rtl::Args&) { return rtl::Variant(); }, {"Action"});
      // The engine's transactions are those of its default workspace.
      AddTransactionMembers(t, dispid::kEngineBeginTrans, dispid::kEngineCommitTrans, dispid::kEngineRollback,
                            [](E& e) -> Workspace& { return *e.engine_->DefaultWorkspace(); });
      return t;
    }();
    return t;
  }

 protected:
  // An engine object admits only the interface of its own version, so one engine never answers for
  // both.
  bool SupportsInterface(const rtl::GUID& iid) const override { return iid == InterfaceOf(engine_->version()); }

 private:
  std::shared_ptr<Engine> engine_;
};

}  // namespace

// Each call makes a separate Engine, with its own workspaces and a workgroup path read afresh from
// the environment.
rtl::DispatchPtr NewEngineObject(EngineVersion version) { return NewEngineObject(std::make_shared<Engine>(version)); }

rtl::DispatchPtr NewEngineObject(std::shared_ptr<Engine> engine) {
  return rtl::DispatchPtr(new EngineObject(std::move(engine)));
}

rtl::DispatchPtr NewWorkspaceObject(std::shared_ptr<Workspace> workspace, EngineVersion version) {
  return rtl::DispatchPtr(new WorkspaceObject(std::move(workspace), version));
}

}  // namespace daoengine
