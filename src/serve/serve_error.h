#pragma once

#include <QByteArray>
#include <optional>
#include <string>

namespace qc {

// A request the service answers with a failure: the HTTP status and the reason, in Chinese for
// the person the bot passes it on to and in English for logs and developers. The body is
// {"error": english, "错误": chinese}.
struct ServeError {
    int status = 400;
    std::string english;
    std::string chinese;  // UTF-8
    std::optional<int> retryAfterSeconds;
};

inline ServeError BadRequest(std::string english, std::string chinese) {
    return {400, std::move(english), std::move(chinese), std::nullopt};
}

QByteArray ErrorJson(const ServeError& error);

}  // namespace qc
