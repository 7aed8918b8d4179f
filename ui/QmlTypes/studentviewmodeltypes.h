/*
 * Makes the view models of the student dialogs, lists and pages known to QML by type, so that
 * views can name them, while C++ alone makes the objects. Each entry pairs a type with a sentence
 * saying where its objects come from. Views are handed finished objects by other view models, by a
 * command or by the navigation. No logic runs here; a view model that a student view should name
 * needs its header and an entry.
 */
#pragma once

#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studenttoimportviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The student view models that the student dialogs name, registered here because the view models
// need Qt Core only.
namespace vellora::qmltypes {

VELLORA_QML_UNCREATABLE_TYPE(StudentViewModel, "Made by the lists that show students.");
VELLORA_QML_UNCREATABLE_TYPE(StudentListModel, "Made by the view models that list students.");
VELLORA_QML_UNCREATABLE_TYPE(CourseListModel, "Made by the view models that list courses.");
VELLORA_QML_UNCREATABLE_TYPE(StudentsPickerViewModel, "Made by the page that opens the picker.");
VELLORA_QML_UNCREATABLE_TYPE(AddStudentToCourseViewModel, "Made by the command that adds a student.");
VELLORA_QML_UNCREATABLE_TYPE(EditStudentNameViewModel, "Made by the student page.");
VELLORA_QML_UNCREATABLE_TYPE(StudentAvatarViewModel,
                             "Made by the student rows and the student detail header.");
VELLORA_QML_UNCREATABLE_TYPE(ImportStudentsSettingsViewModel, "One import for the whole program.");
VELLORA_QML_UNCREATABLE_TYPE(StudentToImportViewModel, "Made by the import.");
// The import shows its students through a list model as well as single rows, so both types have an
// entry. The list model has no include of its own name here; its declaration comes in with the
// headers above.
VELLORA_QML_UNCREATABLE_TYPE(StudentToImportListModel, "Made by the import.");
VELLORA_QML_UNCREATABLE_TYPE(EditStudentViewModel, "Made by the page that edits a student.");
VELLORA_QML_UNCREATABLE_TYPE(StudentPageViewModel, "Made by the navigation for the student page.");
// The collection of remarks and the single remark are separate types, and a view that names both
// needs both entries.
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseRemarksViewModel, "Made by a student in a course.");
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseRemarkViewModel, "Made by a student in a course.");

} // namespace vellora::qmltypes
