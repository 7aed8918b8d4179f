/*
 * Provides a fixture whose tests start from an empty store in a temporary folder. SetUp opens the
 * store, and the helpers insert records straight into it and return them with the ids they
 * received. Those ids link the records, so a course and a student must be added before Enrol, and
 * a membership must exist before Attend.
 */
#pragma once

#include "core/dataservice.h"
#include "fakesettings.h"
#include "mainfakes.h"

#include "common/datetimeextensions.h"
#include "models/attendance.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vellora::test {

// A started store without demo rows, and helpers that add what the home page and the start-up
// notices read: courses, students, memberships and attendances in lessons of one weekly rule.
class HomeStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = StartEmptyStore(dir, settings);
    }

    Course AddCourse(const QString& title, bool hidden = false)
    {
        Course course;
        course.title = title;
        course.courseColor = QStringLiteral("#336699");
        course.isHidden = hidden;
        // The insert fills in the id of the object passed to it, which callers need for their
        // foreign keys, so the object is returned after the insert.
        data->InsertObject(course);
        return course;
    }

    Student AddStudent(const QString& firstName, const QString& lastName,
                       std::optional<DateTime> birthday = std::nullopt)
    {
        Student student;
        student.firstName = firstName;
        student.lastName = lastName;
        if (birthday) {
            student.birthday = DateTimeExtensions::ToSqliteDateTime(*birthday);
        }
        data->InsertObject(student);
        return student;
    }

    CourseMembership Enrol(const Course& course, const Student& student)
    {
        CourseMembership membership;
        membership.courseFK = course.id;
        membership.studentFK = student.id;
        data->InsertObject(membership);
        return membership;
    }

    // One more lesson of the course (single or double) with the student's attendance in it.
    Attendance Attend(const Course& course, const CourseMembership& membership, AttendanceStatusEnum status,
                      bool doubleLesson = false, bool homeworkMissing = false, bool materialsMissing = false)
    {
        AppointmentRule rule;
        rule.courseFK = course.id;
        // Each call takes the next week: the first lesson falls on 7 September 2026, the second on
        // 14 September. The rule starts and ends on that day, so it covers one lesson.
        rule.firstDay = DateTime(2026, 9, 7).AddDays(7 * lessons);
        rule.lastDay = rule.firstDay;
        rule.startTime = TimeSpan::FromHours(8);
        rule.endTime = TimeSpan::FromHours(doubleLesson ? 10 : 9);
        rule.isDouble = doubleLesson;
        data->InsertObject(rule);
        Appointment lesson;
        lesson.appointmentruleFK = rule.id;
        lesson.courseFK = course.id;
        lesson.firstDay = lesson.lastDay = rule.firstDay;
        lesson.startTime = rule.startTime;
        lesson.endTime = rule.endTime;
        data->InsertObject(lesson);
        // Counted up only after both inserts have used the date, so that the next call lands a
        // week later.
        ++lessons;

        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = membership.id;
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        attendance.homeworkMissing = homeworkMissing;
        attendance.materialsMissing = materialsMissing;
        data->InsertObject(attendance);
        return attendance;
    }

    // Declared before the store: members are destroyed in reverse order, so the store goes first
    // and its folder and settings outlive it.
    QTemporaryDir dir;
    FakeSettings settings;
    std::unique_ptr<DataService> data;
    int lessons = 0;
};

} // namespace vellora::test
