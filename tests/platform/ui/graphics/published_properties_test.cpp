// The drawing tools' published properties as forms and scripts see them: names,
// form-file text (colour identifiers, enumeration names, style sets), defaults that
// keep a property out of the form, and change events fired through the table.
#include <gtest/gtest.h>

#include "ui/core/class_info.h"
#include "ui/core/property_access.h"
#include "ui/graphics/brush.h"
#include "ui/graphics/font.h"
#include "ui/graphics/pen.h"

namespace ui {
namespace {

// Form text quotes strings, writes colours as identifiers and sets in brackets; each of the four
// writes below fires one change, and writing Size alters Height (12 gives -16 here).
TEST(PublishedProperties, FontReadsAndWritesInFormText) {
  TFont f;
  EXPECT_EQ(f.ClassName(), "TFont");
  EXPECT_EQ(GetPropertyText(f, "Name"), "'MS Sans Serif'");
  EXPECT_EQ(GetPropertyText(f, "Color"), "clWindowText");
  EXPECT_EQ(GetPropertyText(f, "Height"), "-11");
  EXPECT_EQ(GetPropertyText(f, "Style"), "[]");
  int changes = 0;
  f.OnChange = [&](rtl::TObject*) { ++changes; };
  SetPropertyText(f, "Style", "[fsBold, fsUnderline]");
  SetPropertyText(f, "Color", "clHighlight");
  SetPropertyText(f, "Size", "12");
  SetPropertyText(f, "Name", "'Arial'");
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(f.GetStyle().Contains(fsBold));
  EXPECT_TRUE(f.GetStyle().Contains(fsUnderline));
  EXPECT_FALSE(f.GetStyle().Contains(fsItalic));
  EXPECT_EQ(f.GetColor(), clHighlight);
  EXPECT_EQ(f.GetHeight(), -16);
  EXPECT_EQ(f.GetName(), "Arial");
  EXPECT_EQ(GetPropertyText(f, "Style"), "[fsBold, fsUnderline]");
  // A colour with no identifier is accepted in the $-prefixed hex form.
  SetPropertyText(f, "Color", "$00123456");
  EXPECT_EQ(f.GetColor(), 0x123456);
}

// Each listed font property is stored in a form, while Size is not, so its value is not written
// twice.
TEST(PublishedProperties, WhatAFormStores) {
  TFont f;
  const TClassInfo& info = f.GetClassInfo();
  for (const char* name : {"Charset", "Color", "Height", "Name", "Style"}) {
    const TPropInfo* p = info.FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->IsStored(f)) << name;
  }
  EXPECT_FALSE(info.FindProperty("Size")->IsStored(f));  // Height carries it
  TPen pen;
  EXPECT_EQ(GetPropertyText(pen, "Mode"), "pmCopy");
  EXPECT_EQ(GetPropertyText(pen, "Color"), "clBlack");
  SetPropertyText(pen, "Mode", "pmXor");
  EXPECT_EQ(pen.GetMode(), pmXor);
  TBrush brush;
  SetPropertyText(brush, "Style", "bsDiagCross");
  EXPECT_EQ(brush.GetStyle(), bsDiagCross);
  EXPECT_EQ(GetPropertyText(brush, "Color"), "clWhite");
}

// Assigning a TPen to a TFont raises EConvertError naming both classes; two brushes copy.
TEST(PublishedProperties, AssignBetweenKindsIsRefused) {
  TFont f;
  TPen p;
  try {
    f.Assign(p);
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPen to a TFont");
  }
  TBrush a, b;
  a.SetColor(clRed);
  b.Assign(a);
  EXPECT_EQ(b.GetColor(), clRed);
}

}  // namespace
}  // namespace ui
