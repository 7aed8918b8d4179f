/*
 * Shows toasts at start for birthdays near today and for students whose absences, lateness,
 * missing homework or missing material add up. Birthdays run first, then the student checks, one
 * after another. Each notice has a key in the cache, and a key found there suppresses the toast.
 * The work is made of coroutines that wait for the cache, so Gone is asked after such waits before
 * the services are used again. Read failures are logged and cost only the part they belong to.
 */
#include "viewmodels/shell/startupnotices.h"

#include "common/datetimeextensions.h"
#include "contracts/icachingservice.h"
#include "contracts/ilogger.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <exception>

namespace vellora {

namespace {

const QString NoticeStore = QStringLiteral("notifications");
// Fewer occurrences than this are not worth a notice.
constexpr int ProblemThreshold = 3;

// One of the four checks of a student in a course.
struct ProblemCheck
{
    // A pointer to the settings getter, not its value, so the setting is read at the moment of the
    // check.
    bool (IVelloraSettingsService::*enabled)() const;
    QStringView keyPart;
    QString (*title)();
    QString (*text)();
    int (*count)(const IAttendanceStore&, const QList<Attendance>&);
};

// The order of the rows is the order of the toasts for a student. Each keyPart must differ from
// the others: with a shared one, two checks that reach the same count would make the same key and
// the second notice would be lost.
const ProblemCheck ProblemChecks[] = {
    {&IVelloraSettingsService::CheckForUnexcusedAbsence, u"_missing_", &Resources::RemarksMissingNoExcuse,
     &Resources::NotificationUnexcusedAbsence,
     [](const IAttendanceStore& data, const QList<Attendance>& attendances) {
         return data.GetMissingNoExcuseCount(attendances);
     }},
    // Excused lateness is not counted.
    {&IVelloraSettingsService::CheckForUnexcusedLateness, u"_late_", &Resources::RemarksLate,
     &Resources::NotificationUnexcusedLateness,
     [](const IAttendanceStore& data, const QList<Attendance>& attendances) {
         return data.GetLateCount(attendances);
     }},
    {&IVelloraSettingsService::CheckForNoHomework, u"_nohomework_", &Resources::RemarksNoHomework,
     &Resources::NotificationNoHomework,
     [](const IAttendanceStore& data, const QList<Attendance>& attendances) {
         return data.GetNoHomeworkCount(attendances);
     }},
    {&IVelloraSettingsService::CheckForNoMaterial, u"_nomaterial_", &Resources::RemarksNoMaterial,
     &Resources::NotificationNoMaterial,
     [](const IAttendanceStore& data, const QList<Attendance>& attendances) {
         return data.GetNoMaterialCount(attendances);
     }},
};

} // namespace

StartupNotices::StartupNotices(Reads data, IVelloraSettingsService& settings, ICachingService& cache,
                               IToastService& toasts, DisplayName displayName, ILogger* logger, Alive alive)
    : m_data(data)
    , m_settings(settings)
    , m_cache(cache)
    , m_toasts(toasts)
    , m_displayName(std::move(displayName))
    , m_logger(logger)
    , m_alive(std::move(alive))
{}

QString StartupNotices::BirthdayKey(int studentId, BirthdayType kind, int year)
{
    // The year is today's, and the kind is part of the key, so one birthday can be announced as
    // coming next week and again on the day itself, but each kind only once a year. Student 17
    // with a kind numbered 1 gives 17_1_ followed by the year.
    return QString::number(studentId) + u'_' + QString::number(static_cast<int>(kind)) + u'_' +
           QString::number(year);
}

QString StartupNotices::ProblemKey(int courseId, int studentId, QStringView part, int count)
{
    // The count is part of the key, so a further occurrence brings a new notice: course 4, student
    // 17 and three late arrivals give 4_17_late_3, and the next one gives 4_17_late_4.
    return QString::number(courseId) + u'_' + QString::number(studentId) + part.toString() +
           QString::number(count);
}

QString StartupNotices::BirthdayText(const StudentBirthdayAggregate& entry, const QString& displayName)
{
    const QString weekday = DateTimeExtensions::DayOfWeekToString(entry.Birthday, false);
    switch (entry.BirthdayType) {
    case BirthdayType::Today:
        return Resources::Format(Resources::NotificationBirthdayToday(), displayName);
    case BirthdayType::ThisWeek:
        return Resources::Format(Resources::NotificationBirthdayThisWeek(), displayName, weekday);
    case BirthdayType::LastWeek:
        return Resources::Format(Resources::NotificationBirthdayLastWeek(), displayName, weekday);
    case BirthdayType::NextWeek:
        return Resources::Format(Resources::NotificationBirthdayNextWeek(), displayName, weekday);
    case BirthdayType::None:
        break;
    }
    // Reached for None, which CheckforBirthdays filters out before a notice is built.
    return QString();
}

QCoro::Task<void> StartupNotices::CheckForStartupNotifications()
{
    co_await CheckforBirthdays();
    if (!Gone()) {
        co_await CheckforStudentProblems();
    }
}

// Also records the key, despite the name: the first call for a key stores it and returns false,
// which tells the caller to show the notice, and later calls return true. The key is taken by
// value so that it lives in the coroutine across both waits.
QCoro::Task<bool> StartupNotices::IsInCache(QString key)
{
    // Counted as shown once the services are gone: nothing is shown then.
    const QString shown = co_await m_cache.GetText(NoticeStore, key);
    if (!shown.isEmpty() || Gone()) {
        co_return true;
    }
    // The lookup above only tests for an empty text, so what is stored here must not be empty.
    co_await m_cache.InsertText(NoticeStore, key, QStringLiteral("shown"));
    // The insert was a second wait, during which the services may have gone; true then keeps the
    // caller from showing a toast.
    co_return Gone();
}

QCoro::Task<void> StartupNotices::CheckforBirthdays()
{
    if (!m_settings.ShowBirthdayNotifications()) {
        co_return;
    }
    QList<StudentBirthdayAggregate> entries;
    try {
        entries = m_data.students->GetStudentsWithBirthdays1Week();
    } catch (const std::exception& error) {
        LogFailure(error, u"birthdays", QString());
        // Ends the birthday part only; the student checks still follow.
        co_return;
    }
    for (const StudentBirthdayAggregate& entry : std::as_const(entries)) {
        // A birthday outside the three weeks around today has no notice text; it is not announced.
        if (entry.BirthdayType == BirthdayType::None) {
            continue;
        }
        if (Gone()) {
            co_return;
        }
        co_await CheckBirthday(entry);
    }
}

// Takes the entry by value, so it stays valid while the cache is awaited. A failure is caught
// here, and the loop goes on with the next birthday.
QCoro::Task<void> StartupNotices::CheckBirthday(StudentBirthdayAggregate entry)
{
    const QString key = BirthdayKey(entry.Student.id, entry.BirthdayType, DateTime::Today().Year());
    try {
        if (co_await IsInCache(key)) {
            co_return;
        }
        const QString name = m_displayName(entry.Student);
        m_toasts.Show(Resources::Birthday() + QStringLiteral(": ") + name, BirthdayText(entry, name),
                      ToastDuration::Long);
    } catch (const std::exception& error) {
        LogFailure(error, u"birthday", key);
    }
}

QCoro::Task<void> StartupNotices::CheckforStudentProblems()
{
    // With all four checks switched off, no courses, students or attendances are read at all.
    const bool anyCheck =
        std::any_of(std::begin(ProblemChecks), std::end(ProblemChecks),
                    [this](const ProblemCheck& check) { return (m_settings.*check.enabled)(); });
    if (!anyCheck) {
        co_return;
    }
    QList<Course> courses;
    try {
        courses = m_data.courses->GetCourses(false, false);
    } catch (const std::exception& error) {
        LogFailure(error, u"courses", QString());
        co_return;
    }
    for (const Course& course : std::as_const(courses)) {
        QList<Student> students;
        try {
            students = m_data.students->GetStudents(course.id);
        } catch (const std::exception& error) {
            LogFailure(error, u"students of a course", QString::number(course.id));
            // A course whose students cannot be read is left out, and the others are still
            // checked.
            continue;
        }
        for (const Student& student : std::as_const(students)) {
            if (Gone()) {
                co_return;
            }
            co_await CheckStudent(course, student);
        }
    }
}

QCoro::Task<void> StartupNotices::CheckStudent(const Course& course, const Student& student)
{
    // Copies: the caller's lists may change while this waits for the cache.
    const Course courseCopy = course;
    const Student studentCopy = student;
    QList<Attendance> attendances;
    try {
        // Read once per student and shared by the four checks, which each count in the same list.
        attendances = m_data.attendances->GetAttendances(
            m_data.courses->GetCourseMembership(courseCopy.id, studentCopy.id), false);
    } catch (const std::exception& error) {
        LogFailure(error, u"attendances", ProblemKey(courseCopy.id, studentCopy.id, u"", 0));
        co_return;
    }
    for (const ProblemCheck& check : ProblemChecks) {
        if (Gone()) {
            co_return;
        }
        // Asked again for each check, because the first test only showed that at least one was on,
        // and a setting may change during a wait.
        if (!(m_settings.*check.enabled)()) {
            continue;
        }
        // Declared outside the try block so that the catch can log it; it is still empty if the
        // counting itself failed.
        QString key;
        try {
            const int count = check.count(*m_data.attendances, attendances);
            // Two occurrences are passed over, three bring a notice. The test comes before the
            // cache is asked, so small counts leave no key behind.
            if (count < ProblemThreshold) {
                continue;
            }
            key = ProblemKey(courseCopy.id, studentCopy.id, check.keyPart, count);
            if (co_await IsInCache(key)) {
                continue;
            }
            const QString name = m_displayName(studentCopy);
            m_toasts.Show(check.title() + QStringLiteral(": ") + name,
                          Resources::Format(check.text(), name, count, courseCopy.title.value_or(QString())),
                          ToastDuration::Long);
        } catch (const std::exception& error) {
            LogFailure(error, check.keyPart, key);
        }
    }
}

void StartupNotices::LogFailure(const std::exception& error, QStringView what, const QString& key)
{
    // The logger is optional; without one, a failure skips its notice silently.
    if (m_logger != nullptr) {
        m_logger->Error(error, u"Start-up notice skipped: {What} {Key}", what.toString(), key);
    }
}

} // namespace vellora
