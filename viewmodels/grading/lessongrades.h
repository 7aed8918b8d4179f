#pragma once

#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class StudentViewModel;

// What the grading tab of a lesson shows, read as plain records on a worker thread: the items
// graded at the lesson and a row of every member with his grade for one of them. The view models
// are made from it on the thread they live on, never on the worker.
struct LessonGrades
{
    using Item = CourseAppointmentGradeViewModel::Loaded;
    using Row = StudentInCourseAppointmentGradeViewModel::Loaded;

    QList<Item> Items;
    QList<Row> Rows;

    // The items graded at the lesson; none when it holds no grades.
    static QList<Item> ReadItems(const GradingServices::Reads& data, const Course& course,
                                 const Appointment& lesson);
    static Item ReadItem(const GradingServices::Reads& data, const Course& course,
                         const GradingCriteria& criteria);
    // The items, and the rows with the grades of the last item: the one a load selects. Every member
    // comes in the settings' student order, with an unsaved attendance where none is stored.
    static LessonGrades Read(const GradingServices::Reads& data, const Course& course,
                             const Appointment& lesson);

    static CourseAppointmentGradeViewModel* MakeItem(const GradingServices& services, const Course& course,
                                                     const Appointment& lesson, Item item, QObject* parent);
    static QList<CourseAppointmentGradeViewModel*> MakeItems(const GradingServices& services,
                                                             const Course& course, const Appointment& lesson,
                                                             QList<Item> items, QObject* parent);
    static QList<StudentInCourseAppointmentGradeViewModel*>
    MakeRows(const GradingServices& services, const Course& course, const Appointment& lesson,
             QList<Row> rows, const std::function<std::unique_ptr<StudentViewModel>()>& createStudent,
             QObject* parent);
};

} // namespace vellora
