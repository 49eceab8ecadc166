// The program's manifest at work: this test program carries the same resources, so the
// system gives it what it gives BUCHWANDLER.EXE.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

// Only the buttons of the common controls 6 know their ideal size; the system's older ones
// answer the message with 0. (Wine's version 6 library still calls itself 5.81.)
TEST(Manifest, TheWindowsGetTheCommonControls6) {
  HWND button = CreateWindowExA(0, "Button", "Beenden", WS_POPUP | BS_PUSHBUTTON, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  SIZE ideal{};
  EXPECT_NE(SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)), 0);
  EXPECT_GT(ideal.cx, 0);
  DestroyWindow(button);
}

}  // namespace
