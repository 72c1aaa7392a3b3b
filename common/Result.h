// Result values for expected failures: a value or an error with a code and a message.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

enum class ErrorCode {
    kInvalidArgument,
    kNotFound,
    kAlreadyExists,
    kPermissionDenied,
    kDataLoss,
    kIoError,
    kOutOfRange,
    kUnavailable,
    kCancelled,
    kInternal,
};

/// An expected failure: what kind it is and a message that names the file or thing and what is wrong.
struct Error {
    ErrorCode code = ErrorCode::kInternal;
    std::string message;
};

/// Either a T or an Error. Check `ok()` before `value()`.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(m_state);
    }
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(m_state);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(std::move(m_state));
    }
    const Error& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(m_state);
    }
    T value_or(T fallback) const { return ok() ? std::get<0>(m_state) : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

/// Success or an Error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(m_failed && "error() of a successful Result");
        return m_error;
    }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

inline Status OkStatus() { return {}; }

inline Error MakeError(ErrorCode code, std::string message) { return Error{code, std::move(message)}; }

#define ALBAVISTA_CONCAT_INNER(a, b) a##b
#define ALBAVISTA_CONCAT(a, b) ALBAVISTA_CONCAT_INNER(a, b)

/// Returns the error of a failed Result from the enclosing function.
#define RETURN_IF_ERROR(expr)                        \
    do {                                             \
        auto&& albavista_result_ = (expr);           \
        if (!albavista_result_.ok()) {               \
            return albavista_result_.error();        \
        }                                            \
    } while (false)

#define ASSIGN_OR_RETURN_IMPL(tmp, lhs, expr) \
    auto tmp = (expr);                        \
    if (!tmp.ok()) {                          \
        return tmp.error();                   \
    }                                         \
    lhs = std::move(tmp).value()

/// Declares or assigns `lhs` from a successful Result, or returns its error.
#define ASSIGN_OR_RETURN(lhs, expr) \
    ASSIGN_OR_RETURN_IMPL(ALBAVISTA_CONCAT(albavista_result_, __LINE__), lhs, expr)
