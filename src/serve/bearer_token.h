#pragma once

#include <QByteArray>

namespace qc {

// Whether an Authorization header carries "Bearer <token>". Takes as long whichever byte
// differs, so the answer's timing tells nothing about the token.
bool BearerMatches(const QByteArray& authorization, const QByteArray& token);

}  // namespace qc
