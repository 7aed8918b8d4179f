#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>

namespace vellora {

// The file wrapper of the desktop: a file in the file system, reached by its absolute path. Every
// whole-file write goes to a temporary file that replaces the old one only once it is complete.
class LocalFileWrapper : public IStorageFileWrapper
{
public:
    explicit LocalFileWrapper(QString path);

    QString Name() const override;
    QString Path() const override;

    QCoro::Task<std::unique_ptr<QIODevice>> OpenStreamForReadAsync() override;
    QCoro::Task<std::unique_ptr<QIODevice>> OpenStreamForWriteAsync() override;
    QCoro::Task<QString> ReadTextAsync() override;
    QCoro::Task<QStringList> ReadLinesAsync() override;
    QCoro::Task<QByteArray> ReadAllBytesAsync() override;
    QCoro::Task<QString> GetString(QString encodingName) override;
    QCoro::Task<void> WriteTextAsync(QString text) override;
    QCoro::Task<void> WriteTextAsync(QStringList lines) override;
    QCoro::Task<void> WriteTextAsync(QByteArray bytes) override;
    QCoro::Task<quint64> GetSizeAsync() override;
    QCoro::Task<DateTime> GetLastWriteTime() override;
    QCoro::Task<void> DeleteAsync() override;
    QCoro::Task<void> CopyAndReplaceAsync(IStorageFileWrapper& target) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> CopyAsync(IStorageFolderWrapper& folder,
                                                                QString newName, bool replace) override;
    QCoro::Task<void> UnzipToFolder(IStorageFolderWrapper& destination) override;
    QCoro::Task<void> Rename(QString newName) override;

    // The text as UTF-8 without byte-order mark; a lone surrogate raises FormatError.
    static QByteArray EncodeText(const QString& text);
    // UTF-8 unless a byte-order mark names another Unicode form; the mark is dropped.
    static QString DecodeText(const QByteArray& bytes);
    // Lines end at CR, LF or CR LF; a final break adds no empty line.
    static QStringList SplitLines(const QString& text);

protected:
    // The path the file operations work on.
    virtual QString FilePath() const;

private:
    QString m_path;
};

} // namespace vellora
