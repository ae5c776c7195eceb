// TDAOListDataLink: the buffered data link of the lookup controls' lists, with Locate,
// which makes the first list record whose named field matches a value the list's
// current record. The search runs as the recordset's FindFirst; when nothing matches,
// the current record stays where it was.
#pragma once

#include <string>

#include "data/bufflink.h"
#include "rtl/variant.h"
#include "ui/core/type_info.h"

namespace korvane {

enum LocateOptions { loCaseInsensitive, loPartialKey };
using LocateOptionSet = ui::TSet<LocateOptions>;

// The criterion Locate hands to FindFirst:
//   [Field] = "text"        a string value, every double quote in it doubled;
//   [Field] LIKE "text*"    a string value with loPartialKey (a prefix match): the LIKE
//                           wildcards * ? # [ of the text are each written as a one-
//                           character class ([*] [?] [#] [[]) so they match themselves;
//   [Field] = 42            any other value in the engine's literal syntax: numbers with
//                           a '.' decimal point, True/False, dates as #m/d/yyyy h:nn:ss#;
//   [Field] IS NULL         Null or an unassigned value.
// The field name is put in brackets so that names with blanks or names that are words of
// the criteria syntax work; a name that already starts with '[' is used as given. The
// engine compares text without regard to letter case, so loCaseInsensitive asks for what
// every comparison already does.
std::string LocateCriterion(const std::string& FieldName, const rtl::Variant& Value, LocateOptionSet Options);

class TDAOListDataLink : public TDAOBufferedDataLink {
 public:
  TDAOListDataLink() = default;

  // Makes the first record whose field FieldName matches Value (see LocateCriterion)
  // the current record of the list data control; true when one was found. When none
  // is, the current record is put back. In every successful case the data control's
  // UpdateCursor tells its links where the recordset is. "Datalink not active" when
  // the link is not active; errors of FindFirst propagate.
  bool Locate(const std::string& FieldName, const rtl::Variant& Value, LocateOptionSet Options);
};

}  // namespace korvane
