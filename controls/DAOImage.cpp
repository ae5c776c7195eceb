// TDAOImage: construction and property table, loading the field's bitmap, write-back,
// the clipboard actions and their keys, and painting.
#include "controls/DAOImage.h"

#include <algorithm>
#include <exception>

#include "controls/DAOUtil.h"
#include "controls/StandardProperties.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/palette.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"

namespace korvane {

// Built once, on the first call, and shared by every instance; each Default gives the value a
// stored form may leave out, and AutoDisplay, Center and QuickDraw default to true to match the
// fields' initial values.
const ui::TClassInfo& TDAOImage::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOImage>("TDAOImage", &ui::TCustomControl::ClassInfo())
          .With(FieldBindingProperties)
          .Property("AutoDisplay", &TDAOImage::GetAutoDisplay, &TDAOImage::SetAutoDisplay)
          .Default(true)
          .Enum("BorderStyle", ui::BorderStyleInfo, &TDAOImage::GetBorderStyle, &TDAOImage::SetBorderStyle)
          .Default(ui::bsSingle)
          .Property("Center", &TDAOImage::GetCenter, &TDAOImage::SetCenter)
          .Default(true)
          .Property("Stretch", &TDAOImage::GetStretch, &TDAOImage::SetStretch)
          .Default(false)
          .Property("QuickDraw", &TDAOImage::GetQuickDraw, &TDAOImage::SetQuickDraw)
          .Default(true)
          .With(TStandardProperties())
          .Republish("Align")
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(false)
          .Republish("TabStop")
          .Default(true)
          .Build();
  return info;
}

// The picture is created before the binding because it is declared first; the binding is declared
// second, so it is destroyed first.
TDAOImage::TDAOImage(ui::TComponent* AOwner)
    : ui::TCustomControl(AOwner), picture_(std::make_unique<ui::TPicture>()), binding_(*this) {
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csFramed);
  style.Include(ui::csOpaque);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 105, 105);
  SetTabStop(true);
  SetParentColor(false);
  // Every change to the picture goes through PictureChanged, whether it comes from loading,
  // pasting, cutting or SetPicture.
  picture_->OnChange = [this](rtl::TObject* Sender) { PictureChanged(Sender); };
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

// Unhooks the handler so that the picture, destroyed after the binding, cannot call back into
// PictureChanged while the control is being torn down.
TDAOImage::~TDAOImage() { picture_->OnChange = nullptr; }

// --- Properties -------------------------------------------------------------------

void TDAOImage::SetAutoDisplay(bool Value) {
  // An unchanged value returns early, so setting true again does not reload the picture.
  if (autoDisplay_ == Value) return;
  autoDisplay_ = Value;
  if (Value) GetStoredImage();
}

void TDAOImage::SetBorderStyle(ui::TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  // The border is a window style added in CreateParams, so the window has to be recreated before
  // the change shows.
  RecreateWnd();
}

void TDAOImage::SetCenter(bool Value) {
  if (center_ == Value) return;
  center_ = Value;
  Invalidate();
}

void TDAOImage::SetStretch(bool Value) {
  if (stretch_ == Value) return;
  stretch_ = Value;
  Invalidate();
}

void TDAOImage::CreateParams(ui::TCreateParams& Params) {
  ui::TCustomControl::CreateParams(Params);
  if (borderStyle_ == ui::bsSingle) Params.Style |= ui::WS_BORDER;
}

ui::HPALETTE TDAOImage::GetPalette() const {
  auto* bitmap = dynamic_cast<ui::TBitmap*>(picture_->GetGraphic());
  // A bitmap with an empty colour table gives no palette; Paint then selects none.
  return bitmap && !bitmap->GetPalette().empty() ? &bitmap->GetPalette() : nullptr;
}

// --- Picture ----------------------------------------------------------------------

void TDAOImage::SetPicture(const ui::TPicture* Value) {
  if (Value) {
    picture_->Assign(*Value);
  } else {
    picture_->SetGraphic(nullptr);
  }
}

void TDAOImage::PictureChanged(rtl::TObject*) {
  binding_.UserChanged();
  pictureLoaded_ = true;
  Invalidate();
}

void TDAOImage::ClearPicture() {
  // If emptying the graphic raises the picture's change notification, PictureChanged marks it
  // loaded; the flag is reset afterwards so that the placeholder shows.
  picture_->SetGraphic(nullptr);
  pictureLoaded_ = false;
}

void TDAOImage::GetStoredImage() {
  // Loading shows the field; it is no change of the user's, so it starts no edit and
  // a save never writes the loaded bitmap back in another encoding.
  TFieldBinding::UpdatingDisplay loading(binding_);
  rtl::Variant field = binding_.GetField();
  // Either a missing field (link not active) or a Null value clears the picture, so the
  // placeholder names the field.
  if (field.IsNull() || binding_.Link().GetFieldValue().IsNull()) {
    ClearPicture();
    return;
  }
  try {
    rtl::TMemoryStream stream;
    if (!ReadBinaryField(field, stream)) return;  // zero bytes: the picture stays
    // The flag is set through PictureChanged when the load changes the picture, so after one
    // successful load later calls skip reading into the bitmap until DataChanged clears it.
    if (!pictureLoaded_) picture_->GetBitmap().LoadFromStream(stream);
  } catch (const std::exception&) {
    // Not a readable bitmap, or DAO failed while reading: nothing to show.
    ClearPicture();
  }
}

void TDAOImage::ActiveChanged(rtl::TObject*) {
  // This runs only when the link goes inactive; GetStoredImage then finds no field and clears the
  // picture to the placeholder.
  if (binding_.Active()) return;  // the position notification shows the record
  {
    TFieldBinding::UpdatingDisplay loading(binding_);
    GetStoredImage();
  }
  Invalidate();
}

void TDAOImage::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay loading(binding_);
    ClearPicture();
    // The previous record's picture is always cleared; with AutoDisplay off the placeholder stays
    // until Enter, a double click or GetStoredImage loads it.
    if (autoDisplay_) GetStoredImage();
  }
  Invalidate();
}

void TDAOImage::WritePicture() {
  rtl::TMemoryStream stream;
  // Anything but a bitmap, or nothing, is saved as an empty bitmap, which writes no bytes.
  if (auto* bitmap = dynamic_cast<ui::TBitmap*>(picture_->GetGraphic())) bitmap->SaveToStream(stream);
  if (stream.Size() == 0) {
    // The user emptied the picture (a cut): the field is cleared rather than left with
    // the picture that was cut.
    binding_.WriteValue(rtl::Variant::Null());
    return;
  }
  // A non-empty stream is the bitmap the user now sees, and it is written as the field's binary
  // value.
  WriteBinaryField(stream, binding_.GetField());
}

void TDAOImage::UpdateData(rtl::TObject*) {
  try {
    WritePicture();
  } catch (const std::exception& e) {
    // The record's save goes on; the user learns that the picture was not stored.
    ui::ShowMessage(e.what());
  }
}

// --- Clipboard --------------------------------------------------------------------

void TDAOImage::CopyToClipboard() {
  // An empty picture leaves the clipboard untouched.
  if (picture_->GetGraphic()) ui::Clipboard()->AssignPicture(*picture_);
}

void TDAOImage::CutToClipboard() {
  if (!picture_->GetGraphic()) return;
  CopyToClipboard();
  // Emptying the picture is a user change that starts the edit, and the next save then writes
  // Null.
  picture_->SetGraphic(nullptr);
}

void TDAOImage::PasteFromClipboard() {
  if (!ui::Clipboard()->HasFormat(ui::CF_BITMAP)) return;
  ui::TBitmap bitmap;
  // A failed read leaves the current picture as it is.
  if (!ui::Clipboard()->GetBitmap(bitmap)) return;
  picture_->SetBitmap(&bitmap);
  // The picture has already changed here; if the edit cannot start, the exception leaves the
  // pasted bitmap in place.
  binding_.Link().Edit();
}

// --- Keys and mouse ---------------------------------------------------------------

void TDAOImage::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
  // The base call runs first, so a key handler can alter or clear Key before these shortcuts check
  // it. With Shift and Ctrl both held, Insert pastes because that branch is tested first.
  ui::TCustomControl::KeyDown(Key, Shift);
  if (Key == ui::VK_INSERT && Shift.Contains(ui::ssShift)) {
    PasteFromClipboard();
  } else if (Key == ui::VK_INSERT && Shift.Contains(ui::ssCtrl)) {
    CopyToClipboard();
  } else if (Key == ui::VK_DELETE && Shift.Contains(ui::ssShift)) {
    CutToClipboard();
  }
}

void TDAOImage::KeyPress(char32_t& Key) {
  // Key is checked after the base call for the same reason, so an OnKeyPress handler can zero it
  // and suppress the action.
  ui::TCustomControl::KeyPress(Key);
  switch (Key) {
    case 3:  // Ctrl+C
      CopyToClipboard();
      break;
    case 22:  // Ctrl+V
      PasteFromClipboard();
      break;
    case 24:  // Ctrl+X
      CutToClipboard();
      break;
    case 13:  // Enter
      // Enter is the manual load for a control with AutoDisplay off.
      GetStoredImage();
      break;
    case 27:  // Escape: the stored picture again
      binding_.Link().Reset();
      break;
    default:
      break;
  }
}

void TDAOImage::WMLButtonDown(ui::TMessage& Message) {
  // Focus is taken before the base handler, so the focus frame and the palette apply from this
  // click on.
  if (TabStop() && CanFocus()) SetFocus();
  ui::TCustomControl::WMLButtonDown(Message);
}

void TDAOImage::WMLButtonDblClk(ui::TMessage& Message) {
  // A double click loads the stored picture before the base handler runs.
  GetStoredImage();
  ui::TCustomControl::WMLButtonDblClk(Message);
}

void TDAOImage::WMSetFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMSetFocus(Message);
  // Paint draws the frame and selects the palette only while focused, so both focus changes
  // repaint.
  Invalidate();
}

void TDAOImage::WMKillFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMKillFocus(Message);
  Invalidate();
}

// These window messages share the clipboard code used by the keys.
void TDAOImage::WMCut(ui::TMessage&) { CutToClipboard(); }
void TDAOImage::WMCopy(ui::TMessage&) { CopyToClipboard(); }
void TDAOImage::WMPaste(ui::TMessage&) { PasteFromClipboard(); }

void TDAOImage::CMTextChanged(ui::TMessage& Message) {
  ui::TCustomControl::CMTextChanged(Message);
  // The placeholder may show the component's name.
  if (!pictureLoaded_) Invalidate();
}

// --- Painting ---------------------------------------------------------------------

std::string TDAOImage::PlaceholderText() const {
  rtl::Variant field = binding_.GetField();
  std::string name = Name();
  if (!field.IsNull()) {
    try {
      // The field's Name is read through the Variant; any failure keeps the component's name.
      name = field.Get("Name").AsString();
    } catch (...) {
      // The component's name stands in.
    }
  }
  return "(" + name + ")";
}

void TDAOImage::Paint() {
  ui::TCanvas& c = *Canvas();
  const ui::TRect client = GetClientRect();
  c.GetBrush().SetColor(Color());
  c.GetBrush().SetStyle(ui::bsSolid);
  if (pictureLoaded_) {
    ui::TGraphic* graphic = picture_->GetGraphic();
    ui::HPALETTE oldPalette = nullptr;
    // The bitmap's palette is realized only while the control has focus and is restored after
    // drawing.
    ui::HPALETTE palette = Focused() ? GetPalette() : nullptr;
    if (palette) {
      oldPalette = ui::SelectPalette(c, palette, false);
      ui::RealizePalette(c);
    }
    if (stretch_) {
      // When stretching, an empty picture is painted as background over the whole client.
      if (!graphic || graphic->GetEmpty()) {
        c.FillRect(client);
      } else {
        c.StretchDraw(client, *graphic);
      }
    } else {
      const int w = picture_->GetWidth();
      const int h = picture_->GetHeight();
      ui::TRect r = ui::Bounds(0, 0, w, h);
      if (center_) {
        // Truncating division: a picture larger than the control is centred too.
        const int dx = (client.Width() - w) / 2;
        const int dy = (client.Height() - h) / 2;
        r = ui::Bounds(dx, dy, w, h);
      }
      if (graphic && !graphic->GetEmpty()) c.StretchDraw(r, *graphic);
      // The background around the picture, leaving the picture's rectangle alone.
      const ui::TRect bands[] = {
          {client.Left, client.Top, client.Right, std::min(r.Top, client.Bottom)},
          {client.Left, std::max(r.Bottom, client.Top), client.Right, client.Bottom},
          {client.Left, std::max(r.Top, client.Top), std::min(r.Left, client.Right),
           std::min(r.Bottom, client.Bottom)},
          {std::max(r.Right, client.Left), std::max(r.Top, client.Top), client.Right,
           std::min(r.Bottom, client.Bottom)},
      };
      for (const ui::TRect& band : bands)
        if (band.Right > band.Left && band.Bottom > band.Top) c.FillRect(band);
    }
    if (palette) ui::SelectPalette(c, oldPalette, true);
  } else {
    c.GetFont().Assign(*Font());
    const std::string text = PlaceholderText();
    const ui::TSize size = c.TextExtent(text);
    // Centred on the client; TextRect clips text that is wider than the control.
    c.TextRect(client, (client.Right - size.cx) / 2, (client.Bottom - size.cy) / 2, text);
  }
  ui::TCustomForm* form = GetParentForm();
  // The frame marks the form's active control at run time only.
  if (form && form->ActiveControl() == this && !form->IsDesigning()) {
    c.GetBrush().SetColor(ui::clWindowFrame);
    c.FrameRect(client);
  }
}

}  // namespace korvane
