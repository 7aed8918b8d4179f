// Student pictures: read on demand with a short list of the last ones read, changed and deleted
// through change events.

#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/ipicturepickerservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/v1.h"

#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QBuffer>
#include <QPointer>

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

QCoro::Task<std::optional<QString>> DataService::GetPictureAsync(std::optional<Student> student)
{
    if (!student) {
        co_return std::nullopt;
    }
    const auto recent = m_tables.recentPictures.Get();
    for (const Student& row : *recent) {
        if (row.id == student->id) {
            if (row.picture && !row.picture->isEmpty()) {
                co_return row.picture;
            }
            break;
        }
    }
    if (!m_asyncConnection) {
        throw InvalidOperationError(u"The database is not open."_s);
    }
    const std::int32_t id = student->id;
    // The store may go while the row is read (a window closed, a test's next store): the read's
    // answer then resumes this frame after the lists and the cipher are gone.
    const QPointer<DataService> self(this);
    QCoro::Task<QList<Student>> reading = m_asyncConnection->RunInReadTransaction([id](DbConnection& c) {
        return TableMapping::Query<Student>(c, u"SELECT id, picture FROM Student WHERE id = ?"_s, {id});
    });
    QList<Student> rows = co_await std::move(reading);
    if (!self) {
        co_return std::nullopt;
    }
    if (m_cipher) {
        m_cipher->DecryptList(GetEncryptionState(), rows);
    }
    QList<Student> updated = *m_tables.recentPictures.Get();
    // At most 21 rows: the oldest goes before one more is added.
    if (updated.size() > 20) {
        updated.removeFirst();
    }
    if (!rows.isEmpty()) {
        updated.append(rows.first());
    }
    m_tables.recentPictures.Set(std::move(updated));
    co_return rows.isEmpty() ? std::nullopt : rows.first().picture;
}

void DataService::ChangePicture(int studentId, const QString& picture)
{
    Student student = ReadByKey<Student>(studentId);
    student.picture = picture;
    UpdateObject(student);
}

void DataService::DeletePicture(int studentId)
{
    ChangePicture(studentId, QString(u""_s));
}

namespace {

// A student whose picture is to be replaced, as read on the worker: the whole row, decrypted, and
// the picture's bytes.
struct PictureToOptimize
{
    Student student;
    QByteArray bytes;
};

} // namespace

QCoro::Task<void> DataService::OptimizePictures()
{
    QString failure;
    std::exception_ptr error;
    bool dialogClosed = false;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    try {
        if (!m_environment.pictures) {
            throw InvalidOperationError(u"The store has no picture service to make thumbnails with."_s);
        }
        QList<std::int32_t> ids;
        Sync().Query(u"SELECT id FROM Student"_s, {},
                     [&](SQLite::Statement& statement) { ids.append(statement.getColumn(0).getInt()); });
        // The reads, the decryption and encryption and the writes run on a worker; the thumbnail
        // service runs its own work off this thread. The caller's event loop goes on meanwhile, and
        // the write gate held by the event application keeps every other write out of the open
        // transaction. Futures are made in statements of their own (GCC 12 and lambda captures).
        for (std::int32_t id : ids) {
            auto reading = RunOnWorker([this, id]() -> std::optional<PictureToOptimize> {
                Student student = ReadByKey<Student>(id);
                if (student.demoData || !student.picture || student.picture->isEmpty()) {
                    return std::nullopt;
                }
                const auto decoded = QByteArray::fromBase64Encoding(student.picture->toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded) {
                    throw FormatError(u"The picture of student %1 is no Base64 text."_s.arg(id));
                }
                return PictureToOptimize{std::move(student), decoded.decoded};
            });
            std::optional<PictureToOptimize> read = co_await std::move(reading);
            if (!read) {
                continue;
            }
            before += std::uint64_t(read->bytes.size());
            QBuffer picture;
            picture.setData(read->bytes);
            picture.open(QIODevice::ReadOnly);
            QCoro::Task<std::unique_ptr<QIODevice>> thumbnailing =
                m_environment.pictures->CreateThumbnaiImage(picture, 140);
            std::unique_ptr<QIODevice> thumbnail = co_await std::move(thumbnailing);
            if (!thumbnail) {
                throw FormatError(u"The picture of student %1 could not be read."_s.arg(id));
            }
            const QByteArray bytes = thumbnail->readAll();
            after += std::uint64_t(bytes.size());
            Student student = std::move(read->student);
            auto writing = RunOnWorker([this, student, bytes]() mutable {
                student.picture = QString::fromLatin1(bytes.toBase64());
                UpdateObject(student);
            });
            co_await std::move(writing);
        }
        // Only a committed batch has optimised the pictures; a rollback keeps them all.
        AfterCommit([this] { m_settings.SetPicturesOptimized(true); });
        CloseDialog(2);
        dialogClosed = true;
        const QString result = before > after
                                   ? Resources::Format(Resources::OptimizePicturesResult(),
                                                       StringExtensions::ToFileSize(before - after))
                                   : Resources::OptimizePicturesNotNecessaryResult();
        QCoro::Task<void> showing = ShowMessage(Resources::OptimizePictures(), result);
        co_await std::move(showing);
        // Read inside the open transaction: a rollback after this reads the lists again.
        auto reloading = RunOnWorker([this] { InvalidateAll(); });
        co_await std::move(reloading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        error = std::current_exception();
    }
    if (error) {
        // The progress dialog would otherwise stay open over the error and after it.
        if (!dialogClosed) {
            CloseDialog(2);
        }
        QCoro::Task<void> showing = ShowMessage(Resources::OptimizePicturesError(),
                                                Resources::OptimizePicturesErrorMessage() + u'\n' + failure);
        co_await std::move(showing);
        // The event application rolls the batch back: no picture changes.
        std::rethrow_exception(error);
    }
}

void RegisterPictureEvents(EventDispatch& dispatch)
{
    dispatch.OnAwaited<V1::PicturesOptimized>(
        [](DataService& data, const V1::PicturesOptimized&) { return data.OptimizePictures(); });
    dispatch.On<V1::StudentPictureChanged>([](DataService& data, const V1::StudentPictureChanged& e) {
        data.ChangePicture(e.StudentId, e.Picture.value_or(QString()));
    });
    dispatch.On<V1::StudentPictureDeleted>(
        [](DataService& data, const V1::StudentPictureDeleted& e) { data.DeletePicture(e.StudentId); });
}

} // namespace vellora
