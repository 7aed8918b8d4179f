#pragma once

#include "core/dataservice.h"
#include "core/dbconnection.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>

namespace vellora::test {

// A connection to a new database of the current schema without rows.
class SchemaDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.emplace(CreateSchemaDatabase(dir));
    }

    QTemporaryDir dir;
    std::optional<DbConnection> connection;
};

// A started store without demo rows that holds the course "Math" of the students named (last name
// "Test", each with a membership), one weekly rule from 11 May to 20 July 2026 at 8 to 9, and its
// lesson of 11 May.
class CourseStoreTest : public ::testing::Test
{
protected:
    void StartWithCourse(std::initializer_list<const char*> names)
    {
        ASSERT_TRUE(dir.isValid());
        service = StartEmptyStore(dir, settings);

        course.title = QStringLiteral("Math");
        course.courseColor = QStringLiteral("#000000");
        service->InsertObject(course);
        for (const char* name : names) {
            Student student;
            student.firstName = QString::fromUtf8(name);
            student.lastName = QStringLiteral("Test");
            service->InsertObject(student);
            CourseMembership membership;
            membership.courseFK = course.id;
            membership.studentFK = student.id;
            service->InsertObject(membership);
            students << student;
            memberships << membership;
        }
        rule.courseFK = course.id;
        rule.firstDay = DateTime(2026, 5, 11);
        rule.lastDay = DateTime(2026, 7, 20);
        rule.startTime = TimeSpan::FromHours(8);
        rule.endTime = TimeSpan::FromHours(9);
        service->InsertObject(rule);
        lesson = NewLesson(rule, DateTime(2026, 5, 11));
    }

    Appointment NewLesson(const AppointmentRule& ofRule, DateTime day)
    {
        Appointment appointment;
        appointment.appointmentruleFK = ofRule.id;
        appointment.courseFK = course.id;
        appointment.firstDay = appointment.lastDay = day;
        appointment.startTime = ofRule.startTime;
        appointment.endTime = ofRule.endTime;
        service->InsertObject(appointment);
        return appointment;
    }

    QTemporaryDir dir;
    FakeSettings settings;
    std::unique_ptr<DataService> service;
    Course course;
    QList<Student> students;
    QList<CourseMembership> memberships;
    AppointmentRule rule;
    Appointment lesson;
};

} // namespace vellora::test
