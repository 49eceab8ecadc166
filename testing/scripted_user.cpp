/*
 * Answers user-interface calls from a queue of scripted steps that the Expect methods fill. Each
 * dialog call takes the front step through Next, which fails the test and answers Cancel when the
 * queue is empty or the front step is of another kind; that step stays queued. Every call also
 * records what was offered in the public lists. VerifyDone, run by the destructor at the latest,
 * fails the test once for each step left over.
 */
#include "testing/scripted_user.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "pages/export_sheet.h"

namespace bw::testing {

namespace {

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return "no icon";
    case MessageIcon::Warning: return "warning icon";
    case MessageIcon::Error: return "error icon";
    case MessageIcon::Information: return "information icon";
  }
  return "?";
}

}  // namespace

// Keeps bytes 0x20 to 0x7E and writes every other byte as \xNN in upper-case hex, so a tab becomes
// "\x09" and byte 0xE4 becomes "\xE4". The buffer of 8 holds those four characters and the
// terminator.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

// Leftover steps fail the test when the object goes, so a test that never calls VerifyDone still
// sees them.
ScriptedUser::~ScriptedUser() { VerifyDone(); }

ScriptedUser& ScriptedUser::ExpectMessage(std::string text, MessageIcon icon, std::string caption) {
  Step step(Kind::Message, std::move(text));
  step.icon = icon;
  step.caption = std::move(caption);
  script_.push_back(std::move(step));
  return *this;
}

// Shared by the four file-dialog expectations. A cancel step keeps an empty answer, which
// ChooseFile never copies because it returns before the copy.
ScriptedUser& ScriptedUser::ExpectFile(Kind kind, std::string answer, bool confirm,
                                       std::optional<std::string> expectedInitial) {
  Step step(kind, std::move(answer));
  step.confirm = confirm;
  step.expectedInitial = std::move(expectedInitial);
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUser& ScriptedUser::ExpectControlFile(std::string answer, std::optional<std::string> expectedInitial) {
  return ExpectFile(Kind::ControlFile, std::move(answer), true, std::move(expectedInitial));
}

ScriptedUser& ScriptedUser::ExpectControlFileCancel(std::optional<std::string> expectedInitial) {
  return ExpectFile(Kind::ControlFile, {}, false, std::move(expectedInitial));
}

ScriptedUser& ScriptedUser::ExpectBatchFile(std::string answer, std::optional<std::string> expectedInitial) {
  return ExpectFile(Kind::BatchFile, std::move(answer), true, std::move(expectedInitial));
}

ScriptedUser& ScriptedUser::ExpectBatchFileCancel(std::optional<std::string> expectedInitial) {
  return ExpectFile(Kind::BatchFile, {}, false, std::move(expectedInitial));
}

ScriptedUser& ScriptedUser::ExpectFolder(std::string answer, std::optional<std::string> expectedTitle,
                                         std::optional<std::string> expectedInitial) {
  Step step(Kind::Folder, std::move(answer));
  step.expectedTitle = std::move(expectedTitle);
  step.expectedInitial = std::move(expectedInitial);
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUser& ScriptedUser::ExpectFolderCancel(std::optional<std::string> expectedTitle) {
  Step step(Kind::Folder);
  step.confirm = false;
  step.expectedTitle = std::move(expectedTitle);
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUser& ScriptedUser::ExpectExportSheet(ExportSheetAnswer answer) {
  Step step(Kind::ExportSheet);
  step.sheet = std::move(answer);
  script_.push_back(std::move(step));
  return *this;
}

void ScriptedUser::VerifyDone() {
  for (const Step& step : script_) ADD_FAILURE() << "expected dialog not shown: " << Describe(step);
  script_.clear();
}

// Builds the same form of text that ShowMessage builds for a shown message, so a failure can print
// the expected and the shown line one after the other.
std::string ScriptedUser::Describe(const Step& step) {
  switch (step.kind) {
    case Kind::Message:
      return "message \"" + Printable(step.text) + "\" (" + IconName(step.icon) +
             (step.caption.empty() ? "" : ", caption \"" + Printable(step.caption) + "\"") + ")";
    case Kind::ControlFile:
      return step.confirm ? "control-file dialog answered \"" + Printable(step.text) + "\""
                          : "control-file dialog, cancelled";
    case Kind::BatchFile:
      return step.confirm ? "batch dialog answered \"" + Printable(step.text) + "\"" : "batch dialog, cancelled";
    case Kind::Folder:
      return step.confirm ? "folder picker answered \"" + Printable(step.text) + "\"" : "folder picker, cancelled";
    case Kind::ExportSheet:
      return std::string("export sheet closed with ") + (step.sheet.ok ? "OK" : "Cancel");
  }
  return "?";
}

// The matched step moves into current_ so the returned pointer outlives the pop. It stays valid
// only until the next successful Next, including one made by a nested message.
const ScriptedUser::Step* ScriptedUser::Next(Kind kind, const std::string& shown) {
  if (script_.empty()) {
    ADD_FAILURE() << "dialog shown unexpectedly: " << shown;
    return nullptr;
  }
  if (script_.front().kind != kind) {
    // The scripted step stays: it may still come, and VerifyDone reports it if it does not.
    ADD_FAILURE() << "dialog shown unexpectedly: " << shown << " (next in the script: "
                  << Describe(script_.front()) << ")";
    return nullptr;
  }
  current_ = std::move(script_.front());
  script_.pop_front();
  return &current_;
}

// Unlike Next, a message with the wrong text, icon or caption still uses up the front message
// step, after one failure that names both messages.
void ScriptedUser::ShowMessage(const Message& message, MessageIcon icon, const std::string& caption) {
  // Scripts name the message as the user reads it, with the file name in place.
  const std::string text = message.Shown();
  shownMessages.push_back(text);
  std::string shown = "message \"" + Printable(text) + "\" (" + IconName(icon) +
                      (caption.empty() ? "" : ", caption \"" + Printable(caption) + "\"") + ")";
  // When the front step is not a message, Next is called only to report the failure. It returns
  // null there and consumes nothing.
  if (script_.empty() || script_.front().kind != Kind::Message) {
    Next(Kind::Message, shown);
    return;
  }
  const Step& expected = script_.front();
  if (expected.text != text || expected.icon != icon || expected.caption != caption) {
    ADD_FAILURE() << "expected dialog not shown: " << Describe(expected) << "\n"
                  << "dialog shown unexpectedly: " << shown;
  }
  // A message in place of a message counts as the step, so one wrong text is one failure.
  script_.pop_front();
}

// The initial name is recorded before the script is consulted, so it is kept even for an
// unexpected dialog.
bool ScriptedUser::ChooseControlFile(std::string& path) {
  controlFileInitials.push_back(path);
  return ChooseFile(Kind::ControlFile, "control-file dialog", path);
}

bool ScriptedUser::ChooseBatchFile(std::string& path) {
  batchFileInitials.push_back(path);
  return ChooseFile(Kind::BatchFile, "batch dialog", path);
}

// path changes only on a confirming step. On a mismatch or a cancel it keeps the initial name and
// the result is false. Both sides are compared in printable form so non-ASCII bytes read clearly
// in the failure.
bool ScriptedUser::ChooseFile(Kind kind, const std::string& dialog, std::string& path) {
  const Step* step = Next(kind, dialog + " (initial \"" + Printable(path) + "\")");
  if (!step) return false;
  if (step->expectedInitial) {
    EXPECT_EQ(Printable(*step->expectedInitial), Printable(path)) << "initial file name of the " << dialog;
  }
  if (!step->confirm) return false;
  path = step->text;
  return true;
}

bool ScriptedUser::ChooseFolder(std::string& folder, const std::string& title) {
  folderInitials.push_back(folder);
  folderTitles.push_back(title);
  const Step* step = Next(Kind::Folder, "folder picker \"" + Printable(title) + "\"");
  if (!step) return false;
  if (step->expectedTitle) {
    EXPECT_EQ(Printable(*step->expectedTitle), Printable(title)) << "folder picker title";
  }
  if (step->expectedInitial) {
    EXPECT_EQ(Printable(*step->expectedInitial), Printable(folder)) << "folder offered to the picker";
  }
  if (!step->confirm) return false;
  folder = step->text;
  return true;
}

// Runs the sheet's pages as the program does: settings set-active, then the optional period page,
// then kill-active of the page being left. Each refusal goes through ShowMessage, so it must match
// the next scripted message, and it ends the run with false.
bool ScriptedUser::RunExportSheet(ExportSheet& sheet) {
  sheetCaptions.push_back(sheet.caption);
  const Step* step = Next(Kind::ExportSheet, "export sheet \"" + Printable(sheet.caption) + "\"");
  if (!step) return false;
  const ExportSheetAnswer answer = step->sheet;  // the step is overwritten by nested messages

  // The texts are recorded as the page showed them, before the answer replaces or edits them.
  std::array<std::string, 6> texts = sheet.SettingsSetActive();
  settingsShown.push_back(texts);
  if (answer.settingsTexts) texts = *answer.settingsTexts;
  if (answer.editSettings) answer.editSettings(texts);

  // A page failure is shown with an empty caption, so the script must expect it with the default
  // caption. True means the page would not be left.
  auto refused = [this](const std::optional<PageFailure>& failure) {
    if (!failure) return false;
    ShowMessage(Message(failure->message), failure->icon);
    return true;
  };

  // Opening the period page validates the settings first. Cancel there returns before the period
  // kill-active, so the period controls are never validated.
  if (answer.showPeriodPage) {
    if (refused(sheet.SettingsKillActive(texts))) return false;
    PeriodControls controls = sheet.PeriodSetActive();
    periodShown.push_back(controls);
    if (answer.editPeriod) answer.editPeriod(controls);
    if (!answer.ok) return false;
    return !refused(sheet.PeriodKillActive(controls));
  }
  // Without the period page, Cancel skips the settings kill-active, so even invalid texts pass
  // unchecked.
  if (!answer.ok) return false;
  return !refused(sheet.SettingsKillActive(texts));
}

}  // namespace bw::testing
