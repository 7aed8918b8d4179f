#pragma once

#include <QString>

#include <stdexcept>

namespace vellora {

// The one base of every error the program raises; handlers catch by kind.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString& Message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A value outside the range an operation accepts.
class ArgumentError : public Error
{
public:
    using Error::Error;
};

// Text that does not have the form it must have.
class FormatError : public Error
{
public:
    using Error::Error;
};

// An operation that is not allowed in the object's current state.
class InvalidOperationError : public Error
{
public:
    using Error::Error;
};

// A file, folder or stream that could not be read or written.
class IoError : public Error
{
public:
    using Error::Error;
};

// A stored value whose type is not the type the reader asks for.
class InvalidCastError : public Error
{
public:
    using Error::Error;
};

} // namespace vellora
