#include "serve/bearer_token.h"

namespace qc {

bool BearerMatches(const QByteArray& authorization, const QByteArray& token) {
    const QByteArray expected = "Bearer " + token;
    // Every byte of the longer is compared, against 0 past the end of the shorter.
    const qsizetype length = std::max(authorization.size(), expected.size());
    unsigned difference = unsigned(authorization.size() ^ expected.size());
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char a = i < authorization.size() ? authorization[i] : 0;
        const unsigned char b = i < expected.size() ? expected[i] : 0;
        difference |= unsigned(a ^ b);
    }
    return !token.isEmpty() && difference == 0;
}

}  // namespace qc
