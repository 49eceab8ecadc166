#pragma once
// The user of a fuzzed run: chooses the one control file, picks no folder, counts messages.
#include <string>

#include "pages/export_sheet.h"

namespace bw::fuzz {

class QuietUser : public ExportSheetUser {
public:
  std::string controlFile;
  int messages = 0;

  void ShowMessage(const Message&, MessageIcon, const std::string&) override { ++messages; }
  bool ChooseControlFile(std::string& path) override {
    path = controlFile;
    return !controlFile.empty();
  }
  bool ChooseBatchFile(std::string&) override { return false; }
  bool ChooseFolder(std::string&, const std::string&) override { return false; }
  bool RunExportSheet(ExportSheet&) override { return false; }
};

}  // namespace bw::fuzz
