// Student pictures: read on demand with a short list of the last ones read, changed and deleted
// through change events.

#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/ipicturepickerservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/v1.h"

#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QBuffer>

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
    QCoro::Task<QList<Student>> reading = m_asyncConnection->RunInTransaction([id](DbConnection& c) {
        return TableMapping::Query<Student>(c, u"SELECT id, picture FROM Student WHERE id = ?"_s, {id});
    });
    QList<Student> rows = co_await std::move(reading);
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

QCoro::Task<void> DataService::OptimizePictures()
{
    QString failure;
    std::exception_ptr error;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    try {
        if (!m_environment.pictures) {
            throw InvalidOperationError(u"The store has no picture service to make thumbnails with."_s);
        }
        QList<std::int32_t> ids;
        Sync().Query(u"SELECT id FROM Student"_s, {},
                     [&](SQLite::Statement& statement) { ids.append(statement.getColumn(0).getInt()); });
        for (std::int32_t id : ids) {
            Student student = ReadByKey<Student>(id);
            if (student.demoData || !student.picture || student.picture->isEmpty()) {
                continue;
            }
            const auto decoded = QByteArray::fromBase64Encoding(student.picture->toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                throw FormatError(u"The picture of student %1 is no Base64 text."_s.arg(id));
            }
            before += std::uint64_t(decoded.decoded.size());
            QBuffer picture;
            picture.setData(decoded.decoded);
            picture.open(QIODevice::ReadOnly);
            QCoro::Task<std::unique_ptr<QIODevice>> thumbnailing =
                m_environment.pictures->CreateThumbnaiImage(picture, 140);
            std::unique_ptr<QIODevice> thumbnail = co_await std::move(thumbnailing);
            if (!thumbnail) {
                throw FormatError(u"The picture of student %1 could not be read."_s.arg(id));
            }
            const QByteArray bytes = thumbnail->readAll();
            after += std::uint64_t(bytes.size());
            student.picture = QString::fromLatin1(bytes.toBase64());
            UpdateObject(student);
        }
        m_settings.SetPicturesOptimized(true);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        error = std::current_exception();
    }
    if (error) {
        QCoro::Task<void> showing = ShowMessage(Resources::OptimizePicturesError(),
                                                Resources::OptimizePicturesErrorMessage() + u'\n' + failure);
        co_await std::move(showing);
        // The event application rolls the batch back: no picture changes.
        std::rethrow_exception(error);
    }
    const QString result = before > after ? Resources::Format(Resources::OptimizePicturesResult(),
                                                              StringExtensions::ToFileSize(before - after))
                                          : Resources::OptimizePicturesNotNecessaryResult();
    QCoro::Task<void> showing = ShowMessage(Resources::OptimizePictures(), result);
    co_await std::move(showing);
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
