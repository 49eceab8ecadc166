#pragma once
// Message texts that more than one part of the program shows. Texts used in one place only are
// kept beside their use.
namespace bw {

// Start-up could not bind the database library or create the working database.
inline constexpr const char* kDatabaseNotInitialised = "Die Datenbank kann nicht initialisert werden!";
// The library's own import refused.
inline constexpr const char* kImportFailed = "Fehler beim Import.";
// Opens the message for an exception nobody expected; its reason follows.
inline constexpr const char* kUnexpectedError = "Unerwarteter Fehler: ";

}  // namespace bw
