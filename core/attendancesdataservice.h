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
};

} // namespace vellora
