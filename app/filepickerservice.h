#pragma once

#include "contracts/ifileopenpickerservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ifolderpickerservice.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vellora {

// The window half of the file and folder pickers: requests that the main window answers with its
// QtQuick.Dialogs dialogs. One dialog at a time; a request while one is open is refused, and so is
// one while no window listens (before the window is made, or after it is gone).
class FileDialogRequests : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList nameFilters READ NameFilters NOTIFY requestChanged)
    Q_PROPERTY(QUrl suggestedFile READ SuggestedFile NOTIFY requestChanged)
    Q_PROPERTY(QString defaultSuffix READ DefaultSuffix NOTIFY requestChanged)
public:
    using QObject::QObject;

    QStringList NameFilters() const { return m_nameFilters; }
    QUrl SuggestedFile() const { return m_suggestedFile; }
    QString DefaultSuffix() const { return m_defaultSuffix; }

    // The path of the chosen file or folder, or none when the teacher cancelled.
    QCoro::Task<std::optional<QString>> PickOpenFile(QStringList nameFilters);
    // The suggested name is offered in the user's documents folder; the suffix is added to a name
    // typed without one.
    QCoro::Task<std::optional<QString>> PickSaveFile(QStringList nameFilters, QString suggestedName,
                                                     QString defaultSuffix);
    QCoro::Task<std::optional<QString>> PickFolder();
    // Called by the window's dialog; an empty URL means cancelled.
    Q_INVOKABLE void finish(const QUrl& file);

    // The dialog's filter entry: "Images (*.png *.jpg)", or the patterns alone without a name; an
    // extension (".xlsx") becomes its pattern ("*.xlsx").
    static QString NameFilter(const QString& name, const QStringList& patterns);
    // The local path of a dialog's answer; none for a cancel or anything that is not a local file.
    static std::optional<QString> LocalPathOf(const QUrl& file);
    // The chosen path, with the default suffix added when its name ends in none of the offered
    // types' extensions (".xlsx" or "*.xlsx"); unchanged without a default suffix.
    static QString WithTypeExtension(const QString& path, const QStringList& extensions,
                                     const QString& defaultSuffix);

Q_SIGNALS:
    void requestChanged();
    void openFileRequested();
    void saveFileRequested();
    void folderRequested();
    void finished(const QUrl& file);

private:
    QCoro::Task<std::optional<QString>> Ask(void (FileDialogRequests::*request)());

    QStringList m_nameFilters;
    QUrl m_suggestedFile;
    QString m_defaultSuffix;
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

class FileSavePickerService final : public IFileSavePickerService
{
public:
    explicit FileSavePickerService(FileDialogRequests& requests)
        : m_requests(requests)
    {}
    std::unique_ptr<IFileSavePicker> CreateFileSavePicker() override;

private:
    FileDialogRequests& m_requests;
};

class FolderPickerService final : public IFolderPickerService
{
public:
    explicit FolderPickerService(FileDialogRequests& requests)
        : m_requests(requests)
    {}
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> OpenFolder() override;

private:
    FileDialogRequests& m_requests;
};

} // namespace vellora
