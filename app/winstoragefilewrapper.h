#pragma once

#include "mobilestoragefilewrapper.h"

namespace vellora {

// The path-based file of the desktop.
class WinStorageFileWrapper : public MobileStorageFileWrapper
{
public:
    using MobileStorageFileWrapper::MobileStorageFileWrapper;
};

} // namespace vellora
