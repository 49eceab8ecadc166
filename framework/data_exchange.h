#pragma once
// Dialog data exchange: moving values between a dialog's controls and its members, with the
// framework's standard validation messages. A failing field shows its message, gets the focus
// with its whole text selected, and stops the exchange (Dialog::UpdateData returns false).
#include <windows.h>

#include <cstdint>
#include <string>

namespace fw {

class Dialog;
class Window;

// Thrown by Fail; caught by Dialog::UpdateData. Deliberately not a std::exception, so that
// nothing but the exchange catches it.
struct DataExchangeFailure {};

class DataExchange {
public:
  DataExchange(Dialog& dialog, bool saveAndValidate) : dialog_(dialog), saveAndValidate_(saveAndValidate) {}
  bool Saving() const { return saveAndValidate_; }
  Dialog& Owner() { return dialog_; }
  // Names the control the following validation concerns; returns its handle.
  HWND PrepareControl(int id);
  HWND PrepareEdit(int id);
  HWND LastControl() const { return lastControl_; }
  // The prepared edit gets the focus with its text selected, and the exchange stops.
  [[noreturn]] void Fail();

private:
  Dialog& dialog_;
  bool saveAndValidate_;
  HWND lastControl_ = nullptr;
  bool lastIsEdit_ = false;
};

// The four standard validation texts; the program keeps them as string resources (ids in
// res/resource.h), loaded when present, built in otherwise. %1 and %2 stand for numbers.
enum class ValidationText { ParseUnsigned, RangeUnsigned, MaxChars, ParseInteger };
std::string LoadValidationText(ValidationText which);
// Replaces %1 and %2 in text.
std::string FormatValidationText(std::string text, const std::string& first, const std::string& second = {});

// Reads an unsigned decimal number as the standard exchange does: blanks and tabs around it,
// an optional plus sign, no minus sign, nothing else. False when the text is no such number.
bool ParseUnsignedText(const std::string& text, uint32_t& value);

// Attaches control to the dialog item once (subclassing it); nothing on later exchanges.
void DDX_Control(DataExchange& dx, int id, Window& control);
void DDX_Text(DataExchange& dx, int id, std::string& value);
void DDX_Text(DataExchange& dx, int id, uint32_t& value);
void DDV_MaxChars(DataExchange& dx, const std::string& value, int count);
void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum);
// The selected index of a combo box (-1: none).
void DDX_CBIndex(DataExchange& dx, int id, int& index);

}  // namespace fw
