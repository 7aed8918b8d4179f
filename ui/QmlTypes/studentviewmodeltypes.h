#pragma once

#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/students/addstudenttocourseviewmodel.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentincourseviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentpageviewmodel.h"
#include "viewmodels/students/studentspickerviewmodel.h"
#include "viewmodels/students/studenttoimportviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QtQml/qqml.h>

// The student view models that the student dialogs name, registered here because the view models
// need Qt Core only.
namespace vellora::qmltypes {

struct StudentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentViewModel)
    QML_NAMED_ELEMENT(StudentViewModel)
    QML_UNCREATABLE("Made by the lists that show students.")
};

struct StudentListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentListModel)
    QML_NAMED_ELEMENT(StudentListModel)
    QML_UNCREATABLE("Made by the view models that list students.")
};

struct CourseListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseListModel)
    QML_NAMED_ELEMENT(CourseListModel)
    QML_UNCREATABLE("Made by the view models that list courses.")
};

struct StudentsPickerViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentsPickerViewModel)
    QML_NAMED_ELEMENT(StudentsPickerViewModel)
    QML_UNCREATABLE("Made by the page that opens the picker.")
};

struct AddStudentToCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddStudentToCourseViewModel)
    QML_NAMED_ELEMENT(AddStudentToCourseViewModel)
    QML_UNCREATABLE("Made by the command that adds a student.")
};

struct EditStudentNameViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditStudentNameViewModel)
    QML_NAMED_ELEMENT(EditStudentNameViewModel)
    QML_UNCREATABLE("Made by the student page.")
};

struct StudentAvatarViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentAvatarViewModel)
    QML_NAMED_ELEMENT(StudentAvatarViewModel)
    QML_UNCREATABLE("Made by the student rows and the student detail header.")
};

struct ImportStudentsSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ImportStudentsSettingsViewModel)
    QML_NAMED_ELEMENT(ImportStudentsSettingsViewModel)
    QML_UNCREATABLE("One import for the whole program.")
};

struct StudentToImportViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentToImportViewModel)
    QML_NAMED_ELEMENT(StudentToImportViewModel)
    QML_UNCREATABLE("Made by the import.")
};

struct StudentToImportListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentToImportListModel)
    QML_NAMED_ELEMENT(StudentToImportListModel)
    QML_UNCREATABLE("Made by the import.")
};

struct EditStudentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditStudentViewModel)
    QML_NAMED_ELEMENT(EditStudentViewModel)
    QML_UNCREATABLE("Made by the page that edits a student.")
};

struct StudentPageViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentPageViewModel)
    QML_NAMED_ELEMENT(StudentPageViewModel)
    QML_UNCREATABLE("Made by the navigation for the student page.")
};

struct StudentInCourseRemarksViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseRemarksViewModel)
    QML_NAMED_ELEMENT(StudentInCourseRemarksViewModel)
    QML_UNCREATABLE("Made by a student in a course.")
};

struct StudentInCourseRemarkViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseRemarkViewModel)
    QML_NAMED_ELEMENT(StudentInCourseRemarkViewModel)
    QML_UNCREATABLE("Made by a student in a course.")
};

} // namespace vellora::qmltypes
