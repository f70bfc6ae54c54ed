#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace qc {

// The failures a person may be told about, each in their own words by the window; the message
// stays English for logs and stderr. These are the ones every layer may meet. A kind only a
// higher layer meets is declared there, as a further value of this type, so base never names
// what it cannot cause: the meme's from 64 (meme/render_meme.h), the export's from 96
// (export/export_errors.h).
enum class ErrorKind : std::uint8_t {
    Other,
    FolderReadOnly,
    NoPermission,
    DiskFull,
    QuotaUsedUp,
    FileTooLarge,
    FolderMissing,
    NameTooLong,
    InputOutput,
    CannotWrite,
    TooManyNames,
    PictureTooLarge,
    OutOfMemory,
};

// A failure with a short human-readable reason. Errors cross module boundaries as values.
struct Error {
    std::string message;
    ErrorKind kind = ErrorKind::Other;
};

inline Error Fail(std::string message) {
    return Error{std::move(message)};
}
inline Error Fail(ErrorKind kind, std::string message) {
    return Error{std::move(message), kind};
}

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_value(std::move(error)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }

    const std::string& error() const { return std::get<1>(m_value).message; }
    ErrorKind errorKind() const { return std::get<1>(m_value).kind; }
    // The whole failure, kind and message, to hand on to the caller.
    Error failure() const { return std::get<1>(m_value); }

  private:
    std::variant<T, Error> m_value;
};

// The outcome of a step that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    const std::string& error() const { return m_error->message; }
    ErrorKind errorKind() const { return m_error->kind; }
    Error failure() const { return *m_error; }

  private:
    std::optional<Error> m_error;
};

// Hands the failure of a Result up to the caller: `QC_TRY(file.write(bytes));`.
#define QC_TRY(result)                                                     \
    do {                                                                   \
        if (auto&& qcTried = (result); !qcTried) return qcTried.failure(); \
    } while (false)

}  // namespace qc
