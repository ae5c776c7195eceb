// The dispatch registry and the interception routine: every late-bound call of the
// process resolves its identifiers here, and a call whose target is the recordset of
// an active data control goes to that control's RecordsetNotification.
#include "data/DispatchRegistry.h"

#include "data/DAOData.h"
#include "engine/DaoWS.h"
#include "ui/core/class_registry.h"

namespace korvane {

namespace {

TRecordsetDispatchLinks* registry = nullptr;
rtl::TVarDispProc savedVarDispProc = nullptr;

}  // namespace

TRecordsetDispatchLinks::TRecordsetDispatchLinks()
    : rtl::TCollection([](rtl::TCollection* c) -> rtl::TCollectionItem* { return new TRecordsetDispatchLink(c); }) {}

TRecordsetDispatchLink* TRecordsetDispatchLinks::Add() {
  return static_cast<TRecordsetDispatchLink*>(rtl::TCollection::Add());
}

TRecordsetDispatchLink* TRecordsetDispatchLinks::GetItem(int Index) const {
  return static_cast<TRecordsetDispatchLink*>(rtl::TCollection::GetItem(Index));
}

void TRecordsetDispatchLinks::SetItem(int Index, const TRecordsetDispatchLink& Value) {
  TRecordsetDispatchLink* item = GetItem(Index);
  item->RecordsetIDispatch = Value.RecordsetIDispatch;
  item->DAODataControl = Value.DAODataControl;
  item->LinkActive = Value.LinkActive;
}

TRecordsetDispatchLinks* RecordsetDispatchLinks() { return registry; }

void DAODataVarDispProc(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                        std::vector<rtl::Variant>& params) {
  rtl::IDispatch* target = rtl::DispatchOf(instance);
  if (registry) {
    for (int i = 0; i < registry->Count(); ++i) {
      TRecordsetDispatchLink* entry = registry->GetItem(i);
      if (entry->LinkActive && entry->RecordsetIDispatch.get() == target) {
        // The call may drop the caller's last reference (a Close that deactivates the
        // control and releases its recordset); the target lives until the call is done.
        rtl::DispatchPtr hold(target);
        std::vector<rtl::DispId> ids = rtl::ResolveDispIds(target, desc);
        entry->DAODataControl->RecordsetNotification(target, desc, ids, params, result);
        return;
      }
    }
  }
  // Any other object: resolved and invoked as the default routine does, an unknown name
  // failing the same way, and kept alive as it keeps it.
  rtl::InvokeKeepingTarget(target, desc, params, result);
}

void DAODataInitialization() {
  savedVarDispProc = rtl::VarDispProc;
  rtl::VarDispProc = &DAODataVarDispProc;
  registry = new TRecordsetDispatchLinks();
  // Form files name the data control and the workspace by class.
  ui::RegisterClasses({&TDAOData::ClassInfo(), &TDaoWorkspace::ClassInfo()});
}

void DAODataFinalization() {
  ui::UnRegisterClass(TDAOData::ClassInfo());
  ui::UnRegisterClass(TDaoWorkspace::ClassInfo());
  if (savedVarDispProc) rtl::VarDispProc = savedVarDispProc;
  savedVarDispProc = nullptr;
  delete registry;
  registry = nullptr;
}

}  // namespace korvane
