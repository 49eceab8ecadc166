// The Windows user interface's own answers: message boxes with their caption and icon, and the
// pickers passing the modal seam, so a script can answer them in their place.
#include "app/win/win_user_interface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/win/folder_picker.h"
#include "app/win/open_file_dialog.h"
#include "framework/message_box.h"
#include "testing/win/dialog_driver.h"
#include "testing/win/scripted_modals.h"

namespace {

using ::testing::IsEmpty;

// One case: the icon and caption given to ShowMessage, and the caption and MB_ style the box must
// be shown with.
struct MessageCase {
  const char* name;
  bw::MessageIcon icon;
  std::string caption;
  std::string expectedCaption;  // empty: the application's name
  UINT expectedStyle;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class ShowMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ShowMessageTest, ShowsAnOkBoxWithTheIconAndTheApplicationsNameUnlessACaptionIsGiven) {
  const MessageCase& c = GetParam();
  bw::WinUserInterface ui(nullptr);
  bw::testing::ScriptedModals modals;
  // An empty expectedCaption stands for fw::ApplicationName(), the name ShowMessage uses when no
  // caption is given.
  const std::string caption = c.expectedCaption.empty() ? fw::ApplicationName() : c.expectedCaption;
  // The expectation must be registered before the call. The scripted modals then answer the box
  // with IDOK instead of showing it, and an empty result from Finish counts as every expectation
  // met.
  modals.ExpectMessage("Ungültiges Dateiformat.", IDOK, caption, c.expectedStyle);
  ui.ShowMessage("Ungültiges Dateiformat.", c.icon, c.caption);
  EXPECT_THAT(modals.Finish(), IsEmpty());
}

// Each of the four icons is paired with its MB_ICON style and no caption. One more case passes its
// own caption, which must replace the application's name.
INSTANTIATE_TEST_SUITE_P(
    Icons, ShowMessageTest,
    ::testing::Values(MessageCase{"Warning", bw::MessageIcon::Warning, "", "", MB_OK | MB_ICONEXCLAMATION},
                      MessageCase{"Error", bw::MessageIcon::Error, "", "", MB_OK | MB_ICONSTOP},
                      MessageCase{"Information", bw::MessageIcon::Information, "", "", MB_OK | MB_ICONINFORMATION},
                      MessageCase{"NoIcon", bw::MessageIcon::None, "", "", MB_OK},
                      MessageCase{"OwnCaption", bw::MessageIcon::Error, "Fehler", "Fehler", MB_OK | MB_ICONSTOP}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// This box is really shown. The script waits for it, reads the text of item 0xFFFF and the window
// title, then presses OK so that ShowMessage can return.
TEST(ShowMessageOnScreen, TheBoxCarriesTheTextAndTheApplicationsName) {
  bw::WinUserInterface ui(nullptr);
  std::string text, caption;
  bwtest::DialogScript script([&] {
    HWND box = bwtest::Require(bwtest::WaitForMessageBox(), "message box not shown");
    text = bwtest::ItemText(box, 0xFFFF);
    caption = bwtest::WindowText(box);
    bwtest::Press(box, IDOK);
  });
  ui.ShowMessage("Die Datendatei konnte nicht geöffnet werden.", bw::MessageIcon::Warning);
  // If the script did not finish, text and caption were never read; its failure message says why.
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_EQ(text, "Die Datendatei konnte nicht geöffnet werden.");
  EXPECT_EQ(caption, fw::ApplicationName());
}

// A script may answer the pickers without showing them: OK confirms what they were offered.
TEST(PickersThroughTheSeam, AnsweredPickersConfirmOrCancelWithoutShowing) {
  // Both answers are tried in turn. Each run registers the folder browser first and the open-file
  // dialog second, each identified by its title.
  for (INT_PTR answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    bw::testing::ScriptedModals modals;
    modals.ExpectDialogAnswer("Bitte wählen Sie das Zielverzeichnis aus...", answer);
    modals.ExpectDialogAnswer("DATEV-KNE (EV01)", answer);
    char folder[MAX_PATH] = "C:\\Export";
    EXPECT_EQ(BrowseForFolder(nullptr, folder, "Bitte wählen Sie das Zielverzeichnis aus..."), answer == IDOK);
    // Under either answer the buffer and the path keep what they were offered: OK confirms them,
    // and Cancel leaves them as they were.
    EXPECT_STREQ(folder, "C:\\Export");
    std::string path = "C:\\Import\\EV01";
    EXPECT_EQ(ChooseControlFileDialog(nullptr, path), answer == IDOK);
    EXPECT_EQ(path, "C:\\Import\\EV01");
    EXPECT_THAT(modals.Finish(), IsEmpty());
  }
}

TEST(PickersThroughTheSeam, TheBrowserIsNamedByItsTitleOrTheDefaultOne) {
  bw::testing::ScriptedModals modals;
  // Passing a null title must open the browser under this default title.
  modals.ExpectDialogAnswer("Wählen Sie ein Verzeichnis aus:", IDCANCEL);
  char folder[MAX_PATH] = "";
  EXPECT_FALSE(BrowseForFolder(nullptr, folder, nullptr));
  EXPECT_THAT(modals.Finish(), IsEmpty());
}

TEST(ChooseFolderTest, ARememberedFolderLongerThanAPathIsCutNotOverrun) {
  bw::WinUserInterface ui(nullptr);
  bw::testing::ScriptedModals modals;
  modals.ExpectDialogAnswer("Titel", IDOK);
  std::string folder = "C:\\" + std::string(400, 'x');
  EXPECT_TRUE(ui.ChooseFolder(folder, "Titel"));
  // The MAX_PATH buffer holds 259 characters plus the terminator; "C:\" takes 3 of them, which
  // leaves MAX_PATH - 1 - 3 = 256 x's.
  EXPECT_EQ(folder, "C:\\" + std::string(MAX_PATH - 1 - 3, 'x'));
  EXPECT_THAT(modals.Finish(), IsEmpty());
}

}  // namespace
