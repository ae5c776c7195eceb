// The palette bitmaps: one 24 x 24 pixel, 16-colour picture for each component class
// the package puts on the palette, named after the class in capitals, on the olive
// background the package's glyphs share. The designer shows them on the palette
// buttons.
#include <array>
#include <string>

#include "resources/ResourcePictures.h"

namespace korvane {

namespace {

using Picture = std::array<const char*, 24>;

// The name is matched by SameResourceName, both here and for the keyed bitmaps' base names.
struct PaletteBitmap {
  const char* name;
  Picture rows;  // top row first; colour characters as ResourcePictures.h lists them
};

// Fourteen pictures. FindPicture scans them in order and stops at the first name that matches, so
// a repeated name would hide any later entry with that name.
constexpr PaletteBitmap kPaletteBitmaps[] = {
    // a database over a navigator bar
    {"TDAODATA",
     {
         "........................",
         "......############......",
         "....##yyyyyyyyyyyy##....",
         "...#yyyyyyyyyyyyyyyy#...",
         "...#yywwyyyyyyyyyyyy#...",
         "...##yyyyyyyyyyyyyy##...",
         "...#y##yyyyyyyyyy##y#...",
         "...#yyy##########yyy#...",
         "...#yyyyyyyyyyyyyyyy#...",
         "...#ywwyyyyyyyyyyyyy#...",
         "...##yyyyyyyyyyyyyy##...",
         "....##yyyyyyyyyyyy##....",
         "......############......",
         "........................",
         "wwwwwwwwwwwwwwwwwwwwwwwd",
         "wssssssssssssssssssssssd",
         "ws#sss#ss#ss#sss#ss#ss#d",
         "ws#ss##s##ss##ss##s##s#d",
         "ws#s###s###s###s###s###d",
         "ws#ss##s##ss##ss##s##s#d",
         "ws#sss#ss#ss#sss#ss#ss#d",
         "wssssssssssssssssssssssd",
         "dddddddddddddddddddddddd",
         "........................",
     }},
    // a padlock over a password box
    {"TDAOWORKSPACE",
     {
         "........................",
         "........................",
         ".........######.........",
         "........#ssssss#........",
         ".......#ss####ss#.......",
         ".......#s#....#s#.......",
         ".......#s#....#s#.......",
         ".......#s#....#s#.......",
         ".....############.......",
         ".....#yyyyyyyyyy#.......",
         ".....#yyyyyyyyyy#.......",
         ".....#yyyy##yyyy#.......",
         ".....#yyyy##yyyy#.......",
         ".....#yyyyy#yyyy#.......",
         ".....#yyyyy#yyyy#.......",
         ".....#yyyyyyyyyy#.......",
         ".....############.......",
         "........................",
         "..nnnnnnnnnnnnnnnnnnnn..",
         "..nwwwwwwwwwwwwwwwwwwn..",
         "..nw#w#w#w#w#w#w#w#wwn..",
         "..nwwwwwwwwwwwwwwwwwwn..",
         "..nnnnnnnnnnnnnnnnnnnn..",
         "........................",
     }},
    // a ticked box and its caption
    {"TDAOCHECKBOX",
     {
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         ".ddddddddddw............",
         ".d#########w............",
         ".d#wwwwwwwsw............",
         ".d#wwwwww#sw............",
         ".d#wwwww##sw............",
         ".d##wwww##sw..##..#.....",
         ".d###ww##wsw....#.#.....",
         ".d#w####wwsw..###.###...",
         ".d#ww##wwwsw.#..#.#..#..",
         ".d#wwwwwwwsw..###.###...",
         ".d#ssssssssw............",
         ".wwwwwwwwwww............",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
     }},
    // an edit box holding "ab" and the caret
    {"TDAOEDIT",
     {
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "dddddddddddddddddddddddw",
         "d######################w",
         "d#wwwwwwwwwwwwwwwwwwwwsw",
         "d#wwwwwwwwwwwwwwwwwwwwsw",
         "d#wwwwwwwww#wwwww#wwwwsw",
         "d#wwwwwwwww#wwwww#wwwwsw",
         "d#ww##wwwww###www#wwwwsw",
         "d#wwww#wwww#ww#ww#wwwwsw",
         "d#ww###wwww#ww#ww#wwwwsw",
         "d#w#ww#wwww#ww#ww#wwwwsw",
         "d#ww###wwww###www#wwwwsw",
         "d#wwwwwwwwwwwwwwwwwwwwsw",
         "d#sssssssssssssssssssssw",
         "wwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
         "........................",
         "........................",
         "........................",
     }},
    // a letter
    {"TDAOLABEL",
     {
         "........................",
         "........................",
         "........................",
         "...........##...........",
         "..........####..........",
         "..........####..........",
         ".........##..##.........",
         ".........##..##.........",
         "........##....##........",
         "........##....##........",
         ".......##......##.......",
         ".......##########.......",
         "......############......",
         "......##........##......",
         ".....##..........##.....",
         ".....##..........##.....",
         "....####........####....",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
     }},
    // lines of text with a scroll bar
    {"TDAOMEMO",
     {
         "........................",
         "dddddddddddddddddddddddw",
         "d#####################sw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w###########wwwss#sssw",
         "d#wwwwwwwwwwwwwwws###ssw",
         "d#w#########wwwwwdddddsw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w#############wwwwwdsw",
         "d#wwwwwwwwwwwwwwwwsssdsw",
         "d#w#######wwwwwwwwsssdsw",
         "d#wwwwwwwwwwwwwwwdddddsw",
         "d#w############wwssssssw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w##########wwwwssssssw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w#############wssssssw",
         "d#wwwwwwwwwwwwwwwdddddsw",
         "d#w######wwwwwwwws###ssw",
         "d#wwwwwwwwwwwwwwwss#sssw",
         "d#w###########wwwssssssw",
         "d#sssssssssssssssssssssw",
         "dwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
     }},
    // a landscape in a frame
    {"TDAOIMAGE",
     {
         "........................",
         "........................",
         "dddddddddddddddddddddddw",
         "d######################w",
         "d#aaaaaaaaaaaaaaaaaaaa#w",
         "d#aaaaaaaaaaaaaayyyaaa#w",
         "d#aaaaaaaaaaaaayyyyyaa#w",
         "d#aawwwaaaaaaaayyyyyaa#w",
         "d#awwwwwwaaaaaayyyyyaa#w",
         "d#aaaaaaaaaaaaaaayyyaa#w",
         "d#aaaaaaaaaaaaaaaaaaaa#w",
         "d#aaaaaaggaaaaaaaaaaaa#w",
         "d#aaaaaggggaaaaaaaaaaa#w",
         "d#aaaaggggggaaaaaaggaa#w",
         "d#aaaggggggggaaaagggga#w",
         "d#aagggggggggggggggggg#w",
         "d#aggggggggggggggggggg#w",
         "d#gggggggggggggggggggg#w",
         "d#gggggggggggggggggggg#w",
         "d######################w",
         "wwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
         "........................",
         "........................",
     }},
    // a raised panel with its caption
    {"TDAOPANEL",
     {
         "........................",
         "........................",
         "........................",
         "wwwwwwwwwwwwwwwwwwwwwwwd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wsssss############sssssd",
         "wsssss############sssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "wssssssssssssssssssssssd",
         "dddddddddddddddddddddddd",
         "........................",
         "........................",
         "........................",
     }},
    // a list with its selected line and a scroll bar
    {"TDAOLISTBOX",
     {
         "........................",
         "dddddddddddddddddddddddw",
         "d#####################sw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w########wwwwwwss#sssw",
         "d#wwwwwwwwwwwwwwws###ssw",
         "d#w###########wwwdddddsw",
         "d#nnnnnnnnnnnnnnnssssssw",
         "d#nwwwwwwwwwnnnnnwwwwdsw",
         "d#nnnnnnnnnnnnnnnwsssdsw",
         "d#wwwwwwwwwwwwwwwwsssdsw",
         "d#w######wwwwwwwwdddddsw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w############wwssssssw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w#########wwwwwssssssw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#w###########wwwdddddsw",
         "d#wwwwwwwwwwwwwwws###ssw",
         "d#w#######wwwwwwwss#sssw",
         "d#wwwwwwwwwwwwwwwssssssw",
         "d#sssssssssssssssssssssw",
         "dwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
     }},
    // a drop-down box with its list dropped
    {"TDAOCOMBOBOX",
     {
         "........................",
         "dddddddddddddddddddddddw",
         "d######################w",
         "d#wwwwwwwwwwwwwwwwsssd#w",
         "d#w#######wwwwwwwwsssd#w",
         "d#wwwwwwwwwwwwwwwws###d#",
         "d#wwwwwwwwwwwwwwwwss#sd#",
         "d#ssssssssssssssssssssd#",
         "w######################w",
         ".#wwwwwwwwwwwwwwwwwwww#.",
         ".#w########wwwwwwwwwww#.",
         ".#wwwwwwwwwwwwwwwwwwww#.",
         ".#nnnnnnnnnnnnnnnnnnnn#.",
         ".#nw#######wwnnnnnnnnn#.",
         ".#nnnnnnnnnnnnnnnnnnnn#.",
         ".#wwwwwwwwwwwwwwwwwwww#.",
         ".#w##########wwwwwwwww#.",
         ".#wwwwwwwwwwwwwwwwwwww#.",
         ".#w######wwwwwwwwwwwww#.",
         ".#wwwwwwwwwwwwwwwwwwww#.",
         ".######################.",
         "........................",
         "........................",
         "........................",
     }},
    // a group of two radio buttons, one chosen
    {"TDAORADIOGROUP",
     {
         "........................",
         "........................",
         "........................",
         ".dd.######.ddddddddddd..",
         ".dw........wwwwwwwwwwdw.",
         ".dw..................dw.",
         ".dw...###............dw.",
         ".dw..#www#...........dw.",
         ".dw.#w###w#..........dw.",
         ".dw.#w###w#..#######.dw.",
         ".dw.#w###w#..........dw.",
         ".dw..#www#...........dw.",
         ".dw...###............dw.",
         ".dw..................dw.",
         ".dw...###............dw.",
         ".dw..#www#...........dw.",
         ".dw.#wwwww#..........dw.",
         ".dw.#wwwww#..#####...dw.",
         ".dw.#wwwww#..........dw.",
         ".dw..#www#...........dw.",
         ".dw...###............dw.",
         ".dwdddddddddddddddddddw.",
         "..wwwwwwwwwwwwwwwwwwwww.",
         "........................",
     }},
    // lines of coloured text
    {"TDAORICHEDIT",
     {
         "........................",
         "dddddddddddddddddddddddw",
         "d######################w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#wrrrrrrrrrrrwwwwwwww#w",
         "d#wrrrrrrrrrrrwwwwwwww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#w#########wbbbbbbbww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#w#####ggggggg#####ww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#w##############wwwww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#wbbbbbbbb#######wwww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#w######rrrrrrrrrrrww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#w#############wwwwww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d#wwwwwwwwwwwwwwwwwwww#w",
         "d######################w",
         "wwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
         "........................",
     }},
    // a month sheet with today marked
    {"TDAOCALENDAR",
     {
         "........................",
         "..##..............##....",
         ".#ww#............#ww#...",
         "########################",
         "#rrrrrrrrrrrrrrrrrrrrrr#",
         "#rrwwrrwwwrrrrrwrrwwwrr#",
         "#rrwrwrwrrrrrrrwrrwrrrr#",
         "#rrwwrrwwrrrrrrwrrwwrrr#",
         "########################",
         "#www#www#www#www#www#ww#",
         "#www#www#www#www#www#ww#",
         "########################",
         "#www#www#www#rrr#www#ww#",
         "#www#www#www#rrr#www#ww#",
         "########################",
         "#www#www#www#www#www#ww#",
         "#www#www#www#www#www#ww#",
         "########################",
         "#www#www#www#www#www#ww#",
         "#www#www#www#www#www#ww#",
         "########################",
         "........................",
         "........................",
         "........................",
     }},
    // a grid with fixed title row and indicator column
    {"TDAOGRID",
     {
         "........................",
         "........................",
         "dddddddddddddddddddddddw",
         "d######################w",
         "d#sssd#ssssssd#sssssssd#",
         "d#sssd#s####sd#s###sssd#",
         "d#dddd#ddddddd#dddddddd#",
         "d######################w",
         "d#ss#d#wwwwwwww#wwwwwww#",
         "d#s##d#w####www#w####ww#",
         "d#dddd##################",
         "d#sssd#wwwwwwww#wwwwwww#",
         "d#sssd#w######w#w###www#",
         "d#dddd##################",
         "d#sssd#wwwwwwww#wwwwwww#",
         "d#sssd#w###wwww#w#####w#",
         "d#dddd##################",
         "d#sssd#wwwwwwww#wwwwwww#",
         "d#sssd#w#####ww#w##wwww#",
         "d#dddd##################",
         "d######################w",
         "wwwwwwwwwwwwwwwwwwwwwwww",
         "........................",
         "........................",
     }},
};

// The immediately invoked lambda is evaluated at compile time, so any table that IsPicture rejects
// for 24 by 24 stops the build instead of failing when a bitmap is loaded.
static_assert([] {
  for (const auto& b : kPaletteBitmaps) {
    if (!IsPicture(b.rows.data(), 24, 24)) return false;
  }
  return true;
}());

// The lookup controls show their plain counterparts' pictures with a key drawn over
// the bottom right; a blank leaves the picture below it.
constexpr int kKeyWidth = 7;
// The key is kKeyHeight rows of kKeyWidth characters. A blank is transparent, because EncodeKeyed
// copies only non-blank characters over the base picture.
constexpr int kKeyHeight = 11;
constexpr const char* kKey[kKeyHeight] = {
    "  ###  ", " #yyy# ", "#yy#yy#", "#y###y#", "#yy#yy#", " #yyy# ",
    "  #y#  ", "  #yy# ", "  #y#  ", "  #yy# ", "  ###  ",
};

// A name with no table of its own: its picture is the base picture with kKey laid over it at
// (left, top).
struct KeyedBitmap {
  const char* name;
  const char* base;  // the picture the key is drawn on
  int left;          // where the key's top-left corner goes
  int top;
};

// base must name an entry of kPaletteBitmaps, because EncodeKeyed uses FindPicture's result
// without checking it. For example, the list box key covers columns 15 to 21 and rows 13 to 23: 15
// + 7 = 22 and 13 + 11 = 24, so it reaches the bottom row exactly.
constexpr KeyedBitmap kKeyedBitmaps[] = {
    {"TDAOLOOKUPLISTBOX", "TDAOLISTBOX", 15, 13},
    {"TDAOLOOKUPCOMBOBOX", "TDAOCOMBOBOX", 16, 13},
};

// Compile-time checks for the key and its placements. Each key row must be exactly kKeyWidth
// characters long, and each non-blank character must have a non-negative PictureColourIndex. Each
// placement must fit inside 24 by 24, which keeps the writes in EncodeKeyed within the copied
// rows.
static_assert([] {
  for (const char* row : kKey) {
    int x = 0;
    // The row's length is counted up to its terminator, so a short or long row fails the width
    // test that follows.
    for (; row[x] != '\0'; ++x) {
      if (row[x] != ' ' && PictureColourIndex(row[x]) < 0) return false;
    }
    if (x != kKeyWidth) return false;
  }
  for (const auto& k : kKeyedBitmaps) {
    if (k.left < 0 || k.top < 0 || k.left + kKeyWidth > 24 || k.top + kKeyHeight > 24) return false;
  }
  return true;
}());

// Returns a pointer into the static table, which stays valid for the whole program, or null when
// no name matches.
const Picture* FindPicture(std::string_view name) {
  for (const auto& b : kPaletteBitmaps) {
    if (SameResourceName(name, b.name)) return &b.rows;
  }
  return nullptr;
}

std::vector<uint8_t> EncodeKeyed(const KeyedBitmap& keyed) {
  // The characters are copied into strings so the key can overwrite them, since the table's string
  // literals cannot be changed.
  std::array<std::string, 24> rows;
  const Picture* base = FindPicture(keyed.base);
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = (*base)[y];
  for (int y = 0; y < kKeyHeight; ++y) {
    for (int x = 0; x < kKeyWidth; ++x) {
      // Key cell (y, x) lands at row top + y, column left + x. For example, kKey[0][2] for the
      // combo box goes to row 13, column 18.
      if (kKey[y][x] != ' ') rows[static_cast<size_t>(keyed.top + y)][static_cast<size_t>(keyed.left + x)] = kKey[y][x];
    }
  }
  // EncodePicture takes an array of C strings, so pointers into the edited strings are collected.
  // They stay valid while rows lives, which lasts past the call.
  std::array<const char*, 24> lines;
  for (size_t y = 0; y < rows.size(); ++y) lines[y] = rows[y].c_str();
  return EncodePicture(lines.data(), 24, 24);
}

}  // namespace

// Plain pictures are searched before keyed names. Each call encodes a new copy, and an unknown
// name returns an empty vector.
std::vector<uint8_t> LoadPaletteBitmap(std::string_view name) {
  if (const Picture* picture = FindPicture(name)) return EncodePicture(picture->data(), 24, 24);
  for (const auto& k : kKeyedBitmaps) {
    if (SameResourceName(name, k.name)) return EncodeKeyed(k);
  }
  return {};
}

}  // namespace korvane
