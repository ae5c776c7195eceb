// Text comparison as DAO's criteria do it: letters compared without regard to
// case (ASCII and the common European and Greek/Cyrillic letters), and LIKE
// patterns with * (any run), ? (one character), # (one digit) and [list] classes.
#pragma once

#include <string>
#include <string_view>

namespace daoengine {

// The text with every letter folded to lower case; invalid UTF-8 bytes are kept.
std::string FoldCase(std::string_view text);
// -1, 0, 1 comparing folded texts.
int CompareTextNoCase(std::string_view a, std::string_view b);
// Whether text matches a DAO LIKE pattern (letter case ignored).
bool MatchesLikePattern(std::string_view text, std::string_view pattern);
// Number of characters (code points) of UTF-8 text.
size_t Utf8Length(std::string_view text);

}  // namespace daoengine
