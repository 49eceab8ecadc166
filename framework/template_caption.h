#pragma once
// Reading the caption out of a dialog template as the resource compiler lays it out.
#include <cstddef>
#include <string>

namespace fw {

// The caption of a DIALOG or DIALOGEX template in Windows-1252; empty when the template is
// too short or malformed.
std::string CaptionOfDialogTemplate(const void* data, std::size_t size);

}  // namespace fw
