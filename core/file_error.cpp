/*
 * Turns a FileError into the program's standard German message: the cause chooses a sentence
 * holding the placeholder %1, and the error's path is handed to Message beside that sentence.
 */
#include "core/file_error.h"

namespace bw {

Message FileErrorMessage(const FileError& error) {
  // This unknown-error sentence is the default: Generic leaves it in place, as would any value
  // outside the listed causes, so text is never null.
  const char* text = "Beim Zugriff auf %1 ist ein unbekannter Fehler aufgetreten.";
  switch (error.cause) {
    case FileErrorCause::FileNotFound:
      text = "%1 wurde nicht gefunden.";
      break;
    case FileErrorCause::BadPath:
      text = "%1 enthält einen ungültigen Pfad.";
      break;
    case FileErrorCause::TooManyOpenFiles:
      text = "%1 konnte nicht geöffnet werden, weil zu viele Dateien geöffnet sind.";
      break;
    case FileErrorCause::AccessDenied:
      text = "Zugriff auf %1 wurde verwehrt.";
      break;
    case FileErrorCause::HardIO:
      text = "Beim Zugriff auf %1 ist ein Hardware-Ein-/Ausgabefehler aufgetreten.";
      break;
    case FileErrorCause::SharingViolation:
      text = "Verletzung der gemeinsamen Nutzung von %1: die Datei wird von einem anderen Programm verwendet.";
      break;
    case FileErrorCause::LockViolation:
      text = "Beim Sperren von %1 ist eine Sperrverletzung aufgetreten.";
      break;
    case FileErrorCause::DiskFull:
      text = "Der Datenträger für %1 ist voll.";
      break;
    case FileErrorCause::AlreadyExists:
      text = "%1 existiert bereits.";
      break;
    case FileErrorCause::NotAFile:
      text = "%1 ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt.";
      break;
    case FileErrorCause::Busy:
      text = "%1 wird gerade von einem anderen Lauf gelesen oder geschrieben; bitte später noch einmal versuchen.";
      break;
    case FileErrorCause::TooLarge:
      text = "%1 ist zu groß.";
      break;
    case FileErrorCause::Generic:
      break;
  }
  // Only cause and path reach the message; the failed step and the system's reason are left out of
  // it.
  return Message(text, error.path);
}

}  // namespace bw
