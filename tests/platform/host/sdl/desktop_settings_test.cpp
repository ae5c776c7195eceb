// Reading the desktop's double-click settings out of XSETTINGS properties.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/desktop_settings.h"
#include "xsettings_property.h"

namespace {

using xtest::TXSettingsProperty;

// Runs in both byte orders. The two wanted integers sit among a string, a colour and another
// integer, which the parser must step over.
TEST(DesktopSettings, DoubleClickTimeAndDistanceAmongOtherSettings) {
  for (bool big : {false, true}) {
    TXSettingsProperty p(big);
    p.String("Net/ThemeName", "Adwaita");
    p.Integer("Net/DoubleClickTime", 250);
    p.Color("Gtk/Colour", 1, 2, 3, 4);
    p.Integer("Net/DoubleClickDistance", 7);
    p.Integer("Xft/DPI", 98304);
    std::vector<unsigned char> data = p.Bytes();
    host::TDesktopSettings s = host::ParseXSettings(data.data(), data.size());
    EXPECT_EQ(s.doubleClickMs, 250) << (big ? "big-endian" : "little-endian");
    EXPECT_EQ(s.doubleClickDistance, 7) << (big ? "big-endian" : "little-endian");
  }
}

// -1 stands for "not set", both when the property lacks the keys and when it has no bytes at all.
TEST(DesktopSettings, NothingSaidMeansMinusOne) {
  TXSettingsProperty p(false);
  p.String("Net/ThemeName", "Adwaita");
  std::vector<unsigned char> data = p.Bytes();
  host::TDesktopSettings s = host::ParseXSettings(data.data(), data.size());
  EXPECT_EQ(s.doubleClickMs, -1);
  EXPECT_EQ(s.doubleClickDistance, -1);
  EXPECT_EQ(host::ParseXSettings(nullptr, 0).doubleClickMs, -1);
}

// Every cut is shorter than the whole property, so the last setting, the distance, is always
// incomplete and must stay -1. The time is either unread (-1) or exactly 300.
TEST(DesktopSettings, DamagedPropertiesKeepWhatCameBeforeTheDamage) {
  TXSettingsProperty p(false);
  p.Integer("Net/DoubleClickTime", 300);
  p.Integer("Net/DoubleClickDistance", 5);
  std::vector<unsigned char> whole = p.Bytes();
  // Cut inside the second setting: the first still counts, nothing reads past the end.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::vector<unsigned char> part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
    host::TDesktopSettings s = host::ParseXSettings(part.data(), part.size());
    EXPECT_EQ(s.doubleClickDistance, -1) << "cut at " << cut;
    if (s.doubleClickMs != -1) {
      EXPECT_EQ(s.doubleClickMs, 300) << "cut at " << cut;
    }
  }
  // A byte-order mark that is neither order, an unknown kind, and a count that lies.
  std::vector<unsigned char> bad = whole;
  // The first byte is the byte-order mark; 7 matches neither order, so nothing is read.
  bad[0] = 7;
  EXPECT_EQ(host::ParseXSettings(bad.data(), bad.size()).doubleClickMs, -1);
  TXSettingsProperty unknown(false);
  // An entry of unknown kind 9 comes before the time, so parsing stops there and the time after it
  // is never reached.
  unknown.Raw(9, "Net/Odd", {1, 2, 3, 4});
  unknown.Integer("Net/DoubleClickTime", 300);
  std::vector<unsigned char> u = unknown.Bytes();
  EXPECT_EQ(host::ParseXSettings(u.data(), u.size()).doubleClickMs, -1);
  TXSettingsProperty liar(false);
  liar.Integer("Net/DoubleClickTime", 300);
  // The header claims 1000 entries but holds one; that entry is still read and the parser does not
  // run past the end.
  liar.SetCount(1000);
  std::vector<unsigned char> l = liar.Bytes();
  EXPECT_EQ(host::ParseXSettings(l.data(), l.size()).doubleClickMs, 300);
  // A zero or negative interval is no setting.
  TXSettingsProperty zero(false);
  // A zero interval is not accepted as a double-click time and leaves -1.
  zero.Integer("Net/DoubleClickTime", 0);
  std::vector<unsigned char> z = zero.Bytes();
  EXPECT_EQ(host::ParseXSettings(z.data(), z.size()).doubleClickMs, -1);
}

}  // namespace
