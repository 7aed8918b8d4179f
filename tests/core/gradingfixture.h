/*
 * Gives grading tests a filled store and short helpers that write rows straight into it, without
 * going through commands. SetUp builds the course and a tree of two levels; the helpers then fill
 * a row from the fixture's members, insert it and return it, so that its id can serve as parent,
 * key or target of the next one. Nothing is calculated here: a test writes its data first and then
 * asks the service it examines.
 */
#pragma once

#include "core/dataservice.h"
#include "storefixtures.h"
#include "storetestsupport.h"

#include "localization/localizedstrings.h"
#include "models/gradingsystemextensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vellora::test {

// A started store with the course "Math" of the students Ada, Alan and Cleo, one lesson, and a
// grading tree on the German 1-6 scale: the final score and below it the category "Tests".
class GradingStoreTest : public CourseStoreTest
{
protected:
    void SetUp() override
    {
        // The language is process-wide: every test starts in English and leaves it so.
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        // A fatal failure inside the called function ends only that function; the macro also ends
        // SetUp, so nothing below works on a half-filled store.
        ASSERT_NO_FATAL_FAILURE(StartWithCourse({"Ada", "Alan", "Cleo"}));
        secondLesson = NewLesson(rule, DateTime(2026, 5, 18));

        // Only the root names the course. Nodes made by Node name their parent instead and are
        // reached through it.
        root.courseFK = course.id;
        root.gradingsystemFK = scale;
        root.title = QStringLiteral("Final score");
        root.isCategory = true;
        root.weight = 1;
        // Has to come before Node, which copies the root's id into the child.
        service->InsertObject(root);
        tests = Node(root, QStringLiteral("Tests"), true, 2);
    }

    void TearDown() override
    {
        // The clock is static like the language, so one set by a test would otherwise carry over
        // into the next.
        DateTime::SetClock({});
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
    }

    // A node inserted below the parent, outside a transaction.
    GradingCriteria Node(const GradingCriteria& parent, const QString& title, bool isCategory, int weight = 1,
                         std::optional<int> keyId = std::nullopt)
    {
        GradingCriteria node;
        node.gradingcriteriaFK = parent.id;
        node.gradingsystemFK = parent.gradingsystemFK;
        node.title = title;
        node.isCategory = isCategory;
        node.weight = weight;
        node.gradingKeyFk = keyId;
        service->InsertObject(node);
        return node;
    }

    // The student is an index used for both memberships and students, so the two lists must be in
    // the same order. No attendance is set; a test that needs the lesson of a grade links one and
    // updates the record.
    GradingRecord Record(const GradingCriteria& node, int student, std::optional<int> grade,
                         std::optional<float> points = std::nullopt)
    {
        GradingRecord record;
        record.gradingcriteriaFK = node.id;
        record.coursemembershipFK = memberships[student].id;
        record.studentFk = students[student].id;
        record.grade = grade;
        record.Points = points;
        record.date = DateTime(2026, 5, 11);
        service->InsertObject(record);
        return record;
    }

    Attendance NewAttendance(const Appointment& appointment, int student, AttendanceStatusEnum status)
    {
        Attendance attendance;
        attendance.appointmentFK = appointment.id;
        attendance.coursemembershipFK = memberships[student].id;
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        service->InsertObject(attendance);
        return attendance;
    }

    // With usePercent the limits are percentages of maxPoints, otherwise plain points: a limit of
    // 84 with 40 points means 33.6 points. An empty keyScale stands for the fixture's scale.
    GradingKey Key(const QString& limits, int maxPoints, bool usePercent, const QString& keyScale = {})
    {
        GradingKey key;
        key.courseFK = course.id;
        key.gradingSystemFK = keyScale.isEmpty() ? scale : keyScale;
        key.name = QStringLiteral("Key");
        key.limits = limits;
        key.maxPoints = maxPoints;
        key.usePercent = usePercent;
        service->InsertObject(key);
        return key;
    }

    // Runs the work as event application does: in one transaction, rolled back on an error.
    template <class Work>
    auto Apply(Work&& work)
    {
        service->BeginTransaction();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                service->Commit();
            } else {
                // Kept in a variable so that the commit happens before the return; an error in the
                // commit itself also ends in the rollback.
                auto result = work();
                service->Commit();
                return result;
            }
        } catch (...) {
            service->Rollback();
            throw;
        }
    }

    QList<GradingRecord> RecordsOf(const GradingCriteria& node) const
    {
        return service->GetGradingRecords(node);
    }

    const QString scale = QStringLiteral("de_eins_bis_sechs");
    Appointment secondLesson;
    GradingCriteria root;
    GradingCriteria tests;
};

inline QStringList Titles(const QList<GradingCriteria>& nodes)
{
    QStringList titles;
    for (const GradingCriteria& node : nodes) {
        // A missing title becomes an empty string, so the list keeps one entry for each node.
        titles << node.title.value_or(QString());
    }
    return titles;
}

} // namespace vellora::test
