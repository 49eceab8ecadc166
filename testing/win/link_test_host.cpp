/*
 * Creates a popup parent window whose procedure records each WM_NOTIFY and, for codes listed in
 * answers, writes the chosen value back into the sender's NMHYPERLINK. The class is registered
 * once with the default procedure, and each recorder stores itself in user data and swaps in its
 * own procedure. Pump and PumpUntil drain the thread's queue so notifications arrive, and
 * ClientPixels captures a client area so colours can be counted.
 */
#include "testing/win/link_test_host.h"

#include <algorithm>

namespace linktest {
namespace {

constexpr char kClassName[] = "BwLinkTestParent";

void RegisterOnce() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;  // replaced per window, see the constructor
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

NotifyRecorder::NotifyRecorder(int x, int y, int width, int height) {
  RegisterOnce();
  hwnd_ = CreateWindowExA(0, kClassName, "link test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // User data must hold this before the procedure is swapped, since Proc reads it on every
  // message. Messages sent during CreateWindowExA still go to DefWindowProcA and are not recorded.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifyRecorder::Proc));
}

NotifyRecorder::~NotifyRecorder() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

LRESULT CALLBACK NotifyRecorder::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<NotifyRecorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_NOTIFY && self != nullptr) {
    auto* record = reinterpret_cast<NMHYPERLINK*>(lp);
    const int code = static_cast<int>(record->hdr.code);
    self->notifications.push_back(
        {record->hdr.hwndFrom, record->hdr.idFrom, code, record->value, record->keyState, record->point, wp});
    auto answer = self->answers.find(code);
    if (answer != self->answers.end()) record->value = answer->second;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

std::vector<int> NotifyRecorder::Codes() const {
  std::vector<int> codes;
  for (const auto& n : notifications) codes.push_back(n.code);
  return codes;
}

int NotifyRecorder::Count(int code) const {
  return static_cast<int>(std::count_if(notifications.begin(), notifications.end(),
                                        [code](const Notification& n) { return n.code == code; }));
}

void Pump(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog != nullptr && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // done() is asked once more at the limit, so a condition met by the last pump still counts.
    if (std::chrono::steady_clock::now() >= end) return done();
    // Wakes for any input or posted message, or after a short while to look again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
  return true;
}

// Halves round toward zero: {10, 20, 31, 41} gives (20, 30).
POINT CenterOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

ClientPixels::ClientPixels(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  width_ = client.right;
  height_ = client.bottom;
  // Rows follow each other, as At(x, y) reads y * width + x: a 100 by 20 client holds 2000 pixels
  // and (3, 1) is entry 103.
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
  HDC windowDc = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* bgrx = static_cast<const unsigned char*>(bits);
  for (size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = RGB(bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i + 0]);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, windowDc);
}

int ClientPixels::Count(COLORREF color, const RECT& r) const {
  int count = 0;
  // The rectangle is clipped to the capture, and right and bottom are exclusive: {-5, 0, 3, 2} on
  // a 10 by 10 capture checks x 0 to 2 and y 0 to 1, six pixels.
  for (int y = std::max(0L, r.top); y < std::min<LONG>(height_, r.bottom); ++y)
    for (int x = std::max(0L, r.left); x < std::min<LONG>(width_, r.right); ++x)
      if (At(x, y) == color) ++count;
  return count;
}

}  // namespace linktest
