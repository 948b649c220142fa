#pragma once
// The window's message boxes, input line and the archive's error dialog,
// with the Spanish button texts. (An unattended run never reaches them:
// app::UnattendedAnswerer answers for it.)

#include <QWidget>
#include <optional>
#include <string>

#include "app/ui.h"

namespace travesa::gui {

app::DialogResult ShowMessageBox(QWidget* parent, app::MessageKind kind, const std::string& caption,
                                 const std::string& text, app::MessageButtons buttons);

app::DialogResult ShowArchiveErrorDialog(QWidget* parent, const app::Ui::ErrorDialogTexts& texts,
                                         const std::string& message, const app::FailedFile& file);

std::optional<std::string> ShowInputLine(QWidget* parent, const std::string& caption,
                                         const std::string& prompt, const std::string& value);

}  // namespace travesa::gui
