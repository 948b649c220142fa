#include "app/window/answerer.h"

namespace travesa::app {

std::string FailedFileText(const Ui::ErrorDialogTexts& texts, const std::string& message,
                           const FailedFile& file) {
  return texts.error_label + " " + message + "\n" + texts.file_label + " " + file.name + "\n" +
         std::to_string(file.size) + " bytes  " + file.date + "\n\n" + texts.question;
}

}  // namespace travesa::app
