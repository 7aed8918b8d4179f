#pragma once

#include "contracts/scheduleaggregates.h"
#include "contracts/storereads.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>

namespace vellora {

class ICachingService;
class ILogger;
class IToastService;
class IVelloraSettingsService;
class Course;
class Student;

// The notices shown once per start about students: birthdays around this week, and students
// absent without excuse, late, without homework or without material three times or more in a
// course. Each notice has a key that the text cache "notifications" remembers once it was due, so
// a notice is shown once; a growing count makes a new key and a new notice.
//
// A notice that cannot be worked out (a failed read or cache access) is logged and skipped; the
// others are still shown, so one broken record never hides the rest or holds up the start.
class StartupNotices
{
public:
    using DisplayName = std::function<QString(const Student&)>;
    // Whether the services handed in are still there; the checks run unawaited after the start, and
    // a program that closes meanwhile frees the services under a check waiting for the cache.
    using Alive = std::function<bool()>;
    using Reads = StoreReads<StudentReads, CourseReads, AttendanceReads>;

    StartupNotices(Reads data, IVelloraSettingsService& settings, ICachingService& cache,
                   IToastService& toasts, DisplayName displayName, ILogger* logger = nullptr,
                   Alive alive = {});

    // The birthday check, then the student check.
    QCoro::Task<void> CheckForStartupNotifications();
    QCoro::Task<void> CheckforBirthdays();
    QCoro::Task<void> CheckforStudentProblems();
    // Whether the notice of the key was shown before; if not, it is recorded as shown now.
    QCoro::Task<bool> IsInCache(QString key);

    // "12_2_2026": student id, kind, year.
    static QString BirthdayKey(int studentId, BirthdayType kind, int year);
    // "3_12_missing_5": course id, student id, the check's part, the count.
    static QString ProblemKey(int courseId, int studentId, QStringView part, int count);
    // The text of a birthday notice by its kind; the empty text for kind None.
    static QString BirthdayText(const StudentBirthdayAggregate& entry, const QString& displayName);

private:
    QCoro::Task<void> CheckBirthday(StudentBirthdayAggregate entry);
    QCoro::Task<void> CheckStudent(const Course& course, const Student& student);
    void LogFailure(const std::exception& error, QStringView what, const QString& key);
    bool Gone() const { return m_alive && !m_alive(); }

    Reads m_data;
    IVelloraSettingsService& m_settings;
    ICachingService& m_cache;
    IToastService& m_toasts;
    DisplayName m_displayName;
    ILogger* m_logger;
    Alive m_alive;
};

} // namespace vellora
