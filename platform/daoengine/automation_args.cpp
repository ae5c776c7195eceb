// Conversion of automation arguments with DAO's error for the wrong type, and the
// generic collection object.
#include <climits>

#include "daoengine/automation_objects.h"
#include "daoengine/dao_errors.h"
#include "daoengine/dispatch_ids.h"

namespace daoengine {

namespace {

const rtl::Variant* Present(const rtl::Args& a, size_t i) {
  if (a.Missing(i)) return nullptr;
  const rtl::Variant& v = a[i];
  if (v.IsEmpty()) return nullptr;
  if (v.IsNull() || v.IsArray() || v.IsDispatch()) RaiseDaoError(kInvalidArgument);
  return &v;
}

template <class F>
auto Converted(F f) -> decltype(f()) {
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
  if (v >= INT32_MIN && v <= INT32_MAX) return rtl::Variant(static_cast<int32_t>(v));
  return rtl::Variant(v);
}

namespace {

class CollectionObject : public rtl::DispatchObject<CollectionObject> {
 public:
  explicit CollectionObject(std::vector<std::pair<std::string, rtl::DispatchPtr>> items) : items_(std::move(items)) {}

  static const rtl::MemberTable<CollectionObject>& Members() {
    static const auto t =
        rtl::MemberTable<CollectionObject>()
            .Property("Item", dispid::kItem, [](CollectionObject& c, rtl::Args& a) { return c.Item(a); }, {},
                      {"Item"})
            .Property("Count", dispid::kCount, [](CollectionObject& c, rtl::Args&) {
              return rtl::Variant(static_cast<int32_t>(c.items_.size()));
            });
    return t;
  }

 private:
  rtl::Variant Item(rtl::Args& a) {
    a.Require(1);
    const rtl::Variant& key = a[0];
    if (key.IsString()) {
      for (auto& [name, obj] : items_)
        if (rtl::SameText(name, key.StringRef())) return rtl::Variant(obj);
      RaiseDaoError(kItemNotFound);
    }
    int64_t i = ArgInt(a, 0, -1);
    if (i < 0 || i >= static_cast<int64_t>(items_.size())) RaiseDaoError(kItemNotFound);
    return rtl::Variant(items_[static_cast<size_t>(i)].second);
  }

  std::vector<std::pair<std::string, rtl::DispatchPtr>> items_;
};

}  // namespace

rtl::DispatchPtr NewCollectionObject(std::vector<std::pair<std::string, rtl::DispatchPtr>> items) {
  return rtl::DispatchPtr(new CollectionObject(std::move(items)));
}

}  // namespace daoengine
