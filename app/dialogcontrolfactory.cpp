#include "dialogcontrolfactory.h"

#include "uifile.h"

#include "common/error.h"

using namespace Qt::StringLiterals;

namespace vellora {

const std::vector<DialogControlFactory::Registration>& DialogControlFactory::ProgramTemplates()
{
    static const std::vector<Registration> registrations{
        {u"AddAttendanceDialogView"_s, u"AddAttendanceDialogView"_s,
         u"Views/Home/Agenda/AddAttendanceDialogView.qml"_s},
        {u"AddCourseControl"_s, u"AddCourseControl"_s, u"Views/Courses/AddCourseControl.qml"_s},
        {u"AddContactInfoView"_s, u"AddContactInfoView"_s,
         u"Views/Home/Students/Detail/ContactInfo/AddContactInfoView.qml"_s},
        {u"EditContactInfoView"_s, u"EditContactInfoView"_s,
         u"Views/Home/Students/Detail/ContactInfo/EditContactInfoView.qml"_s},
        {u"AddGradingKeyControl"_s, u"AddGradingKeyControl"_s, u"Views/Grading/AddGradingKeyControl.qml"_s},
        {u"AddStudentControl"_s, u"AddStudentControl"_s, u"Views/Students/AddStudentControl.qml"_s},
        {u"AttendanceLegendView"_s, u"AttendanceLegendView"_s, u"Views/Courses/AttendanceLegendView.qml"_s},
        {u"ChangePasswordView"_s, u"ChangePasswordControl"_s,
         u"Controls/Dialogs/ChangePasswordControl.qml"_s},
        {u"ChooseOneNotePage"_s, u"ChooseOneNotePageView"_s},
        {u"CreateGradingCriteriaControl"_s, u"CreateGradingCriteriaControl"_s,
         u"Views/Grading/CreateGradingCriteriaControl.qml"_s},
        {u"DeleteCourseControl"_s, u"DeleteCourseControl"_s, u"Views/Courses/DeleteCourseControl.qml"_s},
        {u"EditAttendanceControl"_s, u"EditAttendanceControl"_s,
         u"Views/Lesson/Attendances/EditAttendanceControl.qml"_s},
        {u"ExportCourseToExcelControl"_s, u"ExportCourseToExcelView"_s,
         u"Views/Courses/ExportCourseToExcelView.qml"_s},
        {u"EditCourseControl"_s, u"EditCourseControl"_s, u"Views/Courses/EditCourseControl.qml"_s},
        {u"FeedbackControl"_s, u"FeedbackControl"_s, u"Controls/Dialogs/FeedbackControl.qml"_s},
        {u"ScheduleOptionsView"_s, u"ScheduleOptionsView"_s, u"Views/Schedule/ScheduleOptionsView.qml"_s},
        {u"StudentsPickerControl"_s, u"StudentsPickerControl"_s,
         u"Views/Students/StudentsPickerControl.qml"_s},
        {u"SyncInProgressDialogControl"_s, u"SyncInProgressDialogControl"_s,
         u"Views/Settings/SyncInProgressDialogControl.qml"_s},
        {u"UpdateHistoryDialogControl"_s, u"UpdateHistoryDialogControl"_s,
         u"Controls/Dialogs/UpdateHistoryDialogControl.qml"_s},
        {u"ChooseTerm"_s, u"ChooseTermControl"_s, u"Controls/ChooseTermControl.qml"_s},
        {u"EditAttendanceRemark"_s, u"EditAttendanceRemarkView"_s,
         u"Views/Lesson/Attendances/EditAttendanceRemarkView.qml"_s},
        {u"EditStudentNameControl"_s, u"EditStudentNameView"_s, u"Views/Students/EditStudentNameView.qml"_s},
        {u"EditAttendanceRemarkView"_s, u"EditAttendanceRemarkView"_s,
         u"Views/Lesson/Attendances/EditAttendanceRemarkView.qml"_s},
        {u"ChooseOneNotePageView"_s, u"ChooseOneNotePageView"_s,
         u"Views/Lesson/Planning/ChooseOneNotePageView.qml"_s},
        {u"CheckLoginPasswordView"_s, u"CheckLoginPasswordView"_s,
         u"Views/Settings/CheckLoginPasswordView.qml"_s},
        {u"WebDavLoginView"_s, u"WebDavLoginView"_s, u"Views/Settings/WebDavLoginView.qml"_s},
        {u"ChooseTermControl"_s, u"ChooseTermControl"_s, u"Controls/ChooseTermControl.qml"_s},
        {u"ImportStudentsControl"_s, u"ImportStudentsView"_s, u"Views/Students/ImportStudentsView.qml"_s},
        {u"AddGradeAtDateDialogControl"_s, u"AddGradeAtDateDialogControl"_s,
         u"Views/Grading/AddGradeAtDateDialogControl.qml"_s},
        {u"AddGradeDialogControl"_s, u"AddGradeDialogControl"_s,
         u"Views/Grading/AddGradeDialogControl.qml"_s},
        {u"ChooseGradeControl"_s, u"ChooseGradeControl"_s, u"Views/Grading/ChooseGradeControl.qml"_s},
        {u"EditFinalScoreControl"_s, u"EditFinalScoreControl"_s,
         u"Views/Grading/EditFinalScoreControl.qml"_s},
        {u"EditGradingCriteriaControl"_s, u"EditGradingCriteriaControl"_s,
         u"Views/Grading/EditGradingCriteriaControl.qml"_s},
        {u"EditGradingCriteriaWeightControl"_s, u"EditGradingCriteriaWeightControl"_s,
         u"Views/Grading/EditGradingCriteriaWeightControl.qml"_s},
        {u"OverwriteGradeControl"_s, u"OverwriteGradeControl"_s,
         u"Views/Grading/OverwriteGradeControl.qml"_s},
        {u"SelectStudentsNotYetGradedControl"_s, u"SelectStudentsNotYetGradedControl"_s,
         u"Views/Grading/SelectStudentsNotYetGradedControl.qml"_s},
        {u"SelectStudentsToGradeControl"_s, u"SelectStudentsToGradeControl"_s,
         u"Views/Grading/SelectStudentsToGradeControl.qml"_s},
        {u"AddAppointmentControl"_s, u"AddAppointmentControl"_s,
         u"Views/Schedule/AddAppointmentControl.qml"_s},
        {u"AddLessonControl"_s, u"AddLessonControl"_s, u"Views/Schedule/AddLessonControl.qml"_s},
        {u"CancelAppointmentControl"_s, u"CancelAppointmentControl"_s,
         u"Views/Schedule/CancelAppointmentControl.qml"_s},
        {u"ChangeLessonPlanQuickControl"_s, u"ChangeLessonPlanQuickControl"_s,
         u"Views/Schedule/ChangeLessonPlanQuickControl.qml"_s},
        // The three edit scopes of title and notes share one control.
        {u"EditAppointmentRuleTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s,
         u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s},
        {u"EditAppointmentTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s,
         u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s},
        {u"EditAppointmentsTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s,
         u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s},
        {u"AcceptCancelDaysView"_s, u"AcceptCancelDaysView"_s, u"Views/Schedule/AcceptCancelDaysView.qml"_s},
        {u"ConnectToCalendarView"_s, u"ConnectToCalendarView"_s,
         u"Views/Schedule/ConnectToCalendarView.qml"_s},
        {u"ChooseCalendarsView"_s, u"ChooseCalendarsView"_s, u"Views/Schedule/ChooseCalendarsView.qml"_s},
        {u"AddChecklistDialogControl"_s, u"AddChecklistDialogView"_s,
         u"Views/Checklists/AddChecklistDialogView.qml"_s},
        {u"EditChecklistTemplate"_s, u"EditChecklistView"_s, u"Views/Checklists/EditChecklistView.qml"_s},
        {u"AddTodoListDialogView"_s, u"AddTodoListDialogView"_s,
         u"Views/Checklists/AddTodoListDialogView.qml"_s},
    };
    return registrations;
}

namespace {

QUrl ProgramFile(const QString& control)
{
    for (const DialogControlFactory::Registration& registration : DialogControlFactory::ProgramTemplates()) {
        if (registration.Control == control && !registration.File.isEmpty()) {
            return UiFile(registration.File);
        }
    }
    return QUrl();
}

} // namespace

DialogControlFactory::DialogControlFactory()
    : DialogControlFactory(&ProgramFile)
{}

DialogControlFactory::DialogControlFactory(Locator locate)
    : DialogControlFactory(std::move(locate), ProgramTemplates())
{}

DialogControlFactory::DialogControlFactory(Locator locate, const std::vector<Registration>& registrations)
    : m_locate(std::move(locate))
{
    for (const Registration& registration : registrations) {
        Add(registration.Name, registration.Control);
    }
    RegisterTemplateVariations();
}

void DialogControlFactory::Add(const QString& name, const QString& control)
{
    if (!m_controls.contains(name)) {
        m_order << name;
    }
    m_controls.insert(name, control);
}

void DialogControlFactory::RegisterTemplateVariations()
{
    // Over the registered names only: variants are not varied again, and a known name is kept.
    const QStringList registered = m_order;
    for (const QString& name : registered) {
        const QString control = m_controls.value(name);
        const QString variants[] = {
            QString(name).replace(u"Control"_s, u"DataTemplate"_s),
            QString(name).replace(u"View"_s, u"Template"_s),
            QString(name).replace(u"Control"_s, u"Template"_s),
            QString(name).replace(u"Control"_s, u"View"_s),
        };
        for (const QString& variant : variants) {
            if (variant != name && !m_controls.contains(variant)) {
                Add(variant, control);
            }
        }
    }
}

QString DialogControlFactory::ControlOf(const QString& templateName) const
{
    if (m_controls.contains(templateName)) {
        return m_controls.value(templateName);
    }
    const QString asControl =
        QString(templateName).replace(u"DataTemplate"_s, u"Control"_s).replace(u"Template"_s, u"Control"_s);
    if (m_controls.contains(asControl)) {
        return m_controls.value(asControl);
    }
    const QString asView =
        QString(templateName).replace(u"DataTemplate"_s, u"View"_s).replace(u"Template"_s, u"View"_s);
    return m_controls.value(asView);
}

QUrl DialogControlFactory::CreateControl(const QString& templateName) const
{
    if (templateName.isEmpty()) {
        throw ArgumentError(u"Template cannot be null or empty"_s);
    }
    const QString control = ControlOf(templateName);
    if (control.isEmpty()) {
        throw ArgumentError(
            u"Unknown template: %1. Available templates: %2"_s.arg(templateName, m_order.join(u", "_s)));
    }
    const QUrl source = m_locate ? m_locate(control) : QUrl();
    if (source.isEmpty()) {
        throw InvalidOperationError(
            u"The control %1 of the template %2 is not available."_s.arg(control, templateName));
    }
    return source;
}

} // namespace vellora
