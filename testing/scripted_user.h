#pragma once
// A user for tests: the interactions a run is expected to have with the user, in order, and
// the answers to give. A dialog that is not next in the script fails the current test with
// "dialog shown unexpectedly: ..." (and is answered with Cancel); a scripted dialog that never
// came fails it with "expected dialog not shown: ..." when the script is checked (at the latest
// when the ScriptedUser is destroyed).
//
//   bw::testing::ScriptedUser user;
//   user.ExpectControlFile(dir.File("EV01"))
//       .ExpectMessage("Es wurden keine Buchungen gefunden.");
//   bw::ConversionContext context{user, profile};
//   EXPECT_TRUE(bw::RunDatevImport(context));
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/user_interface.h"
#include "pages/evaluation_period.h"
#include "pages/export_sheet.h"

namespace bw::testing {

// How the scripted user fills in and closes the export sheet. The sheet's own page logic runs
// as in the program: the settings page shows its texts (set-active); when the user moves on
// to the period page or presses OK there, its kill-active validates them; the period page
// runs its set-active when shown and its kill-active on OK. A page that refuses to be left
// shows its message (it must be the next message of the script), after which the scripted
// user gives up and cancels the sheet.
struct ExportSheetAnswer {
  // The six control texts of the first page; nullopt leaves what the page showed.
  std::optional<FirstPageTexts> settingsTexts;
  // Changes single texts after settingsTexts was applied (index: DatevSettingsField or
  // BatchSettingsField).
  std::function<void(FirstPageTexts&)> editSettings;
  // Whether the user opens the period page at all (pages are created lazily).
  bool showPeriodPage = false;
  // Changes the period page's controls as the page showed them; only used when shown.
  std::function<void(PeriodControls&)> editPeriod;
  // OK (true) or Cancel (false).
  bool ok = true;
};

class ScriptedUser : public ExportSheetUser {
public:
  ScriptedUser() = default;
  ~ScriptedUser() override;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // A message box with this exact text and icon; caption empty = the application's name.
  ScriptedUser& ExpectMessage(std::string text, MessageIcon icon = MessageIcon::Warning, std::string caption = {});
  // The control-file dialog, answered with this full path. expectedInitial, when given, is
  // compared with the initial file name the run offers.
  ScriptedUser& ExpectControlFile(std::string answer, std::optional<std::string> expectedInitial = std::nullopt);
  ScriptedUser& ExpectControlFileCancel(std::optional<std::string> expectedInitial = std::nullopt);
  // The batch dialog of the import in the DATEV-Format, answered or cancelled likewise.
  ScriptedUser& ExpectBatchFile(std::string answer, std::optional<std::string> expectedInitial = std::nullopt);
  ScriptedUser& ExpectBatchFileCancel(std::optional<std::string> expectedInitial = std::nullopt);
  // The folder picker, answered with this folder.
  ScriptedUser& ExpectFolder(std::string answer, std::optional<std::string> expectedTitle = std::nullopt,
                             std::optional<std::string> expectedInitial = std::nullopt);
  ScriptedUser& ExpectFolderCancel(std::optional<std::string> expectedTitle = std::nullopt);
  // The export sheet, filled in and closed as answer says.
  ScriptedUser& ExpectExportSheet(ExportSheetAnswer answer = {});

  // Fails the test for every scripted step that was not used, then forgets them.
  void VerifyDone();
  bool Done() const { return script_.empty(); }

  // What was shown, for tests that look closer.
  std::vector<std::string> shownMessages;           // every message text (path in place), in order
  std::vector<std::string> controlFileInitials;     // initial file names offered
  std::vector<std::string> batchFileInitials;
  std::vector<std::string> folderInitials;          // folders offered to the picker
  std::vector<std::string> folderTitles;
  std::vector<FirstPageTexts> settingsShown;  // first page texts at set-active
  std::vector<PeriodControls> periodShown;                // period page controls at set-active
  std::vector<std::string> sheetCaptions;
  std::vector<ImportSummary> importSummaries;             // what each DATEV import reported it read

  // ExportSheetUser
  void ShowMessage(const Message& message, MessageIcon icon, const std::string& caption = {}) override;
  bool ChooseControlFile(std::string& path) override;
  bool ChooseBatchFile(std::string& path) override;
  bool ChooseFolder(std::string& folder, const std::string& title) override;
  bool RunExportSheet(ExportSheet& sheet) override;
  bool ImportRead(const ImportSummary& summary) override {
    importSummaries.push_back(summary);
    return true;
  }

private:
  enum class Kind { Message, ControlFile, BatchFile, Folder, ExportSheet };
  struct Step {
    explicit Step(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
    Kind kind;
    std::string text;  // message text / answer path / answer folder
    MessageIcon icon = MessageIcon::Warning;
    std::string caption;
    bool confirm = true;
    std::optional<std::string> expectedTitle;
    std::optional<std::string> expectedInitial;
    ExportSheetAnswer sheet;
  };

  ScriptedUser& ExpectFile(Kind kind, std::string answer, bool confirm, std::optional<std::string> expectedInitial);
  // The open-file dialogs: the next step of kind answers for dialog.
  bool ChooseFile(Kind kind, const std::string& dialog, std::string& path);
  // The next step when it is of this kind; otherwise reports the mismatch and gives null.
  const Step* Next(Kind kind, const std::string& shown);
  static std::string Describe(const Step& step);

  std::deque<Step> script_;
  Step current_{Kind::Message};
};

// Printable form of a Windows-1252 text in failure messages (bytes above 0x7F as \xNN).
std::string Printable(const std::string& text);

}  // namespace bw::testing
