#pragma once

#include "viewmodels/common/messenger.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"

#include "core/dataservice.h"

#include <memory>

namespace vellora::test {

// What the student page's factory is given as the program wires it, over a store and the given shell
// services: the student's courses, contacts and grades in a course. Every service must outlive the
// factory made of it.
inline RequestScopeServices StudentPageScopeOver(DataService& data, ICommandService& commands,
                                                 IVelloraSettingsService& settings,
                                                 IContentDialogService& dialogs, IMessageBoxService& boxes,
                                                 IEmailService& mail, ICallService& calls,
                                                 INavigationService& navigation, Messenger& messenger,
                                                 ContactPresetsViewModel& presets, StudentServices students)
{
    RequestScopeServices scope{
        data, settings, CourseViewModelServices{data, commands, dialogs, boxes, mail, navigation, messenger},
        ContactServices{messenger, mail, calls, boxes, presets}, std::move(students)};
    scope.studentsInCourse.createGrades = [d = &data, c = &commands, dl = &dialogs, b = &boxes, s = &settings,
                                           n = &navigation, m = &messenger] {
        return std::make_unique<StudentInCourseGradesViewModel>(GradingServices{*d, *c, *dl, *b, *s, *n, *m});
    };
    return scope;
}

} // namespace vellora::test
