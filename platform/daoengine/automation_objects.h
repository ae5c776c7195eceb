// The automation surface of the engine: thin dispatch objects over the engine's
// C++ objects, built from member tables (see dispatch_ids.h for the identifiers).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "daoengine/dispatch_ids.h"
#include "rtl/automation.h"

namespace daoengine {

class Engine;
class Workspace;
class Database;
class Recordset;

rtl::DispatchPtr NewEngineObject(EngineVersion version);
rtl::DispatchPtr NewEngineObject(std::shared_ptr<Engine> engine);
rtl::DispatchPtr NewWorkspaceObject(std::shared_ptr<Workspace> workspace, EngineVersion version);
rtl::DispatchPtr NewDatabaseObject(std::shared_ptr<Database> database, EngineVersion version);
rtl::DispatchPtr NewRecordsetObject(std::shared_ptr<Recordset> recordset, EngineVersion version);

// A read-only collection: Count and Item by zero-based index or by name.
using NamedItems = std::vector<std::pair<std::string, rtl::DispatchPtr>>;
rtl::DispatchPtr NewCollectionObject(NamedItems items);
// What a collection property answers: the item its argument names (a[0]), or without
// an argument the collection itself.
rtl::Variant CollectionOrItem(NamedItems items, const rtl::Args& a);

// The identifiers a recordset object of a version answers, by member name (for tests
// and for documentation tools).
std::vector<std::pair<std::string, rtl::DispId>> RecordsetMemberIds(EngineVersion version);

// Arguments of automation calls, converted with DAO's 3001 "Invalid argument." for
// values of the wrong type; a missing argument gives the default.
std::string ArgText(const rtl::Args& a, size_t i, const std::string& fallback = {});
int64_t ArgInt(const rtl::Args& a, size_t i, int64_t fallback);
bool ArgBool(const rtl::Args& a, size_t i, bool fallback);
double ArgDouble(const rtl::Args& a, size_t i, double fallback);
// A value converted to a 32-bit integer when it fits (automation's Long).
rtl::Variant LongValue(int64_t v);

}  // namespace daoengine
