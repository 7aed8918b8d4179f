#pragma once

#include "dataservice.h"
#include "tableswatch.h"

#include "contracts/iattendancesdataservice.h"

#include <QHash>

namespace vellora {

class AttendancesDataService final : public IAttendancesDataService
{
public:
    explicit AttendancesDataService(DataService& data);

    std::shared_ptr<const StudentAttendanceSumAggregate>
    GetStudentAttendanceSumAggregate(const Course& course, const StudentCourseAggregate& student) override;
    std::shared_ptr<const StudentLessonsAggregate>
    GetNoteworthyStudentLessonsAggregate(const Course& course, const Student& student) override;
    const QList<RemarkStatusIcon>& GetIcons() override;
    // Every icon a stored remark status may name, in the order the views list them: the editor's
    // choices and the ones only older data carries ("info").
    static const QList<RemarkStatusIcon>& CatalogueIcons();
    std::optional<QString> GetRemarkStatusIcon(const RemarkStatus& status) override;
    QString GetRemarkStatusIconText(const std::optional<QString>& key) const override;
    void Invalidate() override;
    QString GetStudentAttendanceSumAggregatesCacheKey(const Course& course,
                                                      const Student& student) const override;
    QString GetStudentLessonsAggregateCacheKey(const Course& course, const Student& student) const override;

    QHash<QString, std::shared_ptr<const StudentAttendanceSumAggregate>> AttendanceSums;
    QHash<QString, std::shared_ptr<const StudentLessonsAggregate>> StudentLessons;
    std::optional<QList<RemarkStatusIcon>> Icons;

private:
    // Drops the answers built from data that has changed since.
    void DropStaleAnswers();

    DataService& m_data;
    TablesWatch m_watch;
    // The attendances of each student's membership the sums read, by the sums' key, until the data
    // changes: the noteworthy lessons of the same term pick theirs from them, where they looked for
    // them again among all attendances of the year.
    QHash<QString, QList<Attendance>> m_attendancesOf;
};

} // namespace vellora
