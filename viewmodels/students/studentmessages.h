#pragma once

#include "models/course.h"
#include "models/student.h"

#include <QList>

#include <optional>

namespace vellora {

// A student joined a course, left it, or changed; open course and lesson pages add, remove or
// refresh the student, and lists of students update its row.
struct StudentChangedMessage
{
    enum Kinds
    {
        Added = 0,
        Removed = 1,
        Changed = 2,
    };

    std::optional<vellora::Student> Student;
    std::optional<vellora::Course> Course;
    int Kind = Changed;
};

// Students joined one course at once, as an import adds them: pages follow with one update for the
// whole list, where a message per student would make each of them rebuild once per student.
struct StudentsAddedMessage
{
    QList<vellora::Student> Students;
    vellora::Course Course;
};

// A student's names or school id changed.
struct StudentNameChangedMessage
{
    vellora::Student Student;
};

// The student page shows this student, in this course or (none) in the course it shows.
struct SelectStudentMessage
{
    vellora::Student Student;
    std::optional<vellora::Course> Course;
};

// The student page shows the student it shows in this term's course. The student is the one the
// term chooser was opened for.
struct SelectStudentTermMessage
{
    vellora::Student Student;
    vellora::Course Course;
};

// A student's photo changed (or was removed); lists showing the student load it again.
struct StudentImageChangedMessage
{
    vellora::Student Student;
};

// A student was deleted or left a course: the student lists read every student anew.
struct ReloadStudentMasterDetailMessage
{};

// How students are named in order changed (first or last name, school id first, by gender): lists
// of students sort again.
struct StudentNameSortingChangedMessage
{};

// The student detail pane shows the student in this course (the running course of a chain).
struct StudentDetailSelectedCourseChangedMessage
{
    vellora::Course Course;
};

} // namespace vellora
