// Every text of the program's four dialog templates, measured with the font its control really
// gets on this system: a label, button or group box whose text needs more room than its
// control has is cut off on the screen. The templates are sized for an 8-point "MS Sans Serif";
// a system whose font for that name runs wider shows "Datenträgernumme" instead of the label.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A template made into a window as the program makes it, never shown. The pages are child
// templates: they get a hidden top-level window as their parent.
class TemplateWindow {
public:
  explicit TemplateWindow(int id) {
    host_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 800, nullptr, nullptr, nullptr, nullptr);
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), host_, PlainDialogProc, 0);
  }
  ~TemplateWindow() {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    if (host_ != nullptr) DestroyWindow(host_);
  }
  TemplateWindow(const TemplateWindow&) = delete;
  TemplateWindow& operator=(const TemplateWindow&) = delete;
  HWND Handle() const { return dialog_; }

private:
  HWND host_ = nullptr;
  HWND dialog_ = nullptr;
};

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

struct Need {
  int width = 0;   // pixels the text needs across
  int height = 0;  // pixels it needs down, after the control's own line breaks
};

// The room a text takes in the control's font: with the control's word wrapping, a word
// longer than the line widens the result beyond the width given.
Need Measure(HWND control, const std::string& text, int width, UINT format) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, width, 0};
  DrawTextA(dc, text.c_str(), -1, &rect, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return Need{rect.right - rect.left, rect.bottom - rect.top};
}

int CharWidth(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmAveCharWidth;
}

struct Misfit {
  std::string text;
  std::string what;
};
void PrintTo(const Misfit& m, std::ostream* os) { *os << '"' << m.text << "\": " << m.what; }

struct Check {
  bool measured = false;  // the control shows a text of its own
  std::string misfit;     // empty when the text fits
};

// Whether the text of one control fits it.
Check CheckControl(HWND control) {
  const std::string text = TextOf(control);
  if (text.empty()) return {};
  RECT client{};
  GetClientRect(control, &client);
  const int width = client.right, height = client.bottom;
  const std::string kind = ClassOf(control);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  auto tooBig = [&](const Need& need, int roomWidth, int roomHeight) -> Check {
    if (need.width <= roomWidth && need.height <= roomHeight) return {true, {}};
    return {true, "needs " + std::to_string(need.width) + " x " + std::to_string(need.height) + " pixels, has " +
                      std::to_string(roomWidth) + " x " + std::to_string(roomHeight)};
  };
  const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  if (kind == "Static") {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT: case SS_CENTER: case SS_RIGHT:
        return tooBig(Measure(control, text, width, DT_WORDBREAK | DT_EXPANDTABS | prefix), width, height);
      case SS_LEFTNOWORDWRAP: case SS_SIMPLE:
        return tooBig(Measure(control, text, width, DT_SINGLELINE | DT_EXPANDTABS | prefix), width, height);
      default:
        return {};  // icons, frames and lines show no text
    }
  }
  if (kind != "Button") return {};
  const Need line = Measure(control, text, width, DT_SINGLELINE);
  switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
      // The caption sits in the top frame line, indented, with a gap on either side.
      return tooBig(line, width - 2 * CharWidth(control), height);
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: case BS_CHECKBOX: case BS_AUTOCHECKBOX:
      // The text starts after the button's mark and a small gap.
      return tooBig(line, width - GetSystemMetrics(SM_CXMENUCHECK) - 4, height);
    default:
      // A push button draws its text inside a raised edge of two pixels each side.
      return tooBig(line, width - 4, height - 4);
  }
}


struct TemplateCase {
  const char* name;
  int id;
  size_t texts;  // controls that show a text of their own
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class TemplateTextFit : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateTextFit, EveryTextFitsItsControlInTheDialogsFont) {
  const TemplateCase& c = GetParam();
  TemplateWindow dialog(c.id);
  ASSERT_NE(dialog.Handle(), nullptr);
  size_t measured = 0;
  for (HWND child = GetWindow(dialog.Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const Check check = CheckControl(child);
    if (check.measured) ++measured;
    if (!check.misfit.empty()) ADD_FAILURE() << ::testing::PrintToString(Misfit{TextOf(child), check.misfit});
  }
  // The measure must have seen the template's texts, or it proves nothing.
  EXPECT_EQ(measured, c.texts);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateTextFit,
                         ::testing::Values(TemplateCase{"AboutBox", IDD_ABOUTBOX, 4},
                                           TemplateCase{"MainDialog", IDD_BUCHWANDLER_DIALOG, 10},
                                           TemplateCase{"PeriodPage", IDD_DATUMSAUSWAHL, 7},
                                           TemplateCase{"SettingsPage", IDD_DATEV_PROPERTIES, 7}),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

// The measure itself: a label that is plainly too narrow for its text is caught, one that is
// plainly wide enough passes, and a two-line label is measured with its line break.
TEST(TemplateTextFitMeasure, ANarrowLabelIsCaughtAndAWideOneIsNot) {
  TemplateWindow dialog(IDD_DATEV_PROPERTIES);
  ASSERT_NE(dialog.Handle(), nullptr);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog.Handle(), WM_GETFONT, 0, 0));
  auto label = [&](const char* text, int cx, int cy) {
    RECT rect{0, 0, cx, cy};
    MapDialogRect(dialog.Handle(), &rect);
    HWND control = CreateWindowExA(0, "Static", text, WS_CHILD | SS_LEFT, 0, 0, rect.right, rect.bottom,
                                   dialog.Handle(), nullptr, nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  EXPECT_NE(CheckControl(label("Datentr\xE4gernummer:", 30, 8)).misfit, "");
  EXPECT_EQ(CheckControl(label("Datentr\xE4gernummer:", 150, 8)).misfit, "");
  // Two lines of room for a text that breaks into two lines; one line is not enough.
  EXPECT_EQ(CheckControl(label("Diese Daten erhalten Sie von", 80, 16)).misfit, "");
  EXPECT_NE(CheckControl(label("Diese Daten erhalten Sie von", 80, 8)).misfit, "");
}

}  // namespace
