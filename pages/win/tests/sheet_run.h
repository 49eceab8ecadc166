#pragma once
// Shows an export sheet through the program's window while a helper thread drives it: the
// modal seam must then have seen the sheet and exactly the scripted message boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/message_box.h"
#include "pages/export_sheet.h"
#include "pages/win/export_sheet_window.h"
#include "testing/win/scripted_modals.h"
#include "testing/win/sheet_driver.h"

namespace bwtest {

// messages: the boxes expected, text and type flags. True when the sheet was confirmed.
inline bool RunSheet(bw::ExportSheet& sheet, bw::testing::ScriptedModals& modals,
                     const std::vector<std::pair<std::string, UINT>>& messages,
                     const std::function<void(SheetDriver&)>& drive) {
  modals.ExpectDialog(sheet.caption, [](HWND) {});
  for (const auto& [text, style] : messages) modals.ExpectMessage(text, IDOK, fw::ApplicationName(), style);
  DialogScript script([&] { DriveSheet(modals, drive, sheet.caption); });
  const bool confirmed = bw::ShowExportSheet(nullptr, sheet);
  EXPECT_TRUE(script.Finished()) << script.failure();
  EXPECT_THAT(modals.Finish(), ::testing::IsEmpty());
  return confirmed;
}

}  // namespace bwtest
