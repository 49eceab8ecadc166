// The program's dialog templates read back from its resources, in dialog units: every control
// of the main dialog, the About box and both export pages in template (= tab) order, with kind,
// text, place, size and the styles that matter; the header's caption, size, font and styles.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

// Predefined window classes as the ordinals an extended dialog template stores for them; KindOf
// maps class names onto the same values.
enum Kind : uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85 };

// One control as read from the template, with its position and size in dialog units.
struct Item {
  int id;
  uint16_t kind;
  std::string text;  // Windows-1252; "#128" for an icon resource
  int x, y, cx, cy;
  DWORD style;
};

// The header of an extended dialog template plus its controls in template order. The font fields
// stay empty or zero unless the style has DS_SETFONT.
struct Template {
  DWORD style = 0, exStyle = 0;
  int cx = 0, cy = 0;
  std::string caption, font;
  int points = 0;
  std::vector<Item> items;
};

// Reads a resource byte by byte without ever reading past its end. Every read still advances the
// position, so an overrun shows up later as Ok() returning false.
class Reader {
public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Get() {
    // Past the end the value stays zero-initialised instead of reading outside the resource.
    T value{};
    if (pos_ + sizeof(T) <= size_) std::memcpy(&value, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }
  // Collects UTF-16 units up to a zero unit or the end of the data, then converts them to
  // Windows-1252. The result is capped at 1023 bytes, so the buffer always keeps its terminating
  // null.
  std::string Text() {
    std::wstring wide;
    for (uint16_t c; (c = Get<uint16_t>()) != 0 && pos_ <= size_;) wide.push_back(static_cast<wchar_t>(c));
    char buffer[1024] = {};
    WideCharToMultiByte(1252, 0, wide.c_str(), static_cast<int>(wide.size()), buffer, sizeof buffer - 1, nullptr, nullptr);
    return buffer;
  }
  // A name or an ordinal; ordinals come back as "#n".
  std::string NameOrOrdinal() {
    // A first unit of 0 means no entry, and 0xFFFF means a 16-bit ordinal follows. Any other value
    // is the first character of a string, so the reader steps back two bytes and reads the whole
    // string.
    uint16_t first = Get<uint16_t>();
    if (first == 0) return {};
    if (first == 0xFFFF) return "#" + std::to_string(Get<uint16_t>());
    pos_ -= 2;
    return Text();
  }
  // Rounds up to the next multiple of four. For example, position 13 becomes 16 and 16 stays 16.
  void AlignToDword() { pos_ = (pos_ + 3) & ~size_t{3}; }
  void Skip(size_t bytes) { pos_ += bytes; }
  bool Ok() const { return pos_ <= size_; }

private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Predefined classes come as ordinals or, from CONTROL statements, by name.
uint16_t KindOf(const std::string& name) {
  // "#128" becomes 128 (kButton). The size check keeps a lone "#" from reaching stoi. A class that
  // is neither an ordinal nor one of the four names yields 0.
  if (name.size() > 1 && name[0] == '#') return static_cast<uint16_t>(std::stoi(name.substr(1)));
  if (lstrcmpiA(name.c_str(), "Button") == 0) return kButton;
  if (lstrcmpiA(name.c_str(), "Edit") == 0) return kEdit;
  if (lstrcmpiA(name.c_str(), "Static") == 0) return kStatic;
  if (lstrcmpiA(name.c_str(), "ComboBox") == 0) return kComboBox;
  return 0;
}

// Parses the extended template (DLGTEMPLATEEX and DLGITEMTEMPLATEEX) from this test program's own
// resources. A missing dialog gives an empty Template, which then fails the header and count
// checks.
Template Load(int id) {
  Template result;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
  if (resource == nullptr) return result;
  Reader reader(static_cast<const unsigned char*>(LockResource(LoadResource(module, resource))),
                SizeofResource(module, resource));
  // The fields are skipped and read strictly in template order; a wrong skip size would shift
  // every later field.
  reader.Skip(4 + 4);  // version, signature, help id
  result.exStyle = reader.Get<DWORD>();
  result.style = reader.Get<DWORD>();
  // The control count comes from the header. The loop below stops early if the reader runs past
  // the data.
  int count = reader.Get<uint16_t>();
  reader.Skip(4);  // x, y
  result.cx = reader.Get<int16_t>();
  result.cy = reader.Get<int16_t>();
  reader.NameOrOrdinal();  // menu
  reader.NameOrOrdinal();  // class
  result.caption = reader.Text();
  // The font block exists only when DS_SETFONT is set. Reading it otherwise would misread the
  // first control.
  if (result.style & DS_SETFONT) {
    result.points = reader.Get<uint16_t>();
    reader.Skip(2 + 1 + 1);  // weight, italic, character set
    result.font = reader.Text();
  }
  for (int i = 0; i < count && reader.Ok(); ++i) {
    // Each control record starts on a four-byte boundary, after the variable-length strings before
    // it.
    reader.AlignToDword();
    Item item{};
    reader.Skip(4 + 4);  // help id, extended style
    item.style = reader.Get<DWORD>();
    item.x = reader.Get<int16_t>();
    item.y = reader.Get<int16_t>();
    item.cx = reader.Get<int16_t>();
    item.cy = reader.Get<int16_t>();
    // The id is a full DWORD here. A static written with id -1 may come back as 0xFFFF, which
    // CheckItems maps back to -1.
    item.id = static_cast<int32_t>(reader.Get<DWORD>());
    std::string kind = reader.NameOrOrdinal();
    item.kind = KindOf(kind);
    item.text = reader.NameOrOrdinal();
    // The word before the creation data gives its length in bytes, so skipping it moves the reader
    // to the padding of the next control.
    reader.Skip(reader.Get<uint16_t>());
    result.items.push_back(item);
  }
  return result;
}

// One expected control: what the tables of the program's dialogs give.
struct Expected {
  int id;
  uint16_t kind;
  std::string text;
  int x, y, cx, cy;
  bool tabStop;
};

// Compares controls by position, so the template's order (which is the tab order) is checked along
// with each field. A count mismatch returns from this helper before any control is compared.
void CheckItems(const Template& dialog, const std::vector<Expected>& expected) {
  ASSERT_EQ(dialog.items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Item& item = dialog.items[i];
    const Expected& want = expected[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(want.id) + " \"" + want.text + "\")");
    // A stored 0xFFFF compares as -1, so the tables can write static controls with the usual -1.
    EXPECT_EQ(item.id == 0xFFFF ? -1 : item.id, want.id);
    EXPECT_EQ(item.kind, want.kind);
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
    EXPECT_EQ((item.style & WS_TABSTOP) != 0, want.tabStop);
    // Every control in the tables must be visible when the template is created.
    EXPECT_TRUE(item.style & WS_VISIBLE);
  }
}

// Caption, size in dialog units and the font every template of the program uses.
void CheckHeader(const Template& dialog, const std::string& caption, int cx, int cy) {
  EXPECT_EQ(dialog.caption, caption);
  EXPECT_EQ(dialog.cx, cx);
  EXPECT_EQ(dialog.cy, cy);
  EXPECT_EQ(dialog.font, "MS Sans Serif");
  EXPECT_EQ(dialog.points, 8);
}

// Compared byte for byte with the Windows-1252 text that Text() produces, including the two
// trailing spaces.
const std::string kTrademarks =
    "Die in diesem Programm erw\xE4hnten Produktbezeichnungen sind z.T. eingetragene Warenzeichen (auch wenn sie "
    "nicht so gekennzeichnet sind) und unterliegen als solche den gesetzlichen Bedingungen.  ";

TEST(Resources, MainDialogTemplateIsAsTabled) {
  Template dialog = Load(IDD_BUCHWANDLER_DIALOG);
  CheckHeader(dialog, "BUCHWANDLER", 349, 375);
  // All five frame bits must be set, so the mask is compared with itself rather than just tested
  // for non-zero.
  const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
  EXPECT_EQ(dialog.style & frame, frame);
  EXPECT_FALSE(dialog.style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(dialog.exStyle & WS_EX_APPWINDOW);
  CheckItems(dialog, {
                         {IDCANCEL, kButton, "Beenden", 181, 343, 50, 14, true},
                         {IDC_LINK_INFO, kButton, "", 32, 10, 100, 14, false},
                         {-1, kStatic, "#128", 7, 7, 20, 20, false},
                         {-1, kButton, "Konvertierung:", 71, 49, 271, 102, false},
                         {-1, kButton, "", 71, 232, 271, 76, false},
                         {IDC_LINK_MAKER, kButton, "", 194, 250, 58, 9, false},
                         {-1, kStatic, "BUCHWANDLER \x96 Buchungen zwischen DATEV und Kartei", 88, 238, 237, 9, false},
                         {-1, kStatic, "Buchwandler", 140, 252, 52, 8, false},
                         {-1, kStatic, kTrademarks, 83, 271, 248, 27, false},
                         {IDC_SIDE_PANEL, kStatic, "Static", 7, 31, 57, 278, false},
                         {-1, kStatic, "Eingabe:", 112, 80, 32, 8, false},
                         {IDC_INPUT_LIST, kComboBox, "", 148, 78, 119, 85, true},
                         {-1, kStatic, "Ausgabe:", 113, 100, 32, 8, false},
                         {IDC_OUTPUT_LIST, kComboBox, "", 149, 98, 119, 85, true},
                         {IDC_CONVERT, kButton, "Konvertieren...", 151, 116, 57, 14, true},
                         {IDC_MANUAL, kButton, "Anleitung...", 211, 116, 57, 14, true},
                     });
  const std::vector<Item>& items = dialog.items;
  // The indices follow the table above: 2 is the icon, 3 the group box, 6 and 8 the centred texts,
  // 9 the side panel, and 11 and 13 the two lists.
  EXPECT_EQ(items[2].style & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
  EXPECT_EQ(items[3].style & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
  EXPECT_EQ(items[6].style & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
  EXPECT_EQ(items[8].style & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
  EXPECT_TRUE(items[9].style & SS_SUNKEN);
  for (int list : {11, 13}) {
    SCOPED_TRACE(list);
    // The combo box type sits in the low two bits, with simple at 1, drop-down at 2 and drop-down
    // list at 3. Masking with 3 therefore tells a drop-down list apart from the other two types.
    EXPECT_EQ(items[list].style & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    EXPECT_TRUE(items[list].style & WS_VSCROLL);
    EXPECT_FALSE(items[list].style & CBS_SORT);
  }
}

TEST(Resources, AboutBoxTemplateIsAsTabled) {
  Template dialog = Load(IDD_ABOUTBOX);
  // The literal is split because a hex escape absorbs every following hex digit: "\xFCber" would
  // read the b and e into the escape.
  CheckHeader(dialog, "Info \xFC" "ber Tabulon", 235, 79);
  // Only the items that matter are checked, so the About box is compared field by field instead of
  // through a full table.
  ASSERT_EQ(dialog.items.size(), 5u);
  EXPECT_EQ(dialog.items[0].text, "#128");
  EXPECT_EQ(dialog.items[0].x, 11);
  EXPECT_EQ(dialog.items[0].y, 17);
  EXPECT_EQ(dialog.items[1].text, "BUCHWANDLER Version 1.0");
  EXPECT_EQ(dialog.items[1].x, 40);
  EXPECT_EQ(dialog.items[1].y, 10);
  EXPECT_EQ(dialog.items[1].cx, 119);
  EXPECT_EQ(dialog.items[2].y, 24);
  EXPECT_EQ(dialog.items[3].y, 39);
  EXPECT_EQ(dialog.items[3].cx, 175);
  EXPECT_EQ(dialog.items[4].id, IDOK);
  EXPECT_EQ(dialog.items[4].text, "OK");
  EXPECT_EQ(dialog.items[4].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(dialog.items[4].x, 92);
  EXPECT_EQ(dialog.items[4].y, 54);
}

TEST(Resources, SettingsPageTemplateIsAsTabled) {
  Template page = Load(IDD_DATEV_PROPERTIES);
  CheckHeader(page, "DATEV-Einstellungen", 167, 183);
  // The settings page is created as a child window inside a property sheet page, not as a popup.
  EXPECT_TRUE(page.style & WS_CHILD);
  CheckItems(page, {
                       {-1, kStatic, "Beraternummer:", 16, 21, 52, 8, false},
                       {IDC_BERATERNUMMER, kEdit, "", 90, 18, 53, 14, true},
                       {-1, kStatic, "Beratername:", 16, 40, 52, 8, false},
                       {IDC_BERATERNAME, kEdit, "", 90, 36, 53, 14, true},
                       {-1, kStatic, "Mandantennummer:", 16, 61, 64, 8, false},
                       {IDC_MANDANTENNUMMER, kEdit, "", 90, 57, 53, 14, true},
                       {-1, kStatic, "Diese Daten erhalten Sie von Ihrem Steuerberater.", 17, 79, 98, 16, false},
                       {-1, kStatic, "", 15, 103, 132, 2, false},
                       {-1, kStatic, "DFV-Kennzeichen:", 16, 117, 64, 8, false},
                       {IDC_DFV_KENNZEICHEN, kEdit, "", 90, 114, 53, 14, true},
                       {-1, kStatic, "Datentr\xE4gernummer:", 16, 136, 64, 8, false},
                       {IDC_DATENTRAEGERNUMMER, kEdit, "", 90, 133, 53, 14, true},
                       {-1, kStatic, "Abrechnungsnummer:", 16, 155, 70, 8, false},
                       {IDC_ABRECHNUNGSNUMMER, kEdit, "", 90, 152, 53, 14, true},
                   });
  // Item 7 is the two-unit-high static from the table, drawn as an etched horizontal line.
  EXPECT_EQ(page.items[7].style & SS_TYPEMASK, static_cast<DWORD>(SS_ETCHEDHORZ));
  // Every edit field on the page must scroll horizontally and have a border. None may restrict
  // input to digits, so non-numeric text reaches the program's own checks.
  for (const Item& item : page.items) {
    if (item.kind != kEdit) continue;
    SCOPED_TRACE(item.id);
    EXPECT_TRUE(item.style & WS_BORDER);
    EXPECT_TRUE(item.style & ES_AUTOHSCROLL);
    EXPECT_FALSE(item.style & ES_NUMBER);
  }
}

TEST(Resources, PeriodPageTemplateIsAsTabled) {
  Template page = Load(IDD_DATUMSAUSWAHL);
  CheckHeader(page, "Auswertungszeitraum festlegen", 207, 245);
  CheckItems(page, {
                       {-1, kButton, "", 15, 18, 168, 89, false},
                       {-1, kStatic, "Jahresbasis:", 23, 33, 40, 8, false},
                       {IDC_YEAR_EDIT, kEdit, "", 68, 32, 47, 14, true},
                       {IDC_RADIO_MONTH, kButton, "Monat", 21, 53, 36, 10, false},
                       {IDC_MONTH_LIST, kComboBox, "", 68, 51, 98, 119, true},
                       {IDC_RADIO_QUARTER, kButton, "Quartal", 21, 71, 39, 10, false},
                       {IDC_QUARTER_LIST, kComboBox, "", 68, 69, 98, 119, true},
                       {IDC_RADIO_YEAR, kButton, "Jahr", 21, 88, 29, 10, false},
                       {-1, kButton, "", 15, 106, 168, 53, false},
                       {IDC_RADIO_DATE, kButton, "Datum", 20, 115, 37, 10, false},
                       {-1, kStatic, "von:", 33, 126, 15, 8, false},
                       {IDC_FROM_EDIT, kEdit, "", 68, 123, 47, 14, true},
                       {-1, kStatic, "bis:", 34, 142, 15, 8, false},
                       {IDC_TO_EDIT, kEdit, "", 68, 139, 47, 14, true},
                   });
  // The four radio buttons form one group: only the first starts it, and nothing between
  // them starts another.
  for (size_t i = 3; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((page.items[i].style & WS_GROUP) != 0, i == 3);
  }
  // Items 3, 5, 7 and 9 are the month, quarter, year and date radio buttons; auto style lets the
  // system switch the checked button within the group.
  for (size_t radio : {3, 5, 7, 9}) EXPECT_EQ(page.items[radio].style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON));
  for (size_t list : {4, 6}) {
    // Items 4 and 6 are the month and quarter lists. As drop-down lists without sorting, they keep
    // the order in which the program fills them.
    EXPECT_EQ(page.items[list].style & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    EXPECT_FALSE(page.items[list].style & CBS_SORT);
  }
}

}  // namespace
