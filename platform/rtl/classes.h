// Base classes of the class library that everything above relies on: the root
// object, the pointer list, string lists with an object per entry, collections of
// owned items, and byte streams (memory and file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"

namespace rtl {

// Root of the class hierarchy.
class TObject {
 public:
  virtual ~TObject() = default;
  // Unqualified name of the most derived class ("TStringList").
  virtual std::string ClassName() const;
};

// A list of untyped pointers with the class library's index checks
// (EListError "List index out of bounds (5)").
class TList : public TObject {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void* Get(int index) const;
  void Put(int index, void* item);
  void* operator[](int index) const { return Get(index); }
  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  int Remove(void* item);  // index removed or -1
  int IndexOf(void* item) const;
  void Exchange(int a, int b);
  void Move(int from, int to);
  void Clear() { items_.clear(); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  std::vector<void*>& Items() { return items_; }

 private:
  std::vector<void*> items_;
};

class TStream;

// An ordered list of strings, each with an associated object pointer (not owned).
class TStrings : public TObject {
 public:
  ~TStrings() override = default;
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual TObject* GetObject(int index) const = 0;
  virtual void PutObject(int index, TObject* obj) = 0;
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* obj);
  void InsertObject(int index, const std::string& s, TObject* obj);
  void Append(const std::string& s) { Add(s); }
  void AddStrings(const TStrings& other);
  // Case-insensitive search, as the class library's IndexOf is.
  virtual int IndexOf(std::string_view s) const;
  int IndexOfObject(const TObject* obj) const;
  void Move(int from, int to);
  virtual void Exchange(int a, int b);
  virtual void Assign(const TStrings& source);
  bool Equals(const TStrings& other) const;
  std::string operator[](int index) const { return Get(index); }

  // Text: lines joined with line feeds (each line ends with one); setting splits on
  // CR, LF or CR LF.
  std::string GetText() const;
  virtual void SetText(std::string_view text);
  // Comma text: items separated by commas, quoted with " where needed.
  std::string GetCommaText() const;
  void SetCommaText(std::string_view text);
  // name=value entries.
  std::string Names(int index) const;
  std::string Values(std::string_view name) const;
  void SetValue(std::string_view name, const std::string& value);
  int IndexOfName(std::string_view name) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s) const;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 protected:
  virtual void SetUpdateState(bool updating) {}
  [[noreturn]] void Error(const char* fmt, int index) const;

 private:
  int updateCount_ = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The concrete string list, optionally sorted, with change notifications.
class TStringList : public TStrings {
 public:
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int IndexOf(std::string_view s) const override;
  void Exchange(int a, int b) override;
  // Binary search in a sorted list (case-insensitive); true with the index when found,
  // false with the insertion index otherwise.
  bool Find(std::string_view s, int& index) const;
  void Sort();
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }

  std::function<void(TObject*)> OnChange;
  std::function<void(TObject*)> OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  void Changed();
  void Changing();

 private:
  struct Item {
    std::string s;
    TObject* obj = nullptr;
  };
  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

class TCollection;

// An item of a collection; owned by its collection.
class TCollectionItem : public TObject {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return collection_; }
  void SetCollection(TCollection* c);
  int Index() const;
  // Moves the item within its collection.
  void SetIndex(int value);
  int ID() const { return id_; }
  virtual std::string GetDisplayName() const;
  virtual void Assign(const TCollectionItem& source);

 protected:
  // Tells the collection that this item (or all items) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

// An ordered, owning list of items of one class.
class TCollection : public TObject {
 public:
  using ItemFactory = std::function<TCollectionItem*(TCollection*)>;
  explicit TCollection(ItemFactory factory);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* GetItem(int index) const;
  void SetItem(int index, const TCollectionItem& value);  // assigns into the item
  TCollectionItem* operator[](int index) const { return GetItem(index); }
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;
  // Replaces the items with copies of source's.
  virtual void Assign(const TCollection& source);
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }
  // Creates an item without adding one through Add (streaming uses it too).
  const ItemFactory& Factory() const { return factory_; }

  // Called on changes: item is the changed item, or null when all may have changed.
  virtual void Update(TCollectionItem* item) {}
  // The owner as the class library reports it (for the designer's naming).
  virtual TObject* GetOwner() const { return nullptr; }

 protected:
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item, int index);
  void RemoveItem(TCollectionItem* item);
  ItemFactory factory_;
  std::vector<TCollectionItem*> items_;
  int nextId_ = 0;
  int updateCount_ = 0;
  bool destroying_ = false;
};

// Typed access helper: the item as its class.
template <class T>
T* ItemAs(const TCollection& c, int index) {
  return static_cast<T*>(c.GetItem(index));
}

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// A byte stream with a position. ReadBuffer/WriteBuffer raise EReadError
// ("Stream read error") / EWriteError ("Stream write error") when short.
class TStream : public TObject {
 public:
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t p) { Seek(p, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t size);
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source (all of it from the start when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;
  void Clear();
  const uint8_t* Memory() const { return data_.data(); }
  uint8_t* Memory() { return data_.data(); }
  std::vector<uint8_t>& Data() { return data_; }
  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s);
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// File open modes as the class library numbers them.
enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFFFF,
};

// A stream over a file. Opening failures raise EFOpenError ("Cannot open file "x".
// No such file or directory") or EFCreateError ("Cannot create file "x". ...").
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const std::string& FileName() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// printf-style formatting for messages.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// ASCII case helpers used across the layer.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string Trim(std::string_view s);
std::string QuotedStr(std::string_view s, char quote = '\'');

}  // namespace rtl
