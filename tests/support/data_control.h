// Data controls of the tests: one made over a table or query of a database file, and
// its current record read or moved the way a test needs it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/DAOData.h"

namespace korvane::testsupport {

// A data control over source (a table or a query) of db, not yet active, owned by nothing.
std::unique_ptr<TDAOData> MakeDataControl(const std::filesystem::path& db, const std::string& source);

// The current record's Id and its absolute position, read with InternalDispatch on
// (no interception).
int CurrentId(TDAOData& control);
int AbsolutePosition(TDAOData& control);
// Moves the data control to the record with that Id as the navigator does
// (intercepted): First, then Next until it is there; throws when there is none.
void MoveTo(TDAOData& control, int id);

}  // namespace korvane::testsupport
