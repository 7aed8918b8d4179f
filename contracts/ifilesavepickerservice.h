#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>
#include <vector>

namespace vellora {

// One save-file dialog.
class IFileSavePicker
{
public:
    virtual ~IFileSavePicker() = default;

    // Display name to name patterns, offered in the order they were added; empty when made.
    virtual std::vector<std::pair<QString, QStringList>>& FileTypeChoices() = 0;
    virtual void SetDefaultFileExtension(const QString& extension) = 0;
    virtual void SetSuggestedFileName(const QString& name) = 0;
    // Callers may name the dialog ("BackupFileSavePicker"); the desktop dialog does not use it.
    virtual void SetSettingsIdentifier(const QString& identifier) = 0;
    // The chosen target file, or null when the dialog was cancelled.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSaveFileAsync() = 0;
};

class IFileSavePickerService
{
public:
    virtual ~IFileSavePickerService() = default;

    virtual std::unique_ptr<IFileSavePicker> CreateFileSavePicker() = 0;
};

} // namespace vellora
