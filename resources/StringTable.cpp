// The package's string table.
#include "resources/PackageResources.h"

namespace korvane {

namespace {

struct StringEntry {
  int ident;
  const char* text;
};

// The text of each navigator button's hint, looked up by identifier.
const StringEntry kStrings[] = {
    {59008, "First record"},  {59009, "Prior record"},  {59010, "Next record"},   {59011, "Last record"},
    {59012, "Insert record"}, {59013, "Delete record"}, {59014, "Update record"}, {59015, "Cancel edit"},
};

}  // namespace

// Searches the table in order and returns the first matching text, or an empty string for an
// unknown identifier.
std::string LoadResString(int Ident) {
  for (const auto& e : kStrings) {
    if (e.ident == Ident) return e.text;
  }
  return std::string();
}

}  // namespace korvane
