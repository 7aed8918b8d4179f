#include "filepickerservice.h"

#include "common/awaitsignal.h"
#include "platform/localfilewrapper.h"
#include "platform/localfolderwrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

class FileOpenPicker final : public IFileOpenPicker
{
public:
    explicit FileOpenPicker(FileDialogRequests& requests)
        : m_requests(requests)
    {}

    std::vector<FilePickerFileType>& FileTypeFilter() override { return m_filter; }

    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSingleFileAsync(QMap<QString, QString>) override
    {
        QStringList nameFilters;
        for (const FilePickerFileType& type : m_filter) {
            nameFilters << FileDialogRequests::NameFilter(type.Name, type.Patterns);
        }
        const std::optional<QString> path = co_await m_requests.PickOpenFile(nameFilters);
        if (!path) {
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        co_return std::unique_ptr<IStorageFileWrapper>(std::make_unique<LocalFileWrapper>(*path));
    }

private:
    FileDialogRequests& m_requests;
    std::vector<FilePickerFileType> m_filter;
};

class FileSavePicker final : public IFileSavePicker
{
public:
    explicit FileSavePicker(FileDialogRequests& requests)
        : m_requests(requests)
    {}

    std::vector<std::pair<QString, QStringList>>& FileTypeChoices() override { return m_choices; }
    void SetDefaultFileExtension(const QString& extension) override { m_extension = extension; }
    void SetSuggestedFileName(const QString& name) override { m_name = name; }
    void SetSettingsIdentifier(const QString&) override {}

    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSaveFileAsync() override
    {
        QStringList nameFilters;
        for (const auto& [name, patterns] : m_choices) {
            nameFilters << FileDialogRequests::NameFilter(name, patterns);
        }
        // Callers name the extension with its dot, as file names carry it; the dialog wants it bare.
        QString suffix = m_extension;
        if (suffix.startsWith(u'.')) {
            suffix.remove(0, 1);
        }
        const std::optional<QString> path = co_await m_requests.PickSaveFile(nameFilters, m_name, suffix);
        if (!path) {
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        QStringList extensions;
        for (const auto& [name, patterns] : m_choices) {
            extensions << patterns;
        }
        co_return std::unique_ptr<IStorageFileWrapper>(std::make_unique<LocalFileWrapper>(
            FileDialogRequests::WithTypeExtension(*path, extensions, suffix)));
    }

private:
    FileDialogRequests& m_requests;
    std::vector<std::pair<QString, QStringList>> m_choices;
    QString m_extension;
    QString m_name;
};

} // namespace

QString FileDialogRequests::NameFilter(const QString& name, const QStringList& patterns)
{
    // Callers name a file type by its extensions (".xlsx"), as file names end; the dialog matches
    // patterns, and ".xlsx" alone would match no file but one of that very name.
    QStringList globs;
    for (const QString& pattern : patterns) {
        const bool extension = pattern.startsWith(u'.') && !pattern.contains(u'*') && !pattern.contains(u'?');
        globs << (extension ? u'*' + pattern : pattern);
    }
    const QString joined = globs.join(u' ');
    return name.isEmpty() ? joined : u"%1 (%2)"_s.arg(name, joined);
}

QString FileDialogRequests::WithTypeExtension(const QString& path, const QStringList& extensions,
                                              const QString& defaultSuffix)
{
    // The dialog adds its suffix only to a name without any, and a course title such as "History
    // (adv. course)" reads to it as one: the workbook was saved under a name no program opens.
    if (defaultSuffix.isEmpty()) {
        return path;
    }
    const QString name = QFileInfo(path).fileName();
    for (QString extension : extensions) {
        if (extension.startsWith(u'*')) {
            extension.remove(0, 1);
        }
        if (extension.startsWith(u'.') && name.endsWith(extension, Qt::CaseInsensitive)) {
            return path;
        }
    }
    if (name.endsWith(u'.' + defaultSuffix, Qt::CaseInsensitive)) {
        return path;
    }
    return path + u'.' + defaultSuffix;
}

QCoro::Task<std::optional<QString>> FileDialogRequests::PickOpenFile(QStringList nameFilters)
{
    if (m_open) {
        co_return std::nullopt;
    }
    m_nameFilters = std::move(nameFilters);
    m_suggestedFile.clear();
    m_defaultSuffix.clear();
    const auto request = &FileDialogRequests::openFileRequested;
    co_return co_await Ask(request);
}

QCoro::Task<std::optional<QString>>
FileDialogRequests::PickSaveFile(QStringList nameFilters, QString suggestedName, QString defaultSuffix)
{
    if (m_open) {
        co_return std::nullopt;
    }
    m_nameFilters = std::move(nameFilters);
    m_suggestedFile.clear();
    if (!suggestedName.isEmpty()) {
        // A fresh account may have no documents folder yet: the dialog would offer a file there that
        // cannot be saved, so the name is suggested in the home folder instead.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
        m_suggestedFile = QUrl::fromLocalFile(QDir(folder).filePath(suggestedName));
    }
    m_defaultSuffix = std::move(defaultSuffix);
    const auto request = &FileDialogRequests::saveFileRequested;
    co_return co_await Ask(request);
}

QCoro::Task<std::optional<QString>> FileDialogRequests::PickFolder()
{
    if (m_open) {
        co_return std::nullopt;
    }
    m_nameFilters.clear();
    m_suggestedFile.clear();
    m_defaultSuffix.clear();
    const auto request = &FileDialogRequests::folderRequested;
    co_return co_await Ask(request);
}

QCoro::Task<std::optional<QString>> FileDialogRequests::Ask(void (FileDialogRequests::*request)())
{
    // Without a window that shows the dialog, waiting would never end.
    if (!isSignalConnected(QMetaMethod::fromSignal(request))) {
        co_return std::nullopt;
    }
    m_open = true;
    Q_EMIT requestChanged();
    Q_EMIT(this->*request)();
    const QUrl file = co_await AwaitSignal(this, &FileDialogRequests::finished);
    co_return LocalPathOf(file);
}

std::optional<QString> FileDialogRequests::LocalPathOf(const QUrl& file)
{
    if (file.isLocalFile()) {
        return file.toLocalFile();
    }
    // The window's dialog hands a name typed into its name field back as a bare absolute path,
    // without the file scheme; that is still the teacher's choice, not a cancel.
    if (file.scheme().isEmpty() && !file.path().isEmpty() && QDir::isAbsolutePath(file.path())) {
        return QDir::cleanPath(file.path());
    }
    return std::nullopt;
}

void FileDialogRequests::finish(const QUrl& file)
{
    // Only the first answer counts: a dialog that is closed after its OK answers twice, and the
    // waiting request resumes later, from the event loop.
    if (m_open) {
        m_open = false;
        Q_EMIT finished(file);
    }
}

std::unique_ptr<IFileOpenPicker> FileOpenPickerService::CreateFileOpenPicker()
{
    return std::make_unique<FileOpenPicker>(m_requests);
}

std::unique_ptr<IFileSavePicker> FileSavePickerService::CreateFileSavePicker()
{
    return std::make_unique<FileSavePicker>(m_requests);
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FolderPickerService::OpenFolder()
{
    const std::optional<QString> path = co_await m_requests.PickFolder();
    if (!path) {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    co_return std::unique_ptr<IStorageFolderWrapper>(std::make_unique<LocalFolderWrapper>(*path));
}

} // namespace vellora
