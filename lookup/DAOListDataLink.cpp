// TDAOListDataLink::Locate and the criterion it searches with.
#include "lookup/DAOListDataLink.h"

#include "data/DAOData.h"
#include "engine/Dao.h"

namespace korvane {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The text with each LIKE wildcard turned into a class that holds only itself.
std::string EscapedForLike(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '*' || c == '?' || c == '#' || c == '[') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

// A non-text value as the criteria parser reads it back, whatever the format settings.
std::string LiteralText(const rtl::Variant& Value) {
  rtl::FormatSettings fs;
  fs.decimalSeparator = '.';
  fs.thousandSeparator = ',';
  switch (Value.Type()) {
    case rtl::varBoolean: return Value.AsBoolean() ? "True" : "False";
    case rtl::varSingle:
    case rtl::varDouble: return rtl::FloatToStr(Value.AsDouble(), fs);
    case rtl::varCurrency: return rtl::CurrToStr(Value.AsCurrency(), fs);
    case rtl::varDate: {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
      rtl::DecodeDateTime(Value.AsDate(), y, mo, d, h, mi, s, ms);
      return "#" + std::to_string(mo) + "/" + std::to_string(d) + "/" + std::to_string(y) + " " + std::to_string(h) +
             ":" + (mi < 10 ? "0" : "") + std::to_string(mi) + ":" + (s < 10 ? "0" : "") + std::to_string(s) + "#";
    }
    default: return rtl::VarToStr(Value, fs);
  }
}

}  // namespace

std::string LocateCriterion(const std::string& FieldName, const rtl::Variant& Value, LocateOptionSet Options) {
  const std::string name = !FieldName.empty() && FieldName.front() == '[' ? FieldName : "[" + FieldName + "]";
  if (Value.IsEmptyOrNull()) return name + " IS NULL";
  if (Value.IsString()) {
    if (Options.Contains(loPartialKey)) return name + " LIKE " + Quoted(EscapedForLike(Value.StringRef()) + "*");
    return name + " = " + Quoted(Value.StringRef());
  }
  return name + " = " + LiteralText(Value);
}

bool TDAOListDataLink::Locate(const std::string& FieldName, const rtl::Variant& Value, LocateOptionSet Options) {
  if (!GetActive()) throw EKorvaneError(kDatalinkNotActive);
  TDAOData* control = GetDAOData();
  bool found = false;
  {
    DispatchScope on(*this);
    rtl::Variant rs = GetRecordset();
    const int position = rs.Get("AbsolutePosition").AsInteger();
    rs.Call("FindFirst", LocateCriterion(FieldName, Value, Options));
    found = !rs.Get("NoMatch").AsBoolean();
    // Without a current record before the search there is nothing to go back to.
    if (!found && position >= 0) rs.Put("AbsolutePosition", position);
  }
  control->UpdateCursor();
  return found;
}

}  // namespace korvane
