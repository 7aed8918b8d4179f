#include "filepickerservice.h"

#include "localfilewrapper.h"

#include <qcoro/qcorosignal.h>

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
            nameFilters << u"%1 (%2)"_s.arg(type.Name, type.Patterns.join(u' '));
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

} // namespace

QCoro::Task<std::optional<QString>> FileDialogRequests::PickOpenFile(QStringList nameFilters)
{
    if (m_open) {
        co_return std::nullopt;
    }
    m_open = true;
    m_nameFilters = std::move(nameFilters);
    Q_EMIT openFileRequested();
    const QUrl file = co_await qCoro(this, &FileDialogRequests::finished);
    m_open = false;
    if (!file.isLocalFile()) {
        co_return std::nullopt;
    }
    co_return file.toLocalFile();
}

void FileDialogRequests::finish(const QUrl& file)
{
    Q_EMIT finished(file);
}

std::unique_ptr<IFileOpenPicker> FileOpenPickerService::CreateFileOpenPicker()
{
    return std::make_unique<FileOpenPicker>(m_requests);
}

} // namespace vellora
