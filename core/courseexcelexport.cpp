#include "core/courseexcelexport.h"

#include "models/coursecolor.h"

#include "common/idslots.h"
#include "common/stringextensions.h"
#include "contracts/iexcelservice.h"
#include "core/membershipgradingtreesource.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "models/gradingsystemextensions.h"
#include "models/remarkstatus.h"

#include <QHash>
#include <QSet>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

constexpr quint32 kRed = 0xFF0000;
// Format limit of a worksheet's name.
constexpr int kMaxSheetName = 31;
// The letters a column of the default width shows; a spreadsheet program cuts a longer text where
// the next cell holds a value.
constexpr int kDefaultColumnLetters = 8;
// The widest text a column may be given, in letters: the file format's limit.
constexpr int kMaxColumnLetters = 255;
// A row's height in points when the sheet gives it none, and the highest the file format allows.
constexpr int kDefaultRowHeight = 15;
constexpr int kMaxRowHeight = 409;
// A digit of the workbook's default font (Calibri, 11 points) along its line, in points, as drawn by
// a spreadsheet program that lacks the font and takes a wider face in its place (DejaVu Sans: 7;
// Calibri itself: 5.6).
constexpr double kPointsPerDigit = 7.0;
// The letters of the longest short date a spreadsheet program shows for a date cell
// ("12/21/2026", "21.12.2026", "2026-12-21").
constexpr int kDateLetters = 10;

AttendanceStatusEnum StatusOf(const Attendance& attendance)
{
    return AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
}

// The number a grade's text shows, as the locale reads it back. The texts FormatGrade makes (an
// optional minus sign, digits, one decimal point) are read without the locale's parser, which asks
// the system locale for its signs on every call; anything else goes through the parser. Nothing is
// read when the locale does not read it: the text is kept instead.
class GradeNumbers
{
public:
    explicit GradeNumbers(const QLocale& locale)
        : m_locale(locale)
        , m_point(locale.decimalPoint())
        , m_minus(locale.negativeSign())
    {}

    std::optional<double> Read(const QString& text) const
    {
        if (text.isEmpty()) {
            return 0.0;
        }
        char plain[64];
        std::size_t size = 0;
        QStringView rest(text);
        if (!m_minus.isEmpty() && rest.startsWith(m_minus)) {
            plain[size++] = '-';
            rest = rest.sliced(m_minus.size());
        }
        bool point = false;
        bool digits = false;
        while (!rest.isEmpty() && size < sizeof(plain)) {
            if (rest.front() >= u'0' && rest.front() <= u'9') {
                plain[size++] = static_cast<char>(rest.front().unicode());
                rest = rest.sliced(1);
                digits = true;
            } else if (!point && !m_point.isEmpty() && rest.startsWith(m_point)) {
                plain[size++] = '.';
                rest = rest.sliced(m_point.size());
                point = true;
            } else {
                break;
            }
        }
        double value = 0;
        if (digits && rest.isEmpty() && std::from_chars(plain, plain + size, value).ptr == plain + size &&
            value != 0) {
            return value;
        }
        bool ok = true;
        value = m_locale.toDouble(text.trimmed(), &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }

private:
    QLocale m_locale;
    QString m_point;
    QString m_minus;
};

QString Trimmed(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

// The first characters of a text up to a count of UTF-16 units, never half a character.
QString Leading(const QString& text, qsizetype count)
{
    if (count < text.size() && count > 0 && text.at(count - 1).isHighSurrogate()) {
        --count;
    }
    return text.left(count);
}

// A name as a sheet may carry it: every letter, digit, blank and sign of the name except those the
// file format forbids ([ ] : * ? / \), control characters as blanks, no apostrophe at either end,
// no blank at either end, and no more characters than the format allows.
QString SheetNameOf(QStringView text)
{
    static constexpr QStringView forbidden = u"[]:*?/\\";
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            name.append(c);
            name.append(text.at(++i));
        } else if (c.isSurrogate() || forbidden.contains(c)) {
            continue;
        } else if (c.category() == QChar::Other_Control) {
            name.append(u' ');
        } else {
            name.append(c);
        }
    }
    const auto trim = [](QString value) {
        value = value.trimmed();
        while (value.startsWith(u'\'') || value.endsWith(u'\'')) {
            value = value.startsWith(u'\'') ? value.mid(1).trimmed() : value.chopped(1).trimmed();
        }
        return value;
    };
    return trim(Leading(trim(name), kMaxSheetName));
}

// The letters of the text's longest line.
qsizetype LettersOf(const QString& text)
{
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        longest = std::max(longest, line.trimmed().size());
    }
    return longest;
}

// Widens the column (0-based) to a text of that many letters. A letter is wider than the column's
// unit, a digit, as often as it is narrower; two more units keep the widest texts whole. Short
// texts keep the default width.
void FitColumn(IExcelWorksheet& sheet, int columnIndex, qsizetype letters)
{
    if (letters > kDefaultColumnLetters) {
        sheet.SetColumnWidth(columnIndex,
                             static_cast<int>(std::min<qsizetype>(letters + 2, kMaxColumnLetters)));
    }
}

// Raises the row (0-based) so that texts of that many letters, turned upright, stand in it whole,
// with a letter's room for the cell's margins: a spreadsheet program does not grow a row of a set
// height for a turned text, it cuts the text at the row's top. The row is raised by the given
// points at least.
void FitRowToTurnedText(IExcelWorksheet& sheet, int rowIndex, int letters, int atLeast)
{
    const int needed = std::min(kMaxRowHeight, static_cast<int>(std::ceil((letters + 1) * kPointsPerDigit)));
    sheet.IncreaseRowHeight(rowIndex, std::max(atLeast, needed - kDefaultRowHeight));
}

} // namespace

CourseExportTexts CourseExportTexts::FromResources()
{
    CourseExportTexts t;
    t.CourseBook = Resources::ExcelExportIncludeCourseBook();
    t.Attendance = Resources::Attendance();
    t.LessonPlaning = Resources::LessonPlaning();
    t.ContactInfo = Resources::ContactInfo();
    t.GradesOverview = Resources::GradesOverview();
    t.GradesAndCategoriesFirstSheet = Resources::ExcelExportIncludeGradesAndCategoriesOverview();
    t.GradesAndCategoriesOverview = Resources::GradesAndCategoriesOverview();
    t.CourseBookDate = Resources::CourseBookDate();
    t.SinglePeriod = Resources::CourseBookSinglePeriod();
    t.DoublePeriod = Resources::CourseBookDoublePeriod();
    t.Topic = Resources::CourseBookTopic();
    t.Description = Resources::CourseBookDescription();
    t.MissingStudents = Resources::CourseBookMissingStundents();
    t.CourseBookRemarks = Resources::CourseBookRemarks();
    t.Signature = Resources::CourseBookSignature();
    t.Legend = Resources::ReportAttendanceLegend();
    t.AcronymMissing = Resources::ReportAttendanceAcronymMissing();
    t.AcronymExcused = Resources::ReportAttendanceAcronymExcused();
    t.AcronymLate = Resources::ReportAttendanceAcronymLate();
    t.AcronymLateExcused = Resources::ReportAttendanceAcronymLateExcused();
    t.AcronymNoHomework = Resources::ReportAttendanceAcronymNoHomework();
    t.AcronymNoMaterial = Resources::ReportAttendanceAcronymNoMaterial();
    t.FinalScore = Resources::FinalScore();
    t.Remarks = Resources::Remarks();
    t.GeneralRemarks = Resources::StudentGeneralRemarks();
    t.CourseRemarks = Resources::StudentCourseRemarks();
    t.Canceled = Resources::AppointmentCanceled();
    t.StudentFallback = Resources::Student();
    t.StepCourseBook = Resources::ExcelExportStepCourseBook();
    t.StepAttendance = Resources::ExcelExportStepAttendance();
    t.StepLessonPlan = Resources::ExcelExportStepLessonPlan();
    t.StepContactList = Resources::ExcelExportStepContactList();
    t.StepStudents = Resources::ExcelExportStepStudents();
    t.StepSeparateStudents = Resources::ExcelExportStepSeparateStudents();
    t.StepGradesOverview = Resources::ExcelExportIncludeGradesOverview();
    t.StepGradesAndCategories = Resources::ExcelExportIncludeGradesAndCategoriesOverview();
    t.StepSaveFile = Resources::ExcelExportStepSaveFile();
    return t;
}

// One stored attendance of a student at a lesson, with its status read once.
struct NotedAttendance
{
    const Attendance* Record = nullptr;
    AttendanceStatusEnum Status = AttendanceStatusEnum::Present;
};

// The course's lessons as the course page lists them: every lesson no blocking appointment
// cancels, by start; with each student's stored attendances by lesson. The store's lists hold the
// whole school year, so they are read once here rather than once per student, lesson or remark;
// the records are pointed at in the lists kept here, not copied.
struct CourseExcelExport::Lessons
{
    QList<Appointment> List;
    // Per student, in the order of the input: the stored attendance at each lesson id.
    std::vector<QHash<int, NotedAttendance>> AttendanceAt;
    // Per course membership id of the students: its attendances in the store's order, in
    // AllAttendances.
    QHash<int, QList<const Attendance*>> OfMembership;
    // Per attendance id of these: its reusable remarks in the store's order.
    QHash<int, QList<const AttendanceRemark*>> Remarks;
    SnapshotList<QList<RemarkStatus>> Statuses;
    // Per remark status id: its place in Statuses.
    QHash<std::int32_t, int> StatusPosition;
    // The lists OfMembership, AttendanceAt and Remarks were taken from.
    SnapshotList<ChunkedList<Attendance>> AllAttendances;
    SnapshotList<QList<AttendanceRemark>> AllRemarks;

    const QList<const AttendanceRemark*>& RemarksOf(const Attendance& attendance) const
    {
        static const QList<const AttendanceRemark*> none;
        const auto found = Remarks.constFind(attendance.id);
        return found == Remarks.cend() ? none : *found;
    }

    // The statuses of the attendance's remarks, once each, in the order of the list of statuses.
    QVarLengthArray<const RemarkStatus*, 8> RemarkStatusesOf(const Attendance& attendance) const
    {
        QVarLengthArray<int, 8> places;
        for (const AttendanceRemark* remark : RemarksOf(attendance)) {
            if (const auto place = StatusPosition.constFind(remark->remarkStatusFK);
                place != StatusPosition.cend()) {
                places.append(*place);
            }
        }
        std::sort(places.begin(), places.end());
        QVarLengthArray<const RemarkStatus*, 8> result;
        for (qsizetype i = 0; i < places.size(); ++i) {
            if (i == 0 || places[i] != places[i - 1]) {
                result.append(&Statuses->at(places[i]));
            }
        }
        return result;
    }

    // The membership's attendances with something noted: a status, a missing item, a remark of
    // its own or a reusable one.
    QList<const Attendance*> Noteworthy(const std::optional<CourseMembership>& membership) const
    {
        QList<const Attendance*> result;
        if (!membership) {
            return result;
        }
        const auto own = OfMembership.constFind(membership->id);
        if (own == OfMembership.cend()) {
            return result;
        }
        for (const Attendance* attendance : *own) {
            if (AttendanceExtensions::HasNoteOfItsOwn(*attendance) || Remarks.contains(attendance->id)) {
                result.append(attendance);
            }
        }
        return result;
    }

    // Per remark status id: how many of the membership's attendances carry it.
    QHash<std::int32_t, int> RemarkSums(const CourseMembership& membership) const
    {
        QHash<std::int32_t, int> sums;
        const auto own = OfMembership.constFind(membership.id);
        if (own == OfMembership.cend()) {
            return sums;
        }
        // An attendance listed twice counts once.
        QSet<std::int32_t> counted;
        for (const Attendance* attendance : *own) {
            const auto remarks = Remarks.constFind(attendance->id);
            if (remarks == Remarks.cend() || counted.contains(attendance->id)) {
                continue;
            }
            counted.insert(attendance->id);
            for (const AttendanceRemark* remark : *remarks) {
                ++sums[remark->remarkStatusFK];
            }
        }
        return sums;
    }
};

// A node of the course's grading tree with what every part reads of it, looked up once.
struct CourseExcelExport::TreeNode
{
    GradingSystemEnum Scale = GradingSystemEnum::Unknown;
    std::optional<GradingKey> Key;
    const GradingKey* KeyOf() const { return Key ? &*Key : nullptr; }
};

CourseExcelExport::CourseExcelExport(Reads data, IExcelService& excel, CourseExportInput input,
                                     StatusSink status, std::shared_ptr<const std::atomic_bool> cancelled)
    : m_data(data)
    , m_excel(excel)
    , m_input(std::move(input))
    , m_status(std::move(status))
    , m_cancelled(std::move(cancelled))
{}

CourseExcelExport::~CourseExcelExport() = default;

void CourseExcelExport::Status(const QString& text)
{
    // A step is told once, not once per row it covers.
    if (text == m_lastStep) {
        return;
    }
    m_lastStep = text;
    if (m_status) {
        m_status(text);
    }
}

void CourseExcelExport::CheckForCancellation() const
{
    if (m_cancelled && m_cancelled->load()) {
        throw OperationCanceledError();
    }
}

std::unique_ptr<IExcelWorkbook> CourseExcelExport::Write()
{
    const CourseExportTexts& t = m_input.Texts;
    Status(t.StepCourseBook);
    ExportCourseBook();
    Status(t.StepAttendance);
    ExportAttendance();
    CheckForCancellation();
    Status(t.StepLessonPlan);
    ExportLessonPlan();
    CheckForCancellation();
    Status(t.StepContactList);
    ExportContactList();
    CheckForCancellation();
    Status(t.StepStudents);
    ExportSeparateStudents();
    Status(t.StepGradesOverview);
    ExportGradesOverview();
    Status(t.StepGradesAndCategories);
    ExportGradesAndCategoriesOverview();
    Status(t.StepSaveFile);
    return std::move(m_workbook);
}

IExcelWorksheet& CourseExcelExport::Sheet(const QString& firstName, const QString& name)
{
    if (!m_workbook) {
        m_workbook = m_excel.CreateWorkbook(firstName);
        InitWorkbook();
    }
    return m_workbook->GetOrCreateWorksheet(name);
}

IExcelWorksheet& CourseExcelExport::CourseSheet(const QString& firstName, const QString& name)
{
    IExcelWorksheet& sheet = Sheet(firstName, name);
    sheet.SetText(1, 1, m_input.Course.title.value_or(QString()) + u' ' + name);
    sheet.SetBold(1, 1, true);
    return sheet;
}

void CourseExcelExport::InitWorkbook()
{
    const CourseExportOptions& o = m_input.Options;
    if (!o.GradesAndCategoriesOverview || !o.UseColor) {
        return;
    }
    const auto argb = CourseColorExtensions::ToRgb(m_input.Course.courseColor.value_or(QString()));
    for (int i = 0; i <= 4; ++i) {
        const float factor = static_cast<float>(i) * 0.15f;
        const auto rgb = CourseColorExtensions::ChangeColorBrightness(argb[1], argb[2], argb[3], factor);
        m_workbook->SetPaletteColor(10 + i, (quint32(argb[0]) << 24) | (quint32(rgb[0]) << 16) |
                                                (quint32(rgb[1]) << 8) | quint32(rgb[2]));
    }
}

const GradingTreeIndex& CourseExcelExport::GradingIndex()
{
    if (!m_gradingIndex) {
        QSet<int> ids;
        for (const std::optional<CourseMembership>& membership : Memberships()) {
            if (membership) {
                ids.insert(membership->id);
            }
        }
        QSet<int> nodes;
        for (const GradingCriteria& node : Tree()) {
            nodes.insert(node.id);
        }
        m_gradingIndex = std::make_shared<const GradingTreeIndex>(*m_data.grading, ids, nodes);
    }
    return *m_gradingIndex;
}

MembershipGradingTreeSource& CourseExcelExport::GradingSourceOf(const CourseMembership& membership)
{
    std::unique_ptr<MembershipGradingTreeSource>& source = m_gradingSources[membership.id];
    if (!source) {
        // A membership outside the students listed gets an index of its own.
        source = GradingIndex().Covers(membership.id)
                     ? std::make_unique<MembershipGradingTreeSource>(m_gradingIndex, membership)
                     : std::make_unique<MembershipGradingTreeSource>(*m_data.grading, membership);
    }
    return *source;
}

const std::vector<std::optional<CourseMembership>>& CourseExcelExport::Memberships()
{
    if (!m_memberships) {
        // The first membership of each student in the store's order, as GetCourseMembership finds
        // it: one pass over the course's memberships rather than one over the year's per student.
        QHash<int, CourseMembership> ofStudent;
        for (const CourseMembership& membership : m_data.courses->GetCourseMemberships(m_input.Course.id)) {
            if (!ofStudent.contains(membership.studentFK)) {
                ofStudent.insert(membership.studentFK, membership);
            }
        }
        std::vector<std::optional<CourseMembership>> memberships;
        memberships.reserve(static_cast<std::size_t>(m_input.Students.size()));
        for (const CourseExportStudent& student : std::as_const(m_input.Students)) {
            const auto found = ofStudent.constFind(student.Student.id);
            memberships.push_back(found == ofStudent.cend() ? std::nullopt
                                                            : std::optional<CourseMembership>(*found));
        }
        m_memberships = std::move(memberships);
    }
    return *m_memberships;
}

const QList<GradingCriteria>& CourseExcelExport::Tree()
{
    if (!m_tree) {
        m_tree = m_data.grading->GetGradingCriterias(m_input.Course);
        m_treeNodes.clear();
        m_treeNodes.reserve(static_cast<std::size_t>(m_tree->size()));
        for (const GradingCriteria& node : std::as_const(*m_tree)) {
            m_treeNodes.push_back({GradingSystemExtensions::GetGradingSystem(node.gradingsystemFK),
                                   m_data.grading->GetGradingKey(node)});
        }
    }
    return *m_tree;
}

const CourseExcelExport::TreeNode& CourseExcelExport::NodeAt(qsizetype position)
{
    Tree();
    return m_treeNodes.at(static_cast<std::size_t>(position));
}

const CourseExcelExport::Lessons& CourseExcelExport::CourseLessons()
{
    if (m_lessons) {
        return *m_lessons;
    }
    auto lessons = std::make_unique<Lessons>();
    // A lesson without its series is not listed on the course page either.
    QHash<int, bool> hasRule;
    for (const Appointment& appointment : m_data.appointments->GetAppointments(m_input.Course, true)) {
        auto known = hasRule.constFind(appointment.appointmentruleFK);
        if (known == hasRule.constEnd()) {
            known = hasRule.insert(appointment.appointmentruleFK,
                                   m_data.appointments->GetAppointmentRule(appointment).has_value());
        }
        if (*known) {
            lessons->List.append(appointment);
        }
    }
    std::stable_sort(lessons->List.begin(), lessons->List.end(),
                     [](const Appointment& a, const Appointment& b) {
                         return a.FirstDayWithTime() < b.FirstDayWithTime();
                     });
    const std::vector<std::optional<CourseMembership>>& memberships = Memberships();
    QList<std::int32_t> membershipIds;
    for (const std::optional<CourseMembership>& membership : memberships) {
        if (membership) {
            membershipIds.append(membership->id);
        }
    }
    const IdSlots positions(membershipIds);
    QList<QList<const Attendance*>> pointersOfSlot(membershipIds.size());
    QSet<std::int32_t> attendanceIds;
    lessons->AllAttendances = m_data.attendances->AttendanceList();
    for (const Attendance& attendance : *lessons->AllAttendances) {
        if (const int slot = positions.SlotOf(attendance.coursemembershipFK); slot >= 0) {
            pointersOfSlot[slot].append(&attendance);
            attendanceIds.insert(attendance.id);
        }
    }
    lessons->AttendanceAt.resize(memberships.size());
    for (std::size_t i = 0; i < memberships.size(); ++i) {
        if (!memberships[i]) {
            continue;
        }
        // The first attendance of each lesson counts, as the course page shows it.
        QHash<int, NotedAttendance>& byLesson = lessons->AttendanceAt[i];
        const int slot = positions.SlotOf(memberships[i]->id);
        byLesson.reserve(pointersOfSlot[slot].size());
        for (const Attendance* attendance : std::as_const(pointersOfSlot[slot])) {
            if (!byLesson.contains(attendance->appointmentFK)) {
                byLesson.insert(attendance->appointmentFK, {attendance, StatusOf(*attendance)});
            }
        }
    }
    for (qsizetype i = 0; i < membershipIds.size(); ++i) {
        if (positions.SlotOf(membershipIds[i]) == i) {
            lessons->OfMembership.insert(membershipIds[i], std::move(pointersOfSlot[i]));
        }
    }
    lessons->AllRemarks = m_data.attendances->AttendanceRemarkList();
    for (const AttendanceRemark& remark : *lessons->AllRemarks) {
        if (attendanceIds.contains(remark.attendanceFK)) {
            lessons->Remarks[remark.attendanceFK].append(&remark);
        }
    }
    lessons->Statuses = m_data.attendances->RemarkStatusList();
    for (qsizetype i = 0; i < lessons->Statuses->size(); ++i) {
        // The ids are the table's keys; the first place stands for a repeated one.
        if (!lessons->StatusPosition.contains(lessons->Statuses->at(i).id)) {
            lessons->StatusPosition.insert(lessons->Statuses->at(i).id, static_cast<int>(i));
        }
    }
    m_lessons = std::move(lessons);
    return *m_lessons;
}

// ---- Course book and lesson plan -----------------------------------------------------------------

void CourseExcelExport::ExportCourseBook()
{
    if (!m_input.Options.CourseBook) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = Sheet(t.CourseBook, t.CourseBook);
    CheckForCancellation();
    const QString headers[] = {t.CourseBookDate, t.SinglePeriod,
                               t.DoublePeriod,   t.Topic,
                               t.Description,    t.MissingStudents + u"\n"_s + t.CourseBookRemarks,
                               t.Signature};
    for (int column = 1; column <= 7; ++column) {
        sheet.SetText(1, column, headers[column - 1]);
        sheet.SetBold(1, column, true);
    }
    qsizetype longestTurned = 0;
    for (const int column : {2, 3, 7}) {
        sheet.SetWrapText(1, column, true);
        sheet.SetVerticalAlignment(1, column);
        longestTurned = std::max(longestTurned, headers[column - 1].size());
    }
    // The periods and the signature head their columns upright; in a row too low for them the
    // spreadsheet program breaks them into stacks of letters over the neighbouring headings.
    FitRowToTurnedText(sheet, 0, static_cast<int>(longestTurned), 0);
    const Lessons& lessons = CourseLessons();
    int row = 2;
    for (const Appointment& lesson : lessons.List) {
        if (!lesson.cancellation.value_or(QString()).isEmpty()) {
            continue;
        }
        sheet.SetDateTime(row, 1, lesson.firstDay);
        const int column = m_data.appointments->IsDoubleLesson(lesson) ? 3 : 2;
        sheet.SetNumber(row, column, static_cast<int>((lesson.endTime - lesson.startTime).TotalMinutes()));
        sheet.SetHorizontalAlignment(row, column, ExcelHorizontalAlignment::Center);
        if (lesson.descriptionShort) {
            sheet.SetText(row, 4, Trimmed(lesson.descriptionShort));
        }
        if (lesson.descriptionLong) {
            sheet.SetText(row, 5, Trimmed(lesson.descriptionLong));
        }

        QString text;
        bool firstMissing = true;
        for (qsizetype i = 0; i < m_input.Students.size(); ++i) {
            const auto attendance = lessons.AttendanceAt[static_cast<std::size_t>(i)].constFind(lesson.id);
            if (attendance == lessons.AttendanceAt[static_cast<std::size_t>(i)].constEnd()) {
                continue;
            }
            const AttendanceStatusEnum status = attendance->Status;
            if (status != AttendanceStatusEnum::Missing && status != AttendanceStatusEnum::Excused) {
                continue;
            }
            text += firstMissing ? u"a) "_s : u", "_s;
            firstMissing = false;
            text += m_input.Students.at(i).DisplayName;
            if (status == AttendanceStatusEnum::Excused) {
                text += u" (e)"_s;
            }
        }
        bool firstRemark = true;
        for (qsizetype i = 0; i < m_input.Students.size(); ++i) {
            const QHash<int, NotedAttendance>& byLesson = lessons.AttendanceAt[static_cast<std::size_t>(i)];
            const auto noted = byLesson.constFind(lesson.id);
            if (noted == byLesson.constEnd()) {
                continue;
            }
            const Attendance& attendance = *noted->Record;
            // The remark of its own and the titles of the remarks without an icon, joined.
            QString remarks = attendance.remark.value_or(QString());
            bool joined = !remarks.isEmpty();
            for (const RemarkStatus* status : lessons.RemarkStatusesOf(attendance)) {
                if (!status->HasIcon()) {
                    if (joined) {
                        remarks += u" | "_s;
                    }
                    remarks += status->title.value_or(QString());
                    joined = true;
                }
            }
            if (remarks.isEmpty()) {
                continue;
            }
            if (firstRemark) {
                if (!text.isEmpty()) {
                    text += u"\r\n"_s;
                }
                text += u"b) "_s;
                firstRemark = false;
            } else {
                text += u", "_s;
            }
            text += StudentExtensions::FullName(m_input.Students.at(i).Student) + u": "_s + remarks;
        }
        sheet.SetText(row, 6, text);
        ++row;
    }
    // A date of a two-digit day and month ("21.12.2026") is wider than a column of the default
    // width, which a spreadsheet program fills with "###" instead.
    sheet.SetColumnWidth(0, 11);
}

void CourseExcelExport::ExportLessonPlan()
{
    if (!m_input.Options.LessonPlan) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = CourseSheet(t.LessonPlaning, t.LessonPlaning);
    const Lessons& lessons = CourseLessons();
    int row = 3;
    for (const Appointment& lesson : lessons.List) {
        const QString cancellation = lesson.cancellation.value_or(QString());
        if (lesson.descriptionShort.value_or(QString()).isEmpty() &&
            lesson.descriptionLong.value_or(QString()).isEmpty() && cancellation.isEmpty()) {
            continue;
        }
        sheet.SetDateTime(row, 1, lesson.firstDay);
        sheet.SetText(row, 2, Trimmed(lesson.descriptionShort));
        sheet.SetText(row, 3, Trimmed(lesson.descriptionLong));
        if (!cancellation.isEmpty()) {
            sheet.SetStrikethrough(row, 1, true);
            sheet.SetText(row, 4, t.Canceled + u": "_s + cancellation.trimmed());
            sheet.SetFontColor(row, 4, kRed);
        }
        ++row;
    }
    if (!lessons.List.isEmpty()) {
        sheet.SetColumnWidth(0, 20);
        sheet.SetVerticalAlignmentTop(0);
        sheet.SetColumnWidth(1, 50);
        sheet.SetVerticalAlignmentTop(1);
        sheet.SetColumnWidth(2, 100);
    }
}

// ---- Attendance and contact list -----------------------------------------------------------------

void CourseExcelExport::ExportAttendance()
{
    if (!m_input.Options.Attendance) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = CourseSheet(t.Attendance, t.Attendance);
    const Lessons& lessons = CourseLessons();
    CheckForCancellation();
    // Each cell shows one of twenty texts: the status's acronym, then those of the missing items.
    const auto acronymIndex = [](AttendanceStatusEnum status) {
        switch (status) {
        case AttendanceStatusEnum::Missing:
            return 1;
        case AttendanceStatusEnum::Excused:
            return 2;
        case AttendanceStatusEnum::Late:
            return 3;
        case AttendanceStatusEnum::ExcusedLate:
            return 4;
        default:
            return 0;
        }
    };
    QString texts[5][2][2];
    const QString acronyms[5] = {QString(), t.AcronymMissing, t.AcronymExcused, t.AcronymLate,
                                 t.AcronymLateExcused};
    for (int a = 0; a < 5; ++a) {
        for (int homework = 0; homework < 2; ++homework) {
            for (int material = 0; material < 2; ++material) {
                QString& text = texts[a][homework][material];
                text = acronyms[a];
                if (homework) {
                    text += u' ' + t.AcronymNoHomework;
                }
                if (material) {
                    text += u' ' + t.AcronymNoMaterial;
                }
            }
        }
    }
    for (qsizetype s = 0; s < m_input.Students.size(); ++s) {
        CheckForCancellation();
        const vellora::Student& student = m_input.Students.at(s).Student;
        const int row = static_cast<int>(s) + 3;
        sheet.SetText(row, 1, student.firstName.value_or(QString()));
        sheet.SetText(row, 2, student.lastName.value_or(QString()));
        const QHash<int, NotedAttendance>& byLesson = lessons.AttendanceAt[static_cast<std::size_t>(s)];
        for (qsizetype j = 0; j < lessons.List.size(); ++j) {
            const int column = static_cast<int>(j) + 3;
            const Appointment& lesson = lessons.List.at(j);
            // The lessons head their columns once there is a student to list.
            if (s == 0) {
                sheet.SetVerticalAlignment(1, column);
                sheet.SetDateTime(1, column, lesson.firstDay);
            }
            if (const auto noted = byLesson.constFind(lesson.id); noted != byLesson.constEnd()) {
                const Attendance& attendance = *noted->Record;
                sheet.SetText(row, column,
                              texts[acronymIndex(noted->Status)][attendance.homeworkMissing ? 1 : 0]
                                   [attendance.materialsMissing ? 1 : 0]);
            }
            sheet.SetHorizontalAlignment(row, column, ExcelHorizontalAlignment::Center);
        }
    }
    // The lessons' dates stand upright in the first row.
    if (!m_input.Students.isEmpty() && !lessons.List.isEmpty()) {
        FitRowToTurnedText(sheet, 0, kDateLetters, 20);
    } else {
        sheet.IncreaseRowHeight(0, 20);
    }
    FitNameColumns(sheet);
    const int legendRow = static_cast<int>(m_input.Students.size()) + 4;
    sheet.SetText(legendRow, 1, t.Legend);
    sheet.MergeUsedRangeRow(legendRow - sheet.UsedRange().FirstRow);
}

void CourseExcelExport::ExportContactList()
{
    if (!m_input.Options.ContactList) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = CourseSheet(t.ContactInfo, t.ContactInfo);
    const auto contacts = [this](int studentId, const QString& type) {
        QStringList parts;
        for (const Contact& contact : m_data.students->GetContacts(studentId, type)) {
            parts << contact.contactName.value_or(QString()) + u": "_s +
                         contact.contactContent.value_or(QString());
        }
        return parts.join(u' ');
    };
    bool hasBirthday = false;
    qsizetype longest[3] = {};
    for (qsizetype i = 0; i < m_input.Students.size(); ++i) {
        const vellora::Student& student = m_input.Students.at(i).Student;
        const int row = static_cast<int>(i) + 3;
        sheet.SetText(row, 1, student.firstName.value_or(QString()));
        sheet.SetText(row, 2, student.lastName.value_or(QString()));
        // Phone numbers, e-mail addresses and the address, each column as wide as its longest.
        const QString texts[3] = {contacts(student.id, u"phone"_s), contacts(student.id, u"mail"_s),
                                  student.address.value_or(QString())};
        for (int column = 0; column < 3; ++column) {
            sheet.SetText(row, column + 3, texts[column]);
            longest[column] = std::max(longest[column], LettersOf(texts[column]));
        }
        // A date cell, which the spreadsheet program shows in its locale and sorts by the day; a
        // text "3/4/2012" sorts after "10/1/2012".
        if (const std::optional<DateTime> birthday = student.GetBirthday()) {
            sheet.SetDateTime(row, 6, *birthday);
            hasBirthday = true;
        }
    }
    FitNameColumns(sheet);
    for (int column = 0; column < 3; ++column) {
        FitColumn(sheet, column + 2, longest[column]);
    }
    if (hasBirthday) {
        // As the course book's dates: wide enough for "21.12.2026", which a narrower column
        // shows as "###".
        sheet.SetColumnWidth(5, 11);
    }
}

// ---- Per-student sheets --------------------------------------------------------------------------

QStringList CourseExcelExport::StudentSheetNames(const QStringList& displayNames, const QString& fallback,
                                                 const QStringList& reserved)
{
    QStringList taken = reserved;
    const auto isTaken = [&taken](const QString& name) {
        return std::any_of(taken.cbegin(), taken.cend(), [&name](const QString& other) {
            return other.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    QStringList names;
    for (const QString& displayName : displayNames) {
        QString base = SheetNameOf(displayName);
        if (base.isEmpty()) {
            base = SheetNameOf(fallback);
        }
        QString name = base;
        for (int n = 2; name.isEmpty() || isTaken(name); ++n) {
            const QString suffix = u" (%1)"_s.arg(n);
            name = Leading(base, kMaxSheetName - suffix.size()).trimmed() + suffix;
        }
        taken << name;
        names << name;
    }
    return names;
}

void CourseExcelExport::ExportSeparateStudents()
{
    if (!m_input.Options.SeparateStudents) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    const CourseExportOptions& o = m_input.Options;
    // The sheets of the other parts keep their names: a student called like one gets a numbered
    // name instead of writing into that part's sheet.
    QStringList reserved;
    if (m_workbook) {
        // The parts written so far; their names are all that the workbook holds yet.
        for (const auto& [on, name] :
             {std::pair{o.CourseBook, t.CourseBook}, std::pair{o.Attendance, t.Attendance},
              std::pair{o.LessonPlan, t.LessonPlaning}, std::pair{o.ContactList, t.ContactInfo}}) {
            if (on) {
                reserved << name;
            }
        }
    }
    if (o.GradesOverview) {
        reserved << t.GradesOverview;
    }
    if (o.GradesAndCategoriesOverview) {
        reserved << t.GradesAndCategoriesOverview;
    }
    QStringList displayNames;
    for (const CourseExportStudent& student : std::as_const(m_input.Students)) {
        displayNames << student.DisplayName;
    }
    const QStringList sheetNames = StudentSheetNames(displayNames, t.StudentFallback, reserved);

    const SnapshotList<QList<RemarkStatus>> statuses = m_data.attendances->RemarkStatusList();
    QList<const RemarkStatus*> marked;
    QList<const RemarkStatus*> textual;
    for (const RemarkStatus& status : *statuses) {
        (status.showInAttendance ? marked : textual) << &status;
    }
    const int m = static_cast<int>(marked.size());
    const QList<Appointment> allLessons = m_data.appointments->GetAppointments(m_input.Course);
    QHash<int, const Appointment*> lessonById;
    lessonById.reserve(allLessons.size());
    for (const Appointment& lesson : allLessons) {
        lessonById.insert(lesson.id, &lesson);
    }
    const QList<GradingCriteria>& criterias = Tree();
    const int roundingMode = GradeRoundingMode::For(m_input.FavorStudents);
    const Lessons& lessons = CourseLessons();
    const std::vector<std::optional<CourseMembership>>& memberships = Memberships();
    const GradeNumbers numbers(m_input.Locale);
    // The number format of a node's calculated grade, by whether it is a category.
    const QString formatOf[2] = {u"{0:0.00}"_s,
                                 GradeCalculationBehaviorExtensions::GetGradeFormat(m_input.Behavior)};
    QList<const AttendanceCounters::Source*> sources;
    for (const CourseExportStudent& student : std::as_const(m_input.Students)) {
        sources.append(&student.Counters);
    }
    CheckForCancellation();
    // The counts read the lists the input took; where that is the list read above, its rows of the
    // student are at hand.
    const QList<AttendanceCounters> allCounters =
        AttendanceCounters::CountEach(sources, [&lessons](const AttendanceCounters::Source& source) {
            const auto own = lessons.OfMembership.constFind(*source.membershipId);
            return source.attendances == lessons.AllAttendances && own != lessons.OfMembership.cend()
                       ? &*own
                       : nullptr;
        });

    for (qsizetype index = 0; index < m_input.Students.size(); ++index) {
        const CourseExportStudent& entry = m_input.Students.at(index);
        const vellora::Student& student = entry.Student;
        CheckForCancellation();
        const AttendanceCounters& counters = allCounters.at(index);
        CheckForCancellation();
        const QString& name = sheetNames.at(index);
        IExcelWorksheet& sheet = Sheet(name, name);
        sheet.SetText(1, 1, name);
        sheet.SetBold(1, 1, true);

        const std::optional<CourseMembership>& membership = memberships[static_cast<std::size_t>(index)];
        const std::pair<QString, int> counts[] = {
            {t.AcronymMissing, counters.MissingNoExcuseCount},
            {t.AcronymExcused, counters.MissingWithExcuseCount},
            {t.AcronymLate, counters.LateCount},
            {t.AcronymLateExcused, counters.LateExcusedCount},
            {t.AcronymNoHomework, counters.NoHomeworkCount},
            {t.AcronymNoMaterial, counters.NoMaterialCount},
        };
        for (int c = 0; c < 6; ++c) {
            sheet.SetText(2, c + 2, counts[c].first);
            sheet.SetNumber(3, c + 2, counts[c].second);
        }
        const QHash<std::int32_t, int> remarkSums =
            membership ? lessons.RemarkSums(*membership) : QHash<std::int32_t, int>();
        for (int k = 0; k < m; ++k) {
            sheet.SetText(2, 8 + k, marked.at(k)->title.value_or(QString()));
            sheet.SetNumber(3, 8 + k, remarkSums.value(marked.at(k)->id, 0));
            sheet.SetHorizontalAlignment(3, 8 + k, ExcelHorizontalAlignment::Center);
        }
        sheet.SetText(2, 8 + m, t.Remarks);

        // The lessons at which something was noted, by start.
        struct Entry
        {
            DateTime Start;
            const Appointment* Lesson;
            const Attendance* Noted;
        };
        std::vector<Entry> entries;
        for (const Attendance* attendance : lessons.Noteworthy(membership)) {
            if (const auto lesson = lessonById.constFind(attendance->appointmentFK);
                lesson != lessonById.constEnd()) {
                entries.push_back({(*lesson)->FirstDayWithTime(), *lesson, attendance});
            }
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.Start < b.Start; });
        int row = 4;
        int lastLessonRow = 4;
        if (!entries.empty()) {
            Status(Resources::Format(t.StepSeparateStudents, entry.DisplayName));
        }
        for (const Entry& noted : entries) {
            const Attendance& attendance = *noted.Noted;
            sheet.SetDateTime(row, 1, noted.Lesson->firstDay);
            switch (StatusOf(attendance)) {
            case AttendanceStatusEnum::Missing:
                sheet.SetText(row, 2, u"x"_s);
                break;
            case AttendanceStatusEnum::Excused:
                sheet.SetText(row, 3, u"x"_s);
                break;
            case AttendanceStatusEnum::Late:
                sheet.SetText(row, 4, u"x"_s);
                break;
            case AttendanceStatusEnum::ExcusedLate:
                sheet.SetText(row, 5, u"x"_s);
                break;
            default:
                break;
            }
            if (attendance.homeworkMissing) {
                sheet.SetText(row, 6, u"x"_s);
            }
            if (attendance.materialsMissing) {
                sheet.SetText(row, 7, u"x"_s);
            }
            const QList<const AttendanceRemark*>& remarks = lessons.RemarksOf(attendance);
            const auto given = [&remarks](std::int32_t statusId) {
                return std::any_of(remarks.cbegin(), remarks.cend(),
                                   [statusId](const AttendanceRemark* remark) {
                                       return remark->remarkStatusFK == statusId;
                                   });
            };
            for (int k = 0; k < m; ++k) {
                if (given(marked.at(k)->id)) {
                    sheet.SetText(row, 8 + k, u"x"_s);
                    sheet.SetHorizontalAlignment(row, 8 + k, ExcelHorizontalAlignment::Center);
                }
            }
            QString text = attendance.remark.value_or(QString());
            if (!remarks.isEmpty()) {
                for (const RemarkStatus* status : std::as_const(textual)) {
                    if (given(status->id)) {
                        const QString title = status->title.value_or(QString());
                        text = text.isEmpty() ? title : text + u" | "_s + title;
                    }
                }
            }
            sheet.SetText(row, 8 + m, text);
            lastLessonRow = row;
            ++row;
        }
        sheet.IncreaseColumnWidth(0, 20);
        const int legendRow = lastLessonRow + 2;
        sheet.SetText(legendRow, 1, t.Legend);
        sheet.SetHorizontalAlignment(legendRow, 1, ExcelHorizontalAlignment::Left);

        // The student's grades in the course's tree.
        int lastRow = legendRow;
        if (membership) {
            MembershipGradingTreeSource& source = GradingSourceOf(*membership);
            int gradeRow = legendRow + 3;
            for (qsizetype n = 0; n < criterias.size(); ++n) {
                const GradingCriteria& node = criterias.at(n);
                const TreeNode& info = NodeAt(n);
                const double value = GradingSystemExtensions::GetCumulativeGrade(
                    info.Scale, node, true, source, m_input.Behavior, roundingMode, info.KeyOf());
                const QString grade =
                    GradingSystemExtensions::GetDisplayGrade(info.Scale, roundingMode, value);
                const GradingRecord* record = source.GetGradingRecord(node);
                const QString remark = record ? record->remark.value_or(QString()) : QString();
                if (grade == u"-"_s && remark.isEmpty()) {
                    continue;
                }
                sheet.SetText(gradeRow, 1, node.title.value_or(QString()));
                sheet.SetHorizontalAlignment(gradeRow, 1, ExcelHorizontalAlignment::Left);
                sheet.SetIndentLevel(gradeRow, 1, std::max(0, node.Level - 1));
                sheet.SetText(gradeRow, 2, grade);
                if (grade != u"-"_s) {
                    const QString real = GradeCalculationBehaviorExtensions::FormatGrade(
                        formatOf[node.isCategory ? 1 : 0], value, m_input.Locale);
                    // A text no number can be read from is kept as it is rather than lost.
                    if (const std::optional<double> number = numbers.Read(real)) {
                        sheet.SetNumber(gradeRow, 3, *number);
                    } else {
                        sheet.SetText(gradeRow, 3, real);
                    }
                } else {
                    sheet.SetText(gradeRow, 3, u"-"_s);
                }
                sheet.SetText(gradeRow, 4, remark);
                sheet.SetHorizontalAlignment(gradeRow, 4, ExcelHorizontalAlignment::Left);
                lastRow = gradeRow;
                ++gradeRow;
            }
        }

        const QString generalRemark = student.remark.value_or(QString());
        const QString courseRemark = membership ? membership->remark.value_or(QString()) : QString();
        if (!generalRemark.isEmpty() || !courseRemark.isEmpty()) {
            sheet.SetText(lastRow + 2, 1, t.GeneralRemarks);
            sheet.SetHorizontalAlignment(lastRow + 2, 1, ExcelHorizontalAlignment::Left);
            sheet.SetText(lastRow + 2, 2, generalRemark);
            sheet.SetHorizontalAlignment(lastRow + 2, 2, ExcelHorizontalAlignment::Left);
            sheet.SetText(lastRow + 3, 1, t.CourseRemarks);
            sheet.SetHorizontalAlignment(lastRow + 3, 1, ExcelHorizontalAlignment::Left);
            if (!courseRemark.isEmpty()) {
                sheet.SetText(lastRow + 3, 2, courseRemark);
                sheet.SetHorizontalAlignment(lastRow + 3, 2, ExcelHorizontalAlignment::Left);
            }
        }
    }
}

// ---- Grades overviews ----------------------------------------------------------------------------

// Each student's first and last name from row 4 on, in the course's order; the row of each
// student's id.
QHash<int, int> CourseExcelExport::WriteStudentNameRows(IExcelWorksheet& sheet)
{
    QHash<int, int> rowOf;
    for (int i = 0; i < static_cast<int>(m_input.Students.size()); ++i) {
        CheckForCancellation();
        const vellora::Student& student = m_input.Students.at(i).Student;
        sheet.SetText(i + 4, 1, student.firstName.value_or(QString()));
        sheet.SetText(i + 4, 2, student.lastName.value_or(QString()));
        rowOf.insert(student.id, i + 4);
    }
    FitNameColumns(sheet);
    return rowOf;
}

void CourseExcelExport::FitNameColumns(IExcelWorksheet& sheet)
{
    qsizetype first = 0;
    qsizetype last = 0;
    for (const CourseExportStudent& entry : m_input.Students) {
        first = std::max(first, entry.Student.firstName.value_or(QString()).size());
        last = std::max(last, entry.Student.lastName.value_or(QString()).size());
    }
    FitColumn(sheet, 0, first);
    FitColumn(sheet, 1, last);
}

void CourseExcelExport::ExportGradesOverview()
{
    if (!m_input.Options.GradesOverview) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = CourseSheet(t.GradesOverview, t.GradesOverview);
    CheckForCancellation();
    const int n = static_cast<int>(m_input.Students.size());
    const QHash<int, int> rowOf = WriteStudentNameRows(sheet);

    struct Grade
    {
        QString Text;
        QString Title;
        int Row = 0;
    };
    struct Column
    {
        DateTime Date;
        QList<Grade> Grades;
    };
    QList<Column> columns;
    const QList<GradingCriteria>& criterias = Tree();
    for (qsizetype n = 0; n < criterias.size(); ++n) {
        const GradingCriteria& node = criterias.at(n);
        const TreeNode& info = NodeAt(n);
        Column* column = nullptr;
        for (const GradingRecord* recordOfNode : GradingIndex().RecordsOfNode(node.id)) {
            const GradingRecord& record = *recordOfNode;
            CheckForCancellation();
            if (column == nullptr) {
                columns.append(Column{record.date, {}});
                column = &columns.last();
            }
            // Only the course's listed students have a row; a grade of anyone else is left out
            // rather than written over the sheet's head.
            const auto row = rowOf.constFind(record.studentFk);
            if (row == rowOf.constEnd()) {
                continue;
            }
            column->Grades.append(
                {GradingSystemExtensions::GetDisplayValue(info.Scale, &node, info.KeyOf(), &record),
                 node.title.value_or(QString()), *row});
        }
    }
    const int k = static_cast<int>(columns.size());
    for (int p = 0; p < k; ++p) {
        sheet.SetVerticalAlignment(2, p + 3);
        sheet.SetVerticalAlignment(n + 5, p + 3);
    }
    sheet.SetVerticalAlignment(2, k + 3);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.Date < b.Date; });
    qsizetype longestTitle = 0;
    for (int p = 0; p < k; ++p) {
        const Column& column = columns.at(p);
        sheet.SetDateTime(2, p + 3, column.Date);
        for (const Grade& grade : column.Grades) {
            sheet.SetText(grade.Row, p + 3, grade.Text);
            sheet.SetText(n + 5, p + 3, grade.Title);
            longestTitle = std::max(longestTitle, grade.Title.size());
        }
    }
    // The grades' titles stand upright below the students; a row too low for them shows them
    // over the students' grades.
    if (longestTitle > 0) {
        FitRowToTurnedText(sheet, n + 4, static_cast<int>(longestTitle), 0);
    }
    sheet.SetText(2, k + 3, t.FinalScore);
    if (const std::optional<GradingCriteria> root = m_data.grading->GetFinalScoreCriteria(m_input.Course)) {
        const GradingSystemEnum scale = GradingSystemExtensions::GetGradingSystem(root->gradingsystemFK);
        const int roundingMode = GradeRoundingMode::For(m_input.FavorStudents);
        for (int i = 0; i < n; ++i) {
            QString text = u"-"_s;
            if (const std::optional<CourseMembership>& membership =
                    Memberships()[static_cast<std::size_t>(i)]) {
                MembershipGradingTreeSource& source = GradingSourceOf(*membership);
                const double value = GradingSystemExtensions::GetCumulativeGrade(
                    scale, *root, true, source, m_input.Behavior, roundingMode, nullptr);
                if (!GradingSystemExtensions::IsNoGrade(value)) {
                    text = GradingSystemExtensions::GetDisplayValue(
                        scale, GradingSystemExtensions::GetRoundedGrade(scale, roundingMode, value));
                }
            }
            sheet.SetText(i + 4, k + 3, text);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            sheet.SetText(i + 4, k + 3, u"-"_s);
        }
    }
    sheet.MergeUsedRangeRow(0);
    sheet.IncreaseRowHeight(0, 20);
}

void CourseExcelExport::ExportGradesAndCategoriesOverview()
{
    const CourseExportOptions& o = m_input.Options;
    if (!o.GradesAndCategoriesOverview) {
        return;
    }
    const CourseExportTexts& t = m_input.Texts;
    IExcelWorksheet& sheet = CourseSheet(t.GradesAndCategoriesFirstSheet, t.GradesAndCategoriesOverview);
    CheckForCancellation();
    const int n = static_cast<int>(m_input.Students.size());
    const QHash<int, int> rowOf = WriteStudentNameRows(sheet);
    const std::vector<std::optional<CourseMembership>>& memberships = Memberships();
    // With no students the titles share the first row with the sheet's title.
    const int headerRow = n == 0 ? 1 : n + 4;
    const std::optional<GradingCriteria> root = m_data.grading->GetFinalScoreCriteria(m_input.Course);
    const GradingSystemEnum scaleA =
        root ? GradingSystemExtensions::GetGradingSystem(root->gradingsystemFK) : GradingSystemEnum::Unknown;
    const int roundingMode = GradeRoundingMode::For(m_input.FavorStudents);
    std::vector<MembershipGradingTreeSource*> sources;
    for (const std::optional<CourseMembership>& membership : memberships) {
        sources.push_back(membership ? &GradingSourceOf(*membership) : nullptr);
    }
    const QString realFormatOf[2] = {u"{0:0.00}"_s,
                                     GradeCalculationBehaviorExtensions::GetGradeFormat(m_input.Behavior)};

    int column = 3;
    bool dated = false;
    qsizetype longestTitle = 0;
    const QList<GradingCriteria>& criterias = Tree();
    for (qsizetype position = 0; position < criterias.size(); ++position) {
        const GradingCriteria& node = criterias.at(position);
        const QList<const GradingRecord*>& records = GradingIndex().RecordsOfNode(node.id);
        if (records.isEmpty() && !node.isCategory) {
            continue;
        }
        const TreeNode& info = NodeAt(position);
        const GradingKey* keyOf = info.KeyOf();
        const QString title = u"  "_s.repeated(std::max(0, node.Level - 1)) + node.title.value_or(QString());
        sheet.SetText(headerRow, column, title);
        longestTitle = std::max(longestTitle, title.size());
        // Entries 11 to 14 are the shades of the course colour; deeper levels take the palest.
        const int entry = 10 + std::clamp(node.Level, 1, 4);
        if (o.UseColor) {
            sheet.SetBackground(*m_workbook, headerRow, column, entry);
        }
        sheet.SetVerticalAlignment(2, column);
        sheet.SetVerticalAlignment(headerRow, column);
        for (int i = 0; i < n; ++i) {
            const int row = i + 4;
            QString text = u"-"_s;
            if (sources.at(i)) {
                const double value = GradingSystemExtensions::GetCumulativeGrade(
                    scaleA, node, true, *sources.at(i), m_input.Behavior, roundingMode, keyOf);
                if (!GradingSystemExtensions::IsNoGrade(value)) {
                    text = GradingSystemExtensions::GetDisplayValue(
                        scaleA, GradingSystemExtensions::GetRoundedGrade(scaleA, roundingMode, value));
                    if (o.RealGrades) {
                        text += u" ("_s +
                                GradeCalculationBehaviorExtensions::FormatGrade(
                                    realFormatOf[node.isCategory ? 1 : 0], value, m_input.Locale) +
                                u")"_s;
                    }
                }
            }
            sheet.SetText(row, column, text);
            if (o.UseColor) {
                sheet.SetBackground(*m_workbook, row, column, entry);
            }
        }
        const GradingSystemEnum ownScale = info.Scale;
        bool first = true;
        for (const GradingRecord* recordOfNode : records) {
            const GradingRecord& record = *recordOfNode;
            CheckForCancellation();
            if (first) {
                sheet.SetDateTime(2, column, record.date);
                first = false;
                dated = true;
            }
            // Only the course's listed students have a row.
            const auto row = rowOf.constFind(record.studentFk);
            if (row == rowOf.constEnd()) {
                continue;
            }
            sheet.SetText(*row, column,
                          GradingSystemExtensions::GetDisplayValue(ownScale, &node, keyOf, &record));
            if (o.UseColor) {
                sheet.SetBackground(*m_workbook, *row, column, entry);
            }
        }
        ++column;
    }
    // The titles stand upright in the row below the students; a row too low for them shows them
    // over the students' grades. Without students they share the first row with the sheet's title.
    if (n > 0 && longestTitle > 0) {
        FitRowToTurnedText(sheet, headerRow - 1, static_cast<int>(longestTitle), 0);
    }
    sheet.MergeUsedRangeRow(0);
    // A course without students and grading tree has no second row to raise; the sheet is
    // written without it rather than failing the export. The grades' dates stand upright in it.
    if (sheet.UsedRange().RowCount() > 1) {
        if (dated) {
            FitRowToTurnedText(sheet, 1, kDateLetters, 20);
        } else {
            sheet.IncreaseRowHeight(1, 20);
        }
    }
}

} // namespace vellora
