#pragma once

#include "contracts/ilauncherservice.h"
#include "contracts/isharefileservice.h"

namespace vellora {

// The desktop has no share function: sharing opens the file's folder, from where the user hands
// the file on.
class DesktopShareFileService : public IShareFileService
{
public:
    explicit DesktopShareFileService(ILauncherService& launcher);

    QCoro::Task<void> ShareFile(IStorageFileWrapper& file, QString title, QString text) override;

private:
    ILauncherService& m_launcher;
};

} // namespace vellora
