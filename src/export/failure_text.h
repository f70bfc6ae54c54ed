#pragma once

#include <QString>
#include <string>

#include "base/result.h"

class QPushButton;

namespace qc {

// Why something failed, in the Chinese the window speaks; failures it has no words for get a
// general text rather than the English message.
QString FailureText(ErrorKind kind);

// Shows on an export button whether the export worked: the caption tells success or failure,
// the tooltip says why it failed (the log keeps the English detail). `failure` null: success.
void ShowExportOutcome(QPushButton* button, const Error* failure, const char* success,
                       const char* failed);
// After a save, the tooltip names the file: the name is the time, and " (2)" may have been added.
void ShowSavedPath(QPushButton* button, const std::string& path);

}  // namespace qc
