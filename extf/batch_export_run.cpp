#include "extf/batch_export_run.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/platform.h"
#include "db/booking_schema.h"
#include "extf/batch_layout.h"
#include "extf/batch_mapping.h"
#include "kne/datev_export_run.h"
#include "pages/export_sheet.h"
#include "util/text.h"

namespace bw {

namespace {

// "Erzeugt am": the local time to the millisecond, YYYYMMDDHHMMSSFFF.
std::string CreationTime() {
  const auto now = std::chrono::system_clock::now();
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  platform::ToLocalTime(std::chrono::system_clock::to_time_t(now), local);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", (local.tm_year + 1900) % 10000,
                (local.tm_mon + 1) % 100, local.tm_mday % 100, local.tm_hour % 100, local.tm_min % 100,
                local.tm_sec % 100, static_cast<int>(milliseconds));
  return text;
}

// The label DATEV shows in its list of batches: the period, which lies in one calendar year.
std::string Bezeichnung(const CalendarDate& vom, const CalendarDate& bis) {
  char text[48];
  std::snprintf(text, sizeof text, "Buchungen %02d.%02d.-%02d.%02d.%04d", vom.day % 100, vom.month % 100,
                bis.day % 100, bis.month % 100, bis.year % 10000);
  return text;
}

// The rows of the period's bookings, in the library's journal order. Bookings outside the
// period are left out once a period was chosen on the period page (in this export or an earlier
// one of the process), as the KNE export does; until then the period is the preset year, and
// every booking must lie in it. A booking without a calendar date,
// which no period holds, is refused whatever the period.
std::vector<extf::BatchRow> MapBookings(const ProcessState& state, const ChildList& bookings,
                                       const extf::BatchFrame& frame, bool periodChosen) {
  std::vector<extf::BatchRow> rows;
  for (int32_t i = 0; i < bookings.count; ++i) {
    const BookingFields fields = ReadBooking(state.databaseLibrary, state.workingDatabase, bookings.list[i]);
    auto refuse = [&](const std::string& reason) {
      return ExportRefusal(ExportedBookingName(static_cast<std::size_t>(i), fields[kFieldDatum],
                                               fields[kFieldBelegnummer]) +
                           " kann nicht in den Buchungsstapel geschrieben werden: " + reason);
    };
    const auto date = extf::ParseBookingDate(fields[kFieldDatum]);
    if (!date) throw refuse("Das Datum ist kein gültiges Datum der Form Tag.Monat.Jahr.");
    if (periodChosen && (*date < frame.datumVom || frame.datumBis < *date)) continue;
    extf::BatchRow row;
    if (auto reason = extf::MapBooking(fields, *date, frame, row)) throw refuse(*reason);
    rows.push_back(std::move(row));
  }
  return rows;
}

RunOutcome ExportBatch(ConversionContext& context, ExportReport* report) {
  ProcessState& state = context.state;
  Profile& profile = context.profile;
  UserInterface& ui = context.ui;
  const DatabaseLibrary& library = state.databaseLibrary;

  ExportSheet sheet(profile, state.evaluationPeriod, context.dateSeparator, context.currentYear, ExportFormat::Batch);
  LoadBatchSettings(profile, sheet.batch);
  PresetPeriodYear(state);
  sheet.periodPage.selectionId = kPeriodSelectionId;
  if (!context.ui.RunExportSheet(sheet)) return RunOutcome::Cancelled;
  StoreBatchSettings(profile, sheet.batch);
  // The page's rules hold for the header whatever front end confirmed the sheet.
  if (auto failure = BatchSettingsFromTexts(BatchSettingsToTexts(sheet.batch), sheet.batch, sheet.messages)) {
    ShowStandardMessage(ui, failure->message);
    return RunOutcome::Failed;
  }

  extf::BatchHeader header;
  std::string refusal;
  if (!extf::ComputeBatchPeriod(state.evaluationPeriod, sheet.batch.wjBeginn, header.datumVom, header.datumBis,
                                header.wjBeginn, refusal)) {
    ShowStandardMessage(ui, refusal);
    return RunOutcome::Failed;
  }

  state.batchExportFolder = profile.GetString("MAIN", kBatchFolderKey, state.batchExportFolder);
  std::string fileName;
  if (!ui.ChooseTargetFile(state.batchExportFolder, fileName, kExportFolderTitle)) return RunOutcome::Cancelled;
  profile.WriteString("MAIN", kBatchFolderKey, state.batchExportFolder);

  if (!library.loaded() || !state.workingDatabase) return RunOutcome::Failed;
  library.SetListSortTopInfo(state.workingDatabase, KARTEI_JOURNAL_VIEW, 0, 1, 0);
  library.Sort(state.workingDatabase, KARTEI_JOURNAL_VIEW);
  ChildList bookings(library);
  // All bookings: the period is applied here, by the same dates the header states.
  if (!QueryBookings(context, "", bookings)) return RunOutcome::Failed;

  const extf::BatchFrame frame{sheet.batch.sachkontenlaenge, header.datumVom, header.datumBis};
  const std::vector<extf::BatchRow> rows = MapBookings(state, bookings, frame, state.evaluationPeriod.chosenOnPage);
  if (rows.empty()) {
    ShowStandardMessage(ui, kNoBookingsMessage);
    return RunOutcome::Failed;
  }
  if (rows.size() > extf::kMaxBookings) {
    throw ExportRefusal("Im Zeitraum liegen " + std::to_string(rows.size()) +
                        " Buchungen; ein Buchungsstapel nimmt höchstens 99999 auf. Bitte wählen Sie auf der Seite "
                        "„Auswertungszeitraum festlegen“ einen kürzeren Zeitraum.");
  }

  header.createdAt = CreationTime();
  header.beraternummer = sheet.batch.beraternummer;
  header.mandantennummer = sheet.batch.mandantennummer;
  header.sachkontenlaenge = sheet.batch.sachkontenlaenge;
  header.bezeichnung = Bezeichnung(header.datumVom, header.datumBis);
  header.diktatkuerzel = AsciiUpperCase(sheet.batch.diktatkuerzel);
  header.festschreibung = sheet.batch.festschreibung;
  if (fileName.empty()) fileName = extf::BatchFileName(header);
  const std::string path = PathInFolder(state.batchExportFolder, fileName);
  if (auto error = ReplaceFiles({{path, extf::BuildBatch(header, rows)}})) {
    ui.ShowMessage(FileErrorMessage(*error), MessageIcon::Error);
    return RunOutcome::Failed;
  }
  if (report != nullptr) *report = ExportReport{rows.size(), header.datumVom, header.datumBis, fileName};
  return RunOutcome::Written;
}

}  // namespace

RunOutcome RunExtfExport(ConversionContext& context, ExportReport* report) {
  try {
    return ExportBatch(context, report);
  } catch (...) {
    ShowExportFailure(context.ui);
  }
  return RunOutcome::Failed;
}

}  // namespace bw
