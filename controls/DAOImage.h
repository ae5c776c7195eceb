// Unit DAOImage: TDAOImage, a picture box bound to a long binary field holding a Windows
// bitmap file image. It loads the field's bitmap chunk by chunk (on each record while
// AutoDisplay is on, else on Enter, a double click or GetStoredImage), exchanges the
// picture with the clipboard, and writes the edited bitmap back when the data control
// saves. A picture emptied by the user (a cut) clears the field to Null.
#pragma once

#include <memory>
#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/controls/custom_control.h"
#include "ui/graphics/picture.h"

namespace korvane {

class TDAOImage : public ui::TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TDAOImage(ui::TComponent* AOwner);
  // Destroys the link (detaching it), then the picture.
  ~TDAOImage() override;

  // --- Published properties ---
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  bool GetAutoDisplay() const { return autoDisplay_; }
  // Turned on, loads the field's picture at once.
  void SetAutoDisplay(bool Value);
  ui::TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle Value);
  bool GetCenter() const { return center_; }
  void SetCenter(bool Value);
  bool GetStretch() const { return stretch_; }
  void SetStretch(bool Value);
  // Stored with the form only; drawing does not depend on it.
  bool GetQuickDraw() const { return quickDraw_; }
  void SetQuickDraw(bool Value) { quickDraw_ = Value; }

  // --- Picture ---
  ui::TPicture* GetPicture() const { return picture_.get(); }
  // Assigns a copy of Value into the control's picture (null clears it): a change the
  // user made, which starts the record's edit.
  void SetPicture(const ui::TPicture* Value);
  // True when the picture holds the field's image or the user's change; false shows
  // the placeholder "(name)".
  bool GetPictureLoaded() const { return pictureLoaded_; }
  // Loads the field's picture now (once: a loaded picture is not loaded again).
  void GetStoredImage();
  void CopyToClipboard();
  void CutToClipboard();
  // Takes a bitmap from the clipboard, if there is one; errors of the edit start that
  // follows the change reach the caller.
  void PasteFromClipboard();
  // The bitmap's colour table when the picture holds a bitmap, else none.
  ui::HPALETTE GetPalette() const override;

  rtl::Variant GetField() const { return binding_.GetField(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }
  // The placeholder text: "(" + the field's name + ")", or the component's name while
  // the link holds no field.
  std::string PlaceholderText() const;

  void ActiveChanged(rtl::TObject* Sender);
  void DataChanged(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void Paint() override;
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WMLButtonDown(ui::TMessage& Message) override;
  void WMLButtonDblClk(ui::TMessage& Message) override;
  void WMSetFocus(ui::TMessage& Message) override;
  void WMKillFocus(ui::TMessage& Message) override;
  void WMCut(ui::TMessage& Message) override;
  void WMCopy(ui::TMessage& Message) override;
  void WMPaste(ui::TMessage& Message) override;
  void CMTextChanged(ui::TMessage& Message) override;

 private:
  void PictureChanged(rtl::TObject* Sender);
  // Empties the picture and marks it not loaded (the placeholder shows).
  void ClearPicture();
  void WritePicture();

  std::unique_ptr<ui::TPicture> picture_;
  TFieldBinding binding_;                     // destroyed before the picture
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
  bool autoDisplay_ = true;
  bool stretch_ = false;
  bool center_ = true;
  bool pictureLoaded_ = false;  // the picture shows the field or the user's change
  bool quickDraw_ = true;
};

}  // namespace korvane
