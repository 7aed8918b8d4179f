// Student pictures: read on demand with a short list of the last ones read, changed and deleted
// through change events.

#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/v1.h"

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

void RegisterPictureEvents(EventDispatch& dispatch)
{
    dispatch.On<V1::StudentPictureChanged>([](DataService& data, const V1::StudentPictureChanged& e) {
        data.ChangePicture(e.StudentId, e.Picture.value_or(QString()));
    });
    dispatch.On<V1::StudentPictureDeleted>(
        [](DataService& data, const V1::StudentPictureDeleted& e) { data.DeletePicture(e.StudentId); });
}

} // namespace vellora
