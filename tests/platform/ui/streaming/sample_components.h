// Components with every kind of published property, a root form with methods and
// fields, and a stand-in for the grid's stored columns: the fixtures of the streaming
// tests and of the cross-check with another reader of the format.
#pragma once

#include <string>
#include <vector>

#include "ui/core/class_builder.h"
#include "ui/core/component.h"
#include "ui/streaming/filer.h"

namespace sample {

enum TSampleAlign { saNone, saTop, saBottom, saClient };
enum TSampleOption { soEditing, soTitles, soIndicator, soTabs };
using TSampleOptions = ui::TSet<TSampleOption>;
extern const ui::TEnumInfo SampleAlignInfo;
extern const ui::TEnumInfo SampleOptionInfo;
extern const ui::TIdentMap SampleColors;
inline constexpr int clBtnFace = -16777201;

class TSampleComponent;

class TSampleFont : public ui::TPersistent {
  KORVANE_PUBLISHED
 public:
  std::string name = "Sans";
  int size = 8;
  int color = 0;
  int spacing = 0;  // stored through DefineProperties, as "Font.Spacing"
  void Assign(const ui::TPersistent& source) override;
  void DefineProperties(ui::TFiler& filer) override;
};

// A collection item with its own properties, one of them a component reference.
class TSampleColumn : public rtl::TCollectionItem, public ui::IPublished {
 public:
  static const ui::TClassInfo& ClassInfo();
  const ui::TClassInfo& GetClassInfo() const override { return ClassInfo(); }
  using rtl::TCollectionItem::TCollectionItem;
  std::string title;
  int fieldIndex = 0;
  int width = 64;
  TSampleComponent* link = nullptr;
};

class TSampleComponent : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TSampleComponent(ui::TComponent* owner);
  ~TSampleComponent() override;

  int left = 0;
  int64_t big = 0;
  bool enabled = true;
  TSampleAlign align = saNone;
  TSampleOptions options{soEditing, soTitles};
  std::string caption;
  std::string hint;
  double ratio = 0;
  float scale = 1;
  rtl::Currency price;
  rtl::DateTime stamp;
  char accel = 'a';
  int color = clBtnFace;
  TSampleFont font;
  rtl::TStringList lines;
  rtl::TCollection columns;
  ui::TNotifyEvent OnChange;
  ui::TEvent<void(rtl::TObject*, int&)> OnValidate;
  // Stored through DefineProperties: a list of integers and binary data.
  std::vector<int64_t> extra;
  std::vector<uint8_t> blob;

  TSampleComponent* Buddy() const { return buddy_; }
  void SetBuddy(TSampleComponent* value);
  void SetCaption(const std::string& value);
  // Whether the last SetCaption ran while the form was being read.
  bool captionSetWhileReading = false;

  // Loaded calls, in order, with whether the buddy reference was already resolved.
  static std::vector<std::string> loadLog;
  void Loaded() override;
  void Notification(ui::TComponent* c, ui::TOperation op) override;
  void DefineProperties(ui::TFiler& filer) override;

 private:
  TSampleComponent* buddy_ = nullptr;
};

class TSampleForm : public TSampleComponent {
  KORVANE_PUBLISHED
 public:
  using TSampleComponent::TSampleComponent;
  TSampleComponent* First = nullptr;
  int changes = 0;
  void HandleChange(rtl::TObject* sender);
  void HandleValidate(rtl::TObject* sender, int& code);
};

// Stores its columns the way the data-aware grid does: ColCount, ColWidths and, while
// active, DAOColumns (title, field index, width per data column).
class TGridStandIn : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using ui::TComponent::TComponent;
  struct Column {
    std::string title;
    int fieldIndex = 0;
    int width = 0;
  };
  int colCount = 2;
  std::vector<int> colWidths{11, 64};
  std::vector<Column> columns;
  bool active = false;
  void DefineProperties(ui::TFiler& filer) override;
};

// A container in the way controls are: the components it holds are owned by the form
// but have it as their parent, and are stored inside it.
class TSamplePanel : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using ui::TComponent::TComponent;
  ~TSamplePanel() override;
  bool HasParent() const override { return true; }
  ui::TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(ui::TComponent* value) override;
  void GetChildren(const std::function<void(ui::TComponent*)>& proc, ui::TComponent* root) override;
  void Notification(ui::TComponent* c, ui::TOperation op) override;
  std::vector<TSamplePanel*> children;

 private:
  TSamplePanel* parent_ = nullptr;
};

// Registers the sample classes for reading.
void RegisterSampleClasses();

// A form using every property kind with values other than the defaults, nested
// components, references forward and backward, collections and defined properties.
TSampleForm* BuildRichForm();

}  // namespace sample
