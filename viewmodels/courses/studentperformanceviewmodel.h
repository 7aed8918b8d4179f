#pragma once

#include "models/attendance.h"
#include "models/course.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vellora {

class DataService;

// One student's card on the students tab of a course: the student (name, initials, photo) and how
// often the student was absent, late, without homework or without material in the course's
// lessons. The counts are read by Reload and follow the store only when it runs again.
class StudentPerformanceViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentViewModel* student READ Student CONSTANT)
    Q_PROPERTY(int missingNoExcuseCount READ MissingNoExcuseCount NOTIFY countsChanged)
    Q_PROPERTY(int missingWithExcuseCount READ MissingWithExcuseCount NOTIFY countsChanged)
    Q_PROPERTY(int lateCount READ LateCount NOTIFY countsChanged)
    Q_PROPERTY(int lateExcusedCount READ LateExcusedCount NOTIFY countsChanged)
    Q_PROPERTY(int noHomeworkCount READ NoHomeworkCount NOTIFY countsChanged)
    Q_PROPERTY(int noMaterialCount READ NoMaterialCount NOTIFY countsChanged)
    Q_PROPERTY(QString displayLateText READ DisplayLateText NOTIFY countsChanged)
    Q_PROPERTY(QString displayLateExcusedText READ DisplayLateExcusedText NOTIFY countsChanged)
    Q_PROPERTY(bool hasAttendanceNotes READ HasAttendanceNotes NOTIFY countsChanged)

public:
    // Takes the student view model over.
    StudentPerformanceViewModel(DataService& data, const Course& course, StudentViewModel* student,
                                QObject* parent = nullptr);

    StudentViewModel* Student() const { return m_student; }
    int StudentId() const;

    // Counts the student's noteworthy attendances in the course again.
    void Reload();

    int MissingNoExcuseCount() const { return m_missingNoExcuse; }
    int MissingWithExcuseCount() const { return m_missingWithExcuse; }
    int LateCount() const { return m_late; }
    int LateExcusedCount() const { return m_lateExcused; }
    int NoHomeworkCount() const { return m_noHomework; }
    int NoMaterialCount() const { return m_noMaterial; }
    // "(12 min.)": the minutes of the late and of the excused-late attendances.
    QString DisplayLateText() const;
    QString DisplayLateExcusedText() const;
    bool HasAttendanceNotes() const;

Q_SIGNALS:
    void countsChanged();

private:
    DataService& m_data;
    Course m_course;
    StudentViewModel* m_student = nullptr;
    int m_missingNoExcuse = 0;
    int m_missingWithExcuse = 0;
    int m_late = 0;
    int m_lateExcused = 0;
    int m_noHomework = 0;
    int m_noMaterial = 0;
    int m_minutesLate = 0;
    int m_minutesLateExcused = 0;
};

} // namespace vellora
