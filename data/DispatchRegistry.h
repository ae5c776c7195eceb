// The process-wide dispatch registry: one entry per data control created, naming the
// recordset whose late-bound calls the interception routine hands to that control,
// and the unit's initialization and finalization that install and remove the routine.
#pragma once

#include "rtl/classes.h"
#include "rtl/dispatch.h"

namespace korvane {

class TDAOData;

class TRecordsetDispatchLink : public rtl::TCollectionItem {
 public:
  explicit TRecordsetDispatchLink(rtl::TCollection* collection) : rtl::TCollectionItem(collection) {}

  // The recordset's dispatch interface, compared by pointer with each call's target.
  rtl::DispatchPtr RecordsetIDispatch;
  TDAOData* DAODataControl = nullptr;
  // Only entries with LinkActive set are consulted.
  bool LinkActive = false;
};

class TRecordsetDispatchLinks : public rtl::TCollection {
 public:
  TRecordsetDispatchLinks();
  TRecordsetDispatchLink* Add();
  TRecordsetDispatchLink* GetItem(int Index) const;
  void SetItem(int Index, const TRecordsetDispatchLink& Value);
};

// The registry; null before DAODataInitialization and after DAODataFinalization.
TRecordsetDispatchLinks* RecordsetDispatchLinks();

// The interception routine installed in rtl::VarDispProc.
void DAODataVarDispProc(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                        std::vector<rtl::Variant>& params);

// Unit initialization: saves rtl::VarDispProc, installs the interception routine,
// creates the registry and registers TDAOData and TDaoWorkspace for form files.
// Finalization: unregisters them, puts the saved routine back, frees the registry.
void DAODataInitialization();
void DAODataFinalization();

}  // namespace korvane
