// TObject, TList, TStrings and TStringList, and the small string helpers.
#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <typeinfo>

#include "rtl/classes.h"

namespace rtl {

// Takes the dynamic type's name, demangled through the Itanium C++ ABI when that succeeds. It
// keeps only the part after the last "::", so rtl::TStringList gives "TStringList".
std::string TObject::ClassName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && dem ? dem : mangled;
  std::free(dem);
  auto p = name.rfind("::");
  return p == std::string::npos ? name : name.substr(p + 2);
}

// Measures with a first vsnprintf and prints with a second; the first pass consumes ap, which is
// why ap2 is copied. A formatting error (negative n) gives an empty string.
std::string Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, ap2);
  va_end(ap2);
  return s;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char keeps bytes above 127 valid arguments for toupper.
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Any byte up to ' ', control characters included, counts as blank at either end.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Each quote inside is doubled, so a'b becomes 'a''b'.
std::string QuotedStr(std::string_view s, char quote) {
  std::string r(1, quote);
  for (char c : s) {
    r += c;
    if (c == quote) r += c;
  }
  r += quote;
  return r;
}

namespace {
// Case-insensitive per byte, returning -1, 0 or 1. When one string is a prefix of the other, the
// shorter sorts first, so "ab" precedes "ABC".
int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
[[noreturn]] void ListIndexError(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}
}  // namespace

// ---- TList ----

void* TList::Get(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<size_t>(index)];
}
void TList::Put(int index, void* item) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  items_[static_cast<size_t>(index)] = item;
}
int TList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}
void TList::Insert(int index, void* item) {
  // Count itself is allowed, which appends.
  if (index < 0 || index > Count()) ListIndexError(index);
  items_.insert(items_.begin() + index, item);
}
void TList::Delete(int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  items_.erase(items_.begin() + index);
}
// Removes only the first occurrence and returns its former index, or -1.
int TList::Remove(void* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}
int TList::IndexOf(void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}
void TList::Exchange(int a, int b) {
  if (a < 0 || a >= Count()) ListIndexError(a);
  if (b < 0 || b >= Count()) ListIndexError(b);
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}
// to is the position in the final list: Move(0, 2) on [a, b, c] gives [b, c, a]. Get checks from
// before anything is erased.
void TList::Move(int from, int to) {
  if (from == to) return;
  if (to < 0 || to >= Count()) ListIndexError(to);
  void* p = Get(from);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, p);
}

// ---- TStrings ----

void TStrings::Error(const char* fmt, int index) const { throw EStringListError(Format(fmt, index)); }

// Generic replacement for descendants. The object is read first so that InsertObject can put it
// back beside the new string.
void TStrings::Put(int index, const std::string& s) {
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

int TStrings::Add(const std::string& s) {
  int n = Count();
  Insert(n, s);
  return n;
}

int TStrings::AddObject(const std::string& s, TObject* obj) {
  int i = Add(s);
  PutObject(i, obj);
  return i;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

// The update bracket lets a descendant report the whole batch as one change instead of one per
// line.
void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
  EndUpdate();
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  BeginUpdate();
  std::string s = Get(from);
  TObject* o = GetObject(from);
  Delete(from);
  InsertObject(to, s, o);
  EndUpdate();
}

void TStrings::Exchange(int a, int b) {
  BeginUpdate();
  std::string sa = Get(a), sb = Get(b);
  TObject *oa = GetObject(a), *ob = GetObject(b);
  Put(a, sb);
  PutObject(a, ob);
  Put(b, sa);
  PutObject(b, oa);
  EndUpdate();
}

// Without the self check, Clear would empty the source before it is copied.
void TStrings::Assign(const TStrings& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

// Compares the strings case-sensitively and ignores the attached objects.
bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

// Every line, the last one included, is followed by a newline, so SetText reads the result back as
// the same lines.
std::string TStrings::GetText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    r += '\n';
  }
  return r;
}

// Lines may end in LF, CR or CR LF. A final terminator adds no empty line, while two LFs in a row
// give one, so a, LF, LF, b yields a, an empty line and b.
void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\n' && text[j] != '\r') ++j;
    Add(std::string(text.substr(i, j - i)));
    if (j < text.size() && text[j] == '\r') ++j;
    if (j < text.size() && text[j] == '\n') ++j;
    i = j;
  }
  EndUpdate();
}

std::string TStrings::GetCommaText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += ',';
    std::string s = Get(i);
    // Empty items and items holding a blank, comma, double quote or tab are quoted, so [a, b c,
    // empty] becomes a,"b c","".
    bool quote = s.empty() || s.find_first_of(" ,\"\t") != std::string::npos;
    r += quote ? QuotedStr(s, '"') : s;
  }
  return r;
}

// Quoted items keep blanks and turn a doubled quote into one; an unterminated quote takes the rest
// of the text. An unquoted item ends at a comma or any byte up to ' ', so a b yields two items.
void TStrings::SetCommaText(std::string_view text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ') item += text[i++];
    }
    Add(item);
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
      // A comma at the very end stands for one more, empty item, so "a," gives a and an empty
      // string.
      if (i >= text.size()) Add("");
    }
  }
  EndUpdate();
}

// Returns the text before the first '=', or empty when the line has none.
std::string TStrings::Names(int index) const {
  std::string s = Get(index);
  auto p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string s = Get(i);
    auto p = s.find('=');
    // Lines without '=' never match, and names compare case-insensitively.
    if (p != std::string::npos && CompareText(std::string_view(s).substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Values(std::string_view name) const {
  int i = IndexOfName(name);
  if (i < 0) return std::string();
  std::string s = Get(i);
  return s.substr(s.find('=') + 1);
}

// An empty value removes the entry rather than storing "name=". Otherwise the line is replaced in
// place or appended.
void TStrings::SetValue(std::string_view name, const std::string& value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + value;
  if (i < 0) Add(line); else Put(i, line);
}

// Nested calls only raise the counter; SetUpdateState(true) runs just for the outermost call,
// before the increment.
void TStrings::BeginUpdate() {
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

// An unmatched EndUpdate is ignored; SetUpdateState(false) runs once the counter is back at zero.
void TStrings::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& s) {
  // Reads from the stream's current position to its end, not from its start.
  int64_t n = s.Size() - s.Position();
  std::string text(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
  if (n > 0) s.ReadBuffer(text.data(), n);
  SetText(text);
}

void TStrings::SaveToStream(TStream& s) const {
  std::string t = GetText();
  s.WriteBuffer(t.data(), static_cast<int64_t>(t.size()));
}

void TStrings::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead);
  LoadFromStream(f);
}

void TStrings::SaveToFile(const std::string& path) const {
  TFileStream f(path, fmCreate);
  SaveToStream(f);
}

// ---- TStringList ----

std::string TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
  return items_[static_cast<size_t>(index)].s;
}

void TStringList::Put(int index, const std::string& s) {
  // A sorted list takes new strings only through Add, which picks the position; replacing in place
  // could break the order.
  if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
  Changing();
  items_[static_cast<size_t>(index)].s = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
  return items_[static_cast<size_t>(index)].obj;
}

// Allowed on sorted lists, since the objects play no part in the order.
void TStringList::PutObject(int index, TObject* obj) {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
  Changing();
  items_[static_cast<size_t>(index)].obj = obj;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
  if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
  Changing();
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // An already empty list raises no change notification.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

int TStringList::Add(const std::string& s) {
  if (!sorted_) {
    Changing();
    items_.push_back(Item{s, nullptr});
    Changed();
    return Count() - 1;
  }
  int index;
  // On a sorted list, Find gives the insertion point: for [a, c], adding b ends with lo at 1, so
  // the list becomes [a, b, c]. dupIgnore returns the existing index without adding, dupError
  // raises, and dupAccept inserts anyway.
  if (Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
  }
  Changing();
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
  return index;
}

int TStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int a, int b) {
  if (a < 0 || a >= Count()) Error("List index out of bounds (%d)", a);
  if (b < 0 || b >= Count()) Error("List index out of bounds (%d)", b);
  Changing();
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  Changed();
}

// Binary search over items ordered by CompareText; IndexOf and Add use it only when sorted_ is
// set. With dupAccept the search keeps narrowing left after a match, and when no equal item
// exists, index is where s would go.
bool TStringList::Find(std::string_view s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareText(items_[static_cast<size_t>(mid)].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  Changing();
  // stable_sort keeps strings that differ only in case in their previous relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.s, b.s) < 0; });
  Changed();
}

void TStringList::SetSorted(bool v) {
  if (v == sorted_) return;
  // The list is sorted before the flag is set; turning the flag off keeps the current order.
  if (v) Sort();
  sorted_ = v;
}

// BeginUpdate calls this before raising its counter, and EndUpdate calls it after the counter
// returns to zero. So Changing and Changed run at moments when the counter is zero, bracketing a
// whole batch once.
void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing(); else Changed();
}

// The handler is called only when no update is in progress and one is assigned.
void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

}  // namespace rtl
