#pragma once

#include "coursefixture.h"

#include "models/gradingsystemextensions.h"
#include "viewmodels/grading/gradingservices.h"

namespace vellora::test {

// Grading view models on a store of their own with the real command service; a course comes with
// the default grading tree of its scale (Class Participation with Homework, Oral, Presentations and
// Tests; Written exam).
class GradingStoreTest : public CourseStoreTest
{
protected:
    GradingServices Grading()
    {
        return GradingServices{*data, *commands, dialogs, outside, settings, pages, messenger};
    }

    Course AddGradedCourse(const QString& title, GradingSystemEnum system = GradingSystemEnum::Germany1To6)
    {
        return *Await(commands->AddCourse(title, QStringLiteral("#FF336699"), static_cast<int>(system)));
    }

    // The stored node of the course with the title.
    GradingCriteria Node(const Course& course, const QString& title)
    {
        for (const GradingCriteria& node : data->GetGradingCriterias(course)) {
            if (node.title == title) {
                return node;
            }
        }
        ADD_FAILURE() << "no node " << title.toStdString();
        return {};
    }

    GradingCriteria AddItem(const Course& course, const QString& parentTitle, const QString& title)
    {
        return *Await(commands->AddNewGradeAtDate(Node(course, parentTitle).id, title, course.id,
                                                  DateTime(2026, 10, 1), -1, -1, 1));
    }
};

} // namespace vellora::test
