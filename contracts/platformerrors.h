#pragma once

#include "common/error.h"

namespace vellora {

// A file or folder that does not exist where an operation expects it.
class FileNotFoundError : public IoError
{
public:
    using IoError::IoError;
};

// An operation that this platform does not provide.
class NotImplementedError : public Error
{
public:
    using Error::Error;
};

// An option or value that an operation refuses on this platform.
class NotSupportedError : public Error
{
public:
    using Error::Error;
};

// A path or address that does not make a valid absolute URI.
class UriFormatError : public FormatError
{
public:
    using FormatError::FormatError;
};

// An index outside the range of a sheet, list or palette.
class IndexOutOfRangeError : public ArgumentError
{
public:
    using ArgumentError::ArgumentError;
};

// Bytes that do not decode as a picture, or a picture too large to decode.
class ImageDecodeError : public FormatError
{
public:
    using FormatError::FormatError;
};

} // namespace vellora
