// Every exact event text of the data file is written exactly from the event built here and read
// back to an event with the same fields.
#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>

#include <functional>
#include <map>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

using Factory = std::function<std::unique_ptr<CommandEvent>()>;

template <typename Event, typename... Args>
Factory Make(Args... args)
{
    return [=] { return std::unique_ptr<CommandEvent>(new Event(args...)); };
}

std::optional<QString> Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

DateTime Date(int year, int month, int day)
{
    return DateTime(year, month, day);
}

const std::map<QString, Factory>& ExpectedEvents()
{
    using namespace V1;
    static const std::map<QString, Factory> events = [] {
        std::map<QString, Factory> e;
        e[u"course_hidden"_s] = Make<CourseHidden>(12);
        e[u"address_changed"_s] = Make<AddressChanged>(17, Text(u"Hauptstraße 5"));
        e[u"address_removed"_s] = Make<AddressChanged>(17, std::optional<QString>());
        e[u"student_renamed"_s] =
            Make<StudentRenamed>(7, Text(u"Jürgen"), Text(u"O'Brien"), std::optional<QString>());
        e[u"lessons_added"_s] =
            Make<LessonsAdded>(3, Text(u"R12"), Date(2024, 9, 2), Date(2025, 7, 25), TimeSpan(8, 0, 0),
                               TimeSpan(8, 45, 0), AppointmentRuleRepetitionEnum(4), false);
        e[u"attendance_late"_s] = Make<AttendanceUpdated>(41, 907, 1203, AttendanceStatusEnum::Late);
        e[u"remark_toggled"_s] = [] {
            RemarkStatus status;
            status.title = u"Homework"_s;
            status.showInAttendance = true;
            status.id = 5;
            return std::make_unique<AttendanceRemarkToggled>(1203, status);
        };
        e[u"seating_plan"_s] = [] {
            Seat placed;
            placed.courseMembershipFK = 41;
            placed.column = 2;
            placed.row = 1;
            Seat unplaced;
            unplaced.courseMembershipFK = 42;
            return std::make_unique<SeatingPlanUpdated>(3, QList<std::optional<Seat>>{placed, unplaced});
        };
        e[u"checklist_without_due_date"_s] =
            Make<ChecklistChanged>(12, Text(u"Test"), std::optional<DateTime>());
        e[u"demo_data_removed"_s] = Make<DemoDataRemoved>();
        e[u"fix_database"_s] = Make<FixDatabase>();
        e[u"pictures_optimized"_s] = Make<PicturesOptimized>();
        e[u"course_added_without_title"_s] = Make<CourseAdded>(std::optional<QString>(), Text(u"#3366FF"), 2);
        e[u"courses_deleted_empty"_s] = Make<CoursesDeleted>(std::optional<QList<int>>(QList<int>()));
        e[u"courses_deleted_null"_s] = Make<CoursesDeleted>(std::optional<QList<int>>());
        e[u"student_updated"_s] = Make<StudentUpdated>(9, Text(u"Ada"), Text(u"Byron"), Text(u"S-9"), false,
                                                       std::optional<DateTime>(), Text(u""),
                                                       std::optional<QString>(), Gender::Female);
        e[u"gender_changed_male"_s] = Make<GenderChanged>(4, Gender::Male);
        e[u"rule_day_sunday"_s] = Make<AppointmentRuleDayChanged>(8, DayOfWeek::Sunday);
        e[u"rule_day_saturday"_s] = Make<AppointmentRuleDayChanged>(8, DayOfWeek::Saturday);
        e[u"appointment_accepted"_s] = Make<AppointmentAccepted>(77);
        e[u"appointment_time_spans"_s] =
            Make<AppointmentTimeChanged>(5, TimeSpan(1, 0, 0, 0), -TimeSpan(0, 30, 0));
        e[u"grade_changed_no_grade"_s] =
            Make<GradeChanged>(1, -1, 41, -1, -1, std::optional<int>(), Text(u"gut"));
        e[u"grade_points"_s] =
            Make<GradePointsChanged>(1, 2, 3, 4, 5, std::optional<float>(12.75f), std::optional<QString>());
        e[u"grade_remark_record_only"_s] = [] {
            // Built as the command for a grade record alone builds it: the other ids left at their defaults.
            auto event = std::make_unique<GradeRemarkChanged>();
            event->GradingRecordId = 88;
            return event;
        };
        e[u"additional_students_graded"_s] = Make<AdditionalStudentsGraded>(
            std::optional<QList<int>>(QList<int>{3, 1, 3}), std::optional<QList<int>>(QList<int>()), 2, 6,
            907, std::optional<double>());
        e[u"additional_students_graded_grade"_s] = Make<AdditionalStudentsGraded>(
            std::optional<QList<int>>(), std::optional<QList<int>>(QList<int>{10}), 2, 6, 907,
            std::optional<double>(1.5));
        e[u"grading_key_added"_s] =
            Make<GradingKeyAdded>(2, Text(u"de_eins_bis_sechs"), Text(u"Test"), Text(u"95;80;65;50;25"), 60,
                                  true, GradingKeyType::Mistakes);
        e[u"todo_list_utc"_s] = Make<TodoListAdded>(-1, -1, Text(u"Einkauf"),
                                                    DateTime(2024, 9, 2, 8, 15, 30, 500, DateTimeKind::Utc),
                                                    Text(u"Kreide\nPapier"));
        e[u"checklist_added_midnight"_s] = Make<ChecklistAdded>(3, Text(u"Zeugnisse"), Date(2024, 3, 5));
        return e;
    }();
    return events;
}

struct Example
{
    QString name;
    QString type;
    QString text;
};

std::vector<Example> LoadExamples()
{
    QFile file(QStringLiteral(VELLORA_EVENT_EXAMPLES));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Example> examples;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3)
            examples.push_back({parts[0], parts[1], parts[2]});
        else
            examples.push_back({line, QString(), QString()});
    }
    return examples;
}

void PrintTo(const Example& example, std::ostream* out)
{
    *out << example.name.toStdString();
}

class EventExamples : public ::testing::TestWithParam<Example>
{};

TEST(EventExamplesFile, EveryCaseHasAnExpectedEventAndEveryExpectedEventACase)
{
    const auto examples = LoadExamples();
    ASSERT_FALSE(examples.empty());
    QStringList names;
    for (const auto& example : examples) {
        EXPECT_FALSE(example.type.isEmpty()) << "malformed line: " << example.name.toStdString();
        EXPECT_TRUE(ExpectedEvents().contains(example.name)) << example.name.toStdString();
        names.append(example.name);
    }
    for (const auto& [name, factory] : ExpectedEvents())
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

TEST_P(EventExamples, WritesTheTextExactlyAndReadsItBack)
{
    const Example& example = GetParam();
    const auto factory = ExpectedEvents().find(example.name);
    ASSERT_NE(factory, ExpectedEvents().end());
    const auto expected = factory->second();
    const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*expected));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->Name, example.type);

    EXPECT_EQ(SerializationJsonContext::Serialize(*expected), example.text);

    const auto read = SerializationJsonContext::Deserialize(example.text, *contract);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(typeid(*read), typeid(*expected));
    EXPECT_TRUE(contract->SameFields(*read, *expected));
}

INSTANTIATE_TEST_SUITE_P(DataFile, EventExamples, ::testing::ValuesIn(LoadExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             return info.param.name.toStdString();
                         });

} // namespace
} // namespace vellora
