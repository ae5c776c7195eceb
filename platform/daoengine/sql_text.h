// A small reader of SQL text: enough to tell whether a SELECT reads one table in a
// way that keeps its rows updatable, where the select list starts, and what a
// view's CREATE statement selects. It never builds SQL from outside input.
#pragma once

#include <string>
#include <string_view>

namespace daoengine {

struct SelectShape {
  bool singleTable = false;  // SELECT ... FROM one table, no DISTINCT/GROUP BY/joins/compounds
  size_t listStart = 0;      // offset just after the leading SELECT keyword
  std::string fromTable;     // the table named after FROM (unquoted)
};

SelectShape AnalyzeSelect(std::string_view sql);
// The SELECT a "CREATE VIEW name AS SELECT ..." statement stands for.
std::string ViewSelectText(std::string_view createView);
// Whether text reads as a SQL statement rather than an object name.
bool LooksLikeSql(std::string_view text);
// The text without trailing blanks and semicolons.
std::string TrimStatement(std::string_view sql);
// A name without surrounding [brackets] or "quotes" and blanks.
std::string UnquoteName(std::string_view name);

}  // namespace daoengine
