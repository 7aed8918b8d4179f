/*
 * Builds and caches two answers per course and student, the attendance sums and the noteworthy
 * lessons, and looks up the icons of remark statuses. Both answers start with DropStaleAnswers, so
 * a cached one is used only while the watched tables are unchanged. The sums leave the attendances
 * they read in m_attendancesOf; the lessons pick theirs from there, or ask the data service when
 * the sums have not run. The icons come from a constant table and do not depend on the data.
 */
#include "attendancesdataservice.h"

#include "storelookups.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The key is the name a remark status stores in its icon field. The order of the table is the
// order in which CatalogueIcons and GetIcons list their entries.
struct IconGlyph
{
    const char16_t* key;
    char16_t glyph;
    bool offered; // among the choices of the remark-status editor
};

// The glyphs are code points of the application's icon font.
constexpr IconGlyph IconTable[] = {
    {u"star", 0xE1CE, true},        {u"check", 0xE081, true},     {u"plus", 0xE109, true},
    {u"minus", 0xE108, true},       {u"plusminus", 0xE94E, true}, {u"question", 0xE11B, true},
    {u"exclamation", 0xE171, true}, {u"smiley", 0xE170, true},    {u"marker", 0xE193, true},
    {u"like", 0xE19F, true},        {u"unlike", 0xE19E, true},    {u"likeunlike", 0xE19D, true},
    {u"persongo", 0xE805, true},    {u"info", 0xE783, false},     {u"warning", 0xE7BA, true},
    {u"talking", 0xEFA9, true},     {u"cellphone", 0xE8EA, true}, {u"sport", 0xE916, true},
    {u"music", 0xE189, true},       {u"art", 0xE2B1, true},
};

} // namespace

AttendancesDataService::AttendancesDataService(DataService& data)
    : m_data(data)
{}

void AttendancesDataService::DropStaleAnswers()
{
    // The three caches must go together: an old entry left in m_attendancesOf would carry outdated
    // attendances into newly built lessons. The icons stay, since no table feeds them.
    if (m_watch.Changed(m_data.Tables())) {
        AttendanceSums.clear();
        StudentLessons.clear();
        m_attendancesOf.clear();
    }
}

QString AttendancesDataService::GetStudentAttendanceSumAggregatesCacheKey(const Course& course,
                                                                          const Student& student) const
{
    // The underscore keeps pairs of ids apart: course 1 with student 25 gives "1_25", course 12
    // with student 5 gives "12_5".
    return u"%1_%2"_s.arg(course.id).arg(student.id);
}

QString AttendancesDataService::GetStudentLessonsAggregateCacheKey(const Course& course,
                                                                   const Student& student) const
{
    // The same text as the key of the sums, without a clash, since the two answers live in
    // separate hashes.
    return u"%1_%2"_s.arg(course.id).arg(student.id);
}

std::shared_ptr<const StudentAttendanceSumAggregate>
AttendancesDataService::GetStudentAttendanceSumAggregate(const Course& course,
                                                         const StudentCourseAggregate& studentCourse)
{
    if (!studentCourse.Student) {
        throw ArgumentError(u"The attendance sums need a student."_s);
    }
    const Student& student = *studentCourse.Student;
    DropStaleAnswers();
    const QString key = GetStudentAttendanceSumAggregatesCacheKey(course, student);
    if (const auto cached = AttendanceSums.constFind(key); cached != AttendanceSums.constEnd()) {
        return *cached;
    }
    const auto membership = m_data.GetCourseMembership(course.id, student.id);
    const QList<Attendance> attendances = m_data.GetAttendances(membership, false);
    // Cheap to keep, since a QList shares its data until one of the copies is changed.
    m_attendancesOf.insert(key, attendances);
    auto sums = std::make_shared<StudentAttendanceSumAggregate>();
    sums->Course = course;
    sums->Student = student;
    sums->MissingCount = m_data.GetMissingCount(attendances);
    sums->LateCount = m_data.GetLateCount(attendances);
    sums->LateExcusedCount = m_data.GetLateExcusedCount(attendances);
    sums->NoHomeworkCount = m_data.GetNoHomeworkCount(attendances);
    sums->MissingWithExcuseCount = m_data.GetMissingWithExcuseCount(attendances);
    sums->MissingNoExcuseCount = m_data.GetMissingNoExcuseCount(attendances);
    sums->NoMaterialCount = m_data.GetNoMaterialCount(attendances);
    const QHash<std::int32_t, int> remarkSums = m_data.GetAttendanceRemarksSums(attendances);
    // Every remark status gets an entry, in the order of the table. One the student never received
    // has no value in remarkSums and so counts 0.
    for (const RemarkStatus& status : *m_data.Tables().remarkStatuses.Get()) {
        StudentRemarkStatusAggregate count;
        count.RemarkStatus = status;
        count.Count = remarkSums.value(status.id);
        count.HasIcon = status.HasIcon();
        count.Icon = GetRemarkStatusIcon(status);
        sums->RemarkStatuses.push_back(count);
    }
    // The cache and the callers share one const object. A caller may keep it after the caches are
    // cleared, but it then shows the old state.
    AttendanceSums.insert(key, sums);
    return sums;
}

std::shared_ptr<const StudentLessonsAggregate>
AttendancesDataService::GetNoteworthyStudentLessonsAggregate(const Course& course, const Student& student)
{
    DropStaleAnswers();
    const QString key = GetStudentLessonsAggregateCacheKey(course, student);
    if (const auto cached = StudentLessons.constFind(key); cached != StudentLessons.constEnd()) {
        return *cached;
    }
    auto lessons = std::make_shared<StudentLessonsAggregate>();
    lessons->Course = course;
    lessons->Student = student;
    const auto appointments = m_data.Tables().appointments.Get();
    // Looked up with the key of the sums, under which the entry was stored. The iterator points
    // into m_attendancesOf, so that hash must not change until the attendances are taken from it.
    const auto read = m_attendancesOf.constFind(GetStudentAttendanceSumAggregatesCacheKey(course, student));
    const QList<Attendance> attendances = read != m_attendancesOf.cend()
                                              ? m_data.GetNoteworthyAttendances(*read)
                                              : m_data.GetAttendancesWithRelevantInfo(course, student);
    const QHash<std::int32_t, QList<RemarkStatus>> remarkStatuses = m_data.GetRemarkStatuses(attendances);
    for (const Attendance& attendance : attendances) {
        const auto appointment = StoreLookups::FindById(*appointments, attendance.appointmentFK);
        if (!appointment) {
            continue; // its lesson is gone with the next commit's cascade
        }
        const QList<RemarkStatus> statuses = remarkStatuses.value(attendance.id);
        StudentLessonAggregate lesson;
        lesson.Student = student;
        lesson.Appointment = *appointment;
        lesson.Attendance = attendance;
        lesson.RemarkStatuses.assign(statuses.begin(), statuses.end());
        // Needs the RemarkStatuses assigned just above; made any earlier, the text would lack
        // them.
        lesson.RemarkText = StudentLessonAggregate::MakeRemarkText(attendance.remark, lesson.RemarkStatuses);
        lessons->Lessons.push_back(std::move(lesson));
    }
    // Stable, so lessons that start at the same time keep the order of their attendances.
    std::stable_sort(lessons->Lessons.begin(), lessons->Lessons.end(),
                     [](const StudentLessonAggregate& a, const StudentLessonAggregate& b) {
                         return a.Appointment.FirstDayWithTime() < b.Appointment.FirstDayWithTime();
                     });
    // An empty result is cached too, so a student without noteworthy lessons is not searched for
    // again until the data changes.
    StudentLessons.insert(key, lessons);
    return lessons;
}

// Built once, on the first call, and kept for the life of the program; Invalidate does not touch
// it.
const QList<RemarkStatusIcon>& AttendancesDataService::CatalogueIcons()
{
    static const QList<RemarkStatusIcon> icons = [] {
        QList<RemarkStatusIcon> all;
        for (const IconGlyph& entry : IconTable) {
            all.append({QString::fromUtf16(entry.key), QString(QChar(entry.glyph))});
        }
        return all;
    }();
    return icons;
}

// The reference points into Icons and ends with the next Invalidate, so callers should not store
// it.
const QList<RemarkStatusIcon>& AttendancesDataService::GetIcons()
{
    if (!Icons) {
        QList<RemarkStatusIcon> icons;
        for (const IconGlyph& entry : IconTable) {
            if (entry.offered) {
                const QString key = QString::fromUtf16(entry.key);
                icons.append({key, GetRemarkStatusIconText(key)});
            }
        }
        Icons = std::move(icons);
    }
    return *Icons;
}

// Searches the choices of GetIcons and gives no value when the status names no icon or one that is
// not among them.
std::optional<QString> AttendancesDataService::GetRemarkStatusIcon(const RemarkStatus& status)
{
    for (const RemarkStatusIcon& icon : GetIcons()) {
        if (status.icon && icon.Name == *status.icon) {
            return icon.Icon;
        }
    }
    return std::nullopt;
}

// Searches the whole table, so a key that is not offered, such as "info", still gets its glyph. A
// missing or unknown key gives a null string.
QString AttendancesDataService::GetRemarkStatusIconText(const std::optional<QString>& key) const
{
    if (!key) {
        return QString();
    }
    for (const IconGlyph& entry : IconTable) {
        if (*key == QStringView(entry.key)) {
            return QString(QChar(entry.glyph));
        }
    }
    return QString();
}

// Clears without asking the watch, for callers that want new answers regardless. Aggregates
// already handed out stay valid through their shared pointers.
void AttendancesDataService::Invalidate()
{
    AttendanceSums.clear();
    StudentLessons.clear();
    m_attendancesOf.clear();
    Icons.reset();
}

} // namespace vellora
