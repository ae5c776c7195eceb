// Conversion of automation arguments with DAO's error for the wrong type, and the
// generic collection object.
#include <climits>

#include "daoengine/automation_objects.h"
#include "daoengine/dao_errors.h"
#include "daoengine/dispatch_ids.h"

namespace daoengine {

namespace {

// Returns null for a missing or Empty argument, so the caller uses its fallback. Null, arrays and
// objects raise Invalid argument instead of being converted.
const rtl::Variant* Present(const rtl::Args& a, size_t i) {
  if (a.Missing(i)) return nullptr;
  const rtl::Variant& v = a[i];
  if (v.IsEmpty()) return nullptr;
  if (v.IsNull() || v.IsArray() || v.IsDispatch()) RaiseDaoError(kInvalidArgument);
  return &v;
}

template <class F>
auto Converted(F f) -> decltype(f()) {
  // Only variant and conversion errors become Invalid argument; any other exception passes through
  // unchanged.
  try {
    return f();
  } catch (const rtl::EVariantError&) {
  } catch (const rtl::EConvertError&) {
  }
  RaiseDaoError(kInvalidArgument);
}

}  // namespace

std::string ArgText(const rtl::Args& a, size_t i, const std::string& fallback) {
  const rtl::Variant* v = Present(a, i);
  return v ? Converted([&] { return v->AsString(); }) : fallback;
}

int64_t ArgInt(const rtl::Args& a, size_t i, int64_t fallback) {
  const rtl::Variant* v = Present(a, i);
  return v ? Converted([&] { return v->AsInt64(); }) : fallback;
}

bool ArgBool(const rtl::Args& a, size_t i, bool fallback) {
  const rtl::Variant* v = Present(a, i);
  return v ? Converted([&] { return v->AsBoolean(); }) : fallback;
}

double ArgDouble(const rtl::Args& a, size_t i, double fallback) {
  const rtl::Variant* v = Present(a, i);
  return v ? Converted([&] { return v->AsDouble(); }) : fallback;
}

rtl::Variant LongValue(int64_t v) {
  // For example, 5 becomes a 32-bit value, while 3000000000 stays 64-bit.
  if (v >= INT32_MIN && v <= INT32_MAX) return rtl::Variant(static_cast<int32_t>(v));
  return rtl::Variant(v);
}

namespace {

// The item a key names: a name (letter case ignored; of names differing only in case,
// the one spelled exactly so, never a guess) or a zero-based index.
rtl::DispatchPtr ItemOf(const NamedItems& items, const rtl::Args& a) {
  a.Require(1);
  const rtl::Variant& key = a[0];
  if (key.IsString()) {
    // The first of the items by that name; two spellings of it is no answer.
    const std::pair<std::string, rtl::DispatchPtr>* found = nullptr;
    // An exact spelling returns at once, even after other case-insensitive matches. Otherwise,
    // with items "Name" and "NAME", the key "name" finds two spellings and raises Item not found,
    // while with only "Name" it finds that item.
    bool twoSpellings = false;
    for (const auto& item : items) {
      if (item.first == key.StringRef()) return item.second;
      if (!rtl::SameText(item.first, key.StringRef())) continue;
      if (!found) found = &item;
      else if (found->first != item.first) twoSpellings = true;
    }
    if (!found || twoSpellings) RaiseDaoError(kItemNotFound);
    return found->second;
  }
  // A key that is not a string is read as an integer index. An Empty key falls back to -1, which
  // is then not found.
  int64_t i = ArgInt(a, 0, -1);
  if (i < 0 || i >= static_cast<int64_t>(items.size())) RaiseDaoError(kItemNotFound);
  return items[static_cast<size_t>(i)].second;
}

class CollectionObject : public rtl::DispatchObject<CollectionObject> {
 public:
  explicit CollectionObject(NamedItems items) : items_(std::move(items)) {}

  static const rtl::MemberTable<CollectionObject>& Members() {
    // The member table is built once and shared by every collection object. Count answers as a
    // 32-bit integer.
    static const auto t =
        rtl::MemberTable<CollectionObject>()
            .Property("Item", dispid::kItem,
                      [](CollectionObject& c, rtl::Args& a) { return rtl::Variant(ItemOf(c.items_, a)); }, {},
                      {"Item"})
            .Property("Count", dispid::kCount, [](CollectionObject& c, rtl::Args&) {
              return rtl::Variant(static_cast<int32_t>(c.items_.size()));
            });
    return t;
  }

 private:
  NamedItems items_;
};

}  // namespace

rtl::DispatchPtr NewCollectionObject(NamedItems items) { return rtl::DispatchPtr(new CollectionObject(std::move(items))); }

rtl::Variant CollectionOrItem(NamedItems items, const rtl::Args& a) {
  // With an argument, the item is answered directly and no collection object is made.
  if (a.Has(0)) return rtl::Variant(ItemOf(items, a));
  return rtl::Variant(NewCollectionObject(std::move(items)));
}

}  // namespace daoengine
