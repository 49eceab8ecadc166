#include "framework/data_exchange.h"

#include <cstdlib>
#include <limits>

#include "framework/dialog.h"
#include "framework/message_box.h"
#include "pages/validation_texts.h"
#include "res/resource.h"

namespace fw {
namespace {

std::string WindowText(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  std::string text(length > 0 ? length + 1 : 1, '\0');
  int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? got : 0);
  return text;
}

void ShowValidation(const std::string& text, UINT icon) {
  ShowMessageBox(GetActiveWindow(), text, ApplicationName(), MB_OK | icon);
}

}  // namespace

HWND DataExchange::PrepareControl(int id) {
  lastControl_ = GetDlgItem(dialog_.Handle(), id);
  lastIsEdit_ = false;
  return lastControl_;
}

HWND DataExchange::PrepareEdit(int id) {
  PrepareControl(id);
  lastIsEdit_ = true;
  return lastControl_;
}

void DataExchange::Fail() {
  if (saveAndValidate_ && lastControl_ != nullptr) {
    SetFocus(lastControl_);
    if (lastIsEdit_) SendMessageA(lastControl_, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailure{};
}

std::string LoadValidationText(ValidationText which) {
  static const bw::ValidationTexts builtIn;
  int id = 0;
  const std::string* fallback = &builtIn.parseUnsigned;
  switch (which) {
    case ValidationText::ParseUnsigned:
      id = IDS_VALIDATE_PARSE_UNSIGNED;
      break;
    case ValidationText::RangeUnsigned:
      id = IDS_VALIDATE_RANGE_UNSIGNED;
      fallback = &builtIn.rangeUnsigned;
      break;
    case ValidationText::MaxChars:
      id = IDS_VALIDATE_MAX_CHARS;
      fallback = &builtIn.maxChars;
      break;
    case ValidationText::ParseInteger:
      id = IDS_VALIDATE_PARSE_INTEGER;
      fallback = &builtIn.parseInteger;
      break;
  }
  char buffer[512] = {};
  int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, length) : *fallback;
}

std::string FormatValidationText(std::string text, const std::string& first, const std::string& second) {
  std::string result;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      result += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

bool ParseUnsignedText(const std::string& text, uint32_t& value) {
  std::string::size_type i = 0;
  auto blank = [&](std::string::size_type at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
  while (blank(i)) ++i;
  if (i < text.size() && text[i] == '-') return false;
  if (i < text.size() && text[i] == '+') ++i;
  uint64_t number = 0;
  std::string::size_type digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number = number * 10 + static_cast<unsigned>(text[i] - '0');
    if (number > std::numeric_limits<uint32_t>::max()) return false;
    ++i;
    ++digits;
  }
  if (digits == 0) return false;
  while (blank(i)) ++i;
  if (i != text.size()) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

void DDX_Control(DataExchange& dx, int id, Window& control) {
  if (control.Handle() == nullptr) control.SubclassDlgItem(id, dx.Owner().Handle());
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  HWND edit = dx.PrepareEdit(id);
  if (dx.Saving())
    value = WindowText(edit);
  else
    SetWindowTextA(edit, value.c_str());
}

void DDX_Text(DataExchange& dx, int id, uint32_t& value) {
  HWND edit = dx.PrepareEdit(id);
  if (!dx.Saving()) {
    SetWindowTextA(edit, std::to_string(value).c_str());
    return;
  }
  std::string text = WindowText(edit);
  if (text.size() > 31) text.resize(31);
  uint32_t parsed = 0;
  if (!ParseUnsignedText(text, parsed)) {
    ShowValidation(LoadValidationText(ValidationText::ParseUnsigned), 0);
    dx.Fail();
  }
  value = parsed;
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int count) {
  if (!dx.Saving()) {
    // Limits typing only; a longer text already in the edit stays whole.
    if (dx.LastControl() != nullptr) SendMessageA(dx.LastControl(), EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    return;
  }
  if (static_cast<int>(value.size()) > count) {
    ShowValidation(FormatValidationText(LoadValidationText(ValidationText::MaxChars), std::to_string(count)),
                   MB_ICONEXCLAMATION);
    dx.Fail();
  }
}

void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum) {
  if (!dx.Saving()) return;
  if (value < minimum || value > maximum) {
    ShowValidation(FormatValidationText(LoadValidationText(ValidationText::RangeUnsigned), std::to_string(minimum),
                                        std::to_string(maximum)),
                   MB_ICONEXCLAMATION);
    dx.Fail();
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  HWND combo = dx.PrepareControl(id);
  if (dx.Saving())
    index = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  else
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace fw
