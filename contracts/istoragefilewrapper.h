#pragma once

#include "common/datetime.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

class IStorageFolderWrapper;

// The one view of a file that the program reads or writes outside its database.
// Text is written as UTF-8 without byte-order mark; lines end in CR LF.
// Failures end the returned task with a vellora::Error (FileNotFoundError, IoError, ...).
class IStorageFileWrapper
{
public:
    virtual ~IStorageFileWrapper() = default;

    // The file name with its extension.
    virtual QString Name() const = 0;
    // The file-system path.
    virtual QString Path() const = 0;

    // A stream over the existing file; the caller owns and closes it.
    virtual QCoro::Task<std::unique_ptr<QIODevice>> OpenStreamForReadAsync() = 0;
    // A stream that replaces the file's content. The old content stays until the stream is closed
    // (or committed), so a failed write never leaves a half-written file behind.
    virtual QCoro::Task<std::unique_ptr<QIODevice>> OpenStreamForWriteAsync() = 0;

    // The whole text, UTF-8 unless a byte-order mark says otherwise; the mark is dropped.
    virtual QCoro::Task<QString> ReadTextAsync() = 0;
    // The lines without their terminators (CR, LF or CR LF); no empty line after a final break.
    virtual QCoro::Task<QStringList> ReadLinesAsync() = 0;
    virtual QCoro::Task<QByteArray> ReadAllBytesAsync() = 0;
    // The whole text decoded with the named encoding ("utf-8"); a byte-order mark is kept as U+FEFF.
    virtual QCoro::Task<QString> GetString(QString encodingName) = 0;

    virtual QCoro::Task<void> WriteTextAsync(QString text) = 0;
    // Writes every line followed by CR LF; an empty list leaves the file untouched.
    virtual QCoro::Task<void> WriteTextAsync(QStringList lines) = 0;
    virtual QCoro::Task<void> WriteTextAsync(QByteArray bytes) = 0;

    virtual QCoro::Task<quint64> GetSizeAsync() = 0;
    // The last modification as local wall-clock time.
    virtual QCoro::Task<DateTime> GetLastWriteTime() = 0;

    // Deletes the file; a missing file is no error.
    virtual QCoro::Task<void> DeleteAsync() = 0;
    // Replaces the target's content by this file's content.
    virtual QCoro::Task<void> CopyAndReplaceAsync(IStorageFileWrapper& target) = 0;
    // Copies the file into the folder under the new name; without replace an existing name fails
    // with IoError "File already exists" and nothing is written.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> CopyAsync(IStorageFolderWrapper& folder,
                                                                        QString newName, bool replace) = 0;
    // Extracts this ZIP archive below the folder. Refuses entries that would land outside it and
    // never overwrites an existing file.
    virtual QCoro::Task<void> UnzipToFolder(IStorageFolderWrapper& destination) = 0;
    // Gives the file a new name in its folder; fails when the name is taken. The wrapper keeps the
    // old path.
    virtual QCoro::Task<void> Rename(QString newName) = 0;
};

} // namespace vellora
