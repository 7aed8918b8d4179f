#include "viewmodels/courses/studentperformanceviewmodel.h"

#include "viewmodels/students/studentviewmodel.h"

#include "core/dataservice.h"
#include "localization/resources.h"

namespace vellora {

StudentPerformanceViewModel::StudentPerformanceViewModel(DataService& data, const Course& course,
                                                         StudentViewModel* student, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_course(course)
    , m_student(student)
{
    m_student->setParent(this);
}

int StudentPerformanceViewModel::StudentId() const
{
    return m_student->Id();
}

void StudentPerformanceViewModel::Reload()
{
    const QList<Attendance> attendances =
        m_data.GetAttendancesWithRelevantInfo(m_course, m_student->GetStudent());
    m_missingNoExcuse = m_data.GetMissingNoExcuseCount(attendances);
    m_missingWithExcuse = m_data.GetMissingWithExcuseCount(attendances);
    m_late = m_data.GetLateCount(attendances);
    m_lateExcused = m_data.GetLateExcusedCount(attendances);
    m_noHomework = m_data.GetNoHomeworkCount(attendances);
    m_noMaterial = m_data.GetNoMaterialCount(attendances);
    m_minutesLate = 0;
    m_minutesLateExcused = 0;
    for (const Attendance& attendance : attendances) {
        const AttendanceStatusEnum status =
            AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
        if (status == AttendanceStatusEnum::Late) {
            m_minutesLate += attendance.minutesLate;
        } else if (status == AttendanceStatusEnum::ExcusedLate) {
            m_minutesLateExcused += attendance.minutesLate;
        }
    }
    Q_EMIT countsChanged();
}

QString StudentPerformanceViewModel::DisplayLateText() const
{
    return Resources::Format(Resources::MinutesLateText(), m_minutesLate);
}

QString StudentPerformanceViewModel::DisplayLateExcusedText() const
{
    return Resources::Format(Resources::MinutesLateText(), m_minutesLateExcused);
}

bool StudentPerformanceViewModel::HasAttendanceNotes() const
{
    return m_missingNoExcuse + m_missingWithExcuse + m_late + m_lateExcused + m_noHomework + m_noMaterial > 0;
}

} // namespace vellora
