#pragma once

#include "contracts/ifileopenpickerservice.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vellora {

// The window half of the file pickers: a request that the main window answers with its
// QtQuick.Dialogs file dialog. One dialog at a time; a request while one is open is refused.
class FileDialogRequests : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList nameFilters READ NameFilters NOTIFY openFileRequested)
public:
    using QObject::QObject;

    QStringList NameFilters() const { return m_nameFilters; }

    // The path of the chosen file, or none when the teacher cancelled.
    QCoro::Task<std::optional<QString>> PickOpenFile(QStringList nameFilters);
    // Called by the window's dialog; an empty URL means cancelled.
    Q_INVOKABLE void finish(const QUrl& file);

Q_SIGNALS:
    void openFileRequested();
    void finished(const QUrl& file);

private:
    QStringList m_nameFilters;
    bool m_open = false;
};

class FileOpenPickerService final : public IFileOpenPickerService
{
public:
    explicit FileOpenPickerService(FileDialogRequests& requests)
        : m_requests(requests)
    {}
    std::unique_ptr<IFileOpenPicker> CreateFileOpenPicker() override;

private:
    FileDialogRequests& m_requests;
};

} // namespace vellora
