/*
 * Builds the text of the archive's error question and of the box that lists written files, from
 * the caller's values alone.
 */
#include "app/window/answerer.h"

#include "app/messages.h"

namespace travesa::app {

std::string FailedFileText(const Ui::ErrorDialogTexts& texts, const std::string& message,
                           const FailedFile& file) {
  return texts.error_label + " " + message + "\n" + texts.file_label + " " + file.name + "\n" +
         std::to_string(file.size) + " bytes  " + file.date + "\n\n" + texts.question;
}

std::string ImportedText(const std::vector<std::string>& db_files) {
  // With no files the text is kImported alone, since each name brings its own line break.
  std::string text = kImported;
  for (const auto& file : db_files) text += "\n" + file;
  return text;
}

}  // namespace travesa::app
