#pragma once
// A parent window for link tests: it records every WM_NOTIFY it gets and answers chosen
// notification codes with chosen values; plus the helpers to feed and pump messages.
#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/hyperlink_ctrl.h"

namespace linktest {

struct Notification {
  HWND from;
  UINT_PTR id;
  int code;
  int32_t value;
  uint32_t keyState;
  POINT point;
  WPARAM wParam;
};

class NotifyRecorder {
public:
  NotifyRecorder(int x, int y, int width, int height);
  ~NotifyRecorder();
  NotifyRecorder(const NotifyRecorder&) = delete;
  NotifyRecorder& operator=(const NotifyRecorder&) = delete;

  HWND Handle() const { return hwnd_; }
  std::vector<Notification> notifications;
  std::map<int, int32_t> answers;  // code -> value written back into the record

  std::vector<int> Codes() const;
  int Count(int code) const;
  void Clear() { notifications.clear(); }

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
};

// Dispatches every queued message of the thread (through dialog, when given, like a dialog's
// own loop does).
void Pump(HWND dialog = nullptr);
// Pumps until done() or the limit passes; the final answer of done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

inline LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
POINT CenterOf(const RECT& r);

// The screen pixels of a window's client area, read back after it painted.
class ClientPixels {
public:
  explicit ClientPixels(HWND hwnd);
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  // How many pixels inside r have exactly this colour.
  int Count(COLORREF color, const RECT& r) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

}  // namespace linktest
