#pragma once

#include <QString>

#include "picture/formats/result.h"

namespace qc {

// Why something failed, in the Chinese the window speaks; failures it has no words for get a
// general text rather than the English message.
QString FailureText(ErrorKind kind);

}  // namespace qc
