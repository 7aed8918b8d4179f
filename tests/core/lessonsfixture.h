#pragma once

#include "core/dataservice.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vellora::test {

// A started store with one course of three students (Ada, Alan, Grace) and its lessons; writes go
// through one transaction each, as event application runs them.
class LessonsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        service = StartEmptyStore(dir, settings);
        course = AddCourse(QStringLiteral("Math"));
        for (const char* name : {"Ada", "Alan", "Grace"}) {
            Student student;
            student.firstName = QString::fromUtf8(name);
            student.lastName = QStringLiteral("Test");
            service->InsertObject(student);
            students << student;
            memberships << Join(student, course);
        }
        rule = AddRule(course);
    }

    Course AddCourse(const QString& title)
    {
        Course added;
        added.title = title;
        added.courseColor = QStringLiteral("#000000");
        service->InsertObject(added);
        return added;
    }
    CourseMembership Join(const Student& student, const Course& to)
    {
        CourseMembership membership;
        membership.courseFK = to.id;
        membership.studentFK = student.id;
        service->InsertObject(membership);
        return membership;
    }
    AppointmentRule AddRule(const Course& of, bool cancelsLessons = false)
    {
        AppointmentRule added;
        if (of.id != 0) {
            added.courseFK = of.id;
        }
        added.cancelsLessons = cancelsLessons;
        added.firstDay = DateTime(2026, 3, 2);
        added.lastDay = DateTime(2026, 7, 20);
        added.startTime = TimeSpan::FromHours(8);
        added.endTime = TimeSpan::FromHours(9);
        service->InsertObject(added);
        return added;
    }
    // A lesson of the rule on that day at 8:00, or a plain appointment for a rule without course.
    Appointment AddLesson(const AppointmentRule& of, const DateTime& day, std::optional<bool> isDouble = {})
    {
        Appointment lesson;
        lesson.appointmentruleFK = of.id;
        lesson.courseFK = of.courseFK;
        lesson.firstDay = lesson.lastDay = day;
        lesson.startTime = of.startTime;
        lesson.endTime = of.endTime;
        lesson.isDouble = isDouble;
        service->InsertObject(lesson);
        return lesson;
    }
    // Runs the work in one transaction, as the event application does: rolled back on failure.
    template <class Work>
    auto Apply(Work&& work)
    {
        service->BeginTransaction();
        try {
            if constexpr (std::is_void_v<decltype(work(*service))>) {
                work(*service);
                service->Commit();
            } else {
                auto result = work(*service);
                service->Commit();
                return result;
            }
        } catch (...) {
            service->Rollback();
            throw;
        }
    }
    const MemoryTables& Tables() const { return service->Tables(); }

    QTemporaryDir dir;
    FakeSettings settings;
    std::unique_ptr<DataService> service;
    Course course;
    QList<Student> students;
    QList<CourseMembership> memberships;
    AppointmentRule rule;
};

} // namespace vellora::test
