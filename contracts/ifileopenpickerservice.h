#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace vellora {

// One entry of an open dialog's filter: a display name, name patterns such as "*.png", and
// optional platform type identifiers.
struct FilePickerFileType
{
    QString Name;
    QStringList Patterns;
    QStringList TypeIdentifiers;
};

// One open-file dialog for one file.
class IFileOpenPicker
{
public:
    virtual ~IFileOpenPicker() = default;

    // The filter in the order the dialog offers it; empty when the picker is made.
    virtual std::vector<FilePickerFileType>& FileTypeFilter() = 0;
    // The picked file, or null when the dialog was cancelled.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    PickSingleFileAsync(QMap<QString, QString> properties = {}) = 0;
};

class IFileOpenPickerService
{
public:
    virtual ~IFileOpenPickerService() = default;

    virtual std::unique_ptr<IFileOpenPicker> CreateFileOpenPicker() = 0;
};

} // namespace vellora
