/*
 * Turns a dialog's template name into the address of the QML file that shows it, in two steps: the
 * name leads to a control, and a locator leads from the control to a file. Construction fills the
 * name table, from the program's table unless another is passed in, and then adds the variant
 * names; nothing changes the table afterwards. A lookup goes through ControlOf and then m_locate.
 * The constructor that takes dialogs uses ControlOf too, to check them against the filled table
 * before it sets its locator.
 */
#include "dialogcontrolfactory.h"

#include "uifile.h"

#include "common/error.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

// Built once at the first call and kept, so the reference stays valid. The left name is what
// callers show, the right one the control's type name; they need not agree, as with
// ChangePasswordView, which builds ChangePasswordControl. A name without "Control" or "View" in
// it, such as ChooseTerm, gets no variants, and ChooseTermControl is known only because it has a
// row of its own.
const std::vector<DialogControlFactory::Registration>& DialogControlFactory::ProgramTemplates()
{
    static const std::vector<Registration> registrations{
        {u"AddAttendanceDialogView"_s, u"AddAttendanceDialogView"_s},
        {u"AddCourseControl"_s, u"AddCourseControl"_s},
        {u"AddContactInfoView"_s, u"AddContactInfoView"_s},
        {u"EditContactInfoView"_s, u"EditContactInfoView"_s},
        {u"AddGradingKeyControl"_s, u"AddGradingKeyControl"_s},
        {u"AddStudentControl"_s, u"AddStudentControl"_s},
        {u"AttendanceLegendView"_s, u"AttendanceLegendView"_s},
        {u"ChangePasswordView"_s, u"ChangePasswordControl"_s},
        {u"ChooseOneNotePage"_s, u"ChooseOneNotePageView"_s},
        {u"CreateGradingCriteriaControl"_s, u"CreateGradingCriteriaControl"_s},
        {u"DeleteCourseControl"_s, u"DeleteCourseControl"_s},
        {u"EditAttendanceControl"_s, u"EditAttendanceControl"_s},
        {u"ExportCourseToExcelControl"_s, u"ExportCourseToExcelView"_s},
        {u"EditCourseControl"_s, u"EditCourseControl"_s},
        {u"FeedbackControl"_s, u"FeedbackControl"_s},
        {u"ScheduleOptionsView"_s, u"ScheduleOptionsView"_s},
        {u"StudentsPickerControl"_s, u"StudentsPickerControl"_s},
        {u"SyncInProgressDialogControl"_s, u"SyncInProgressDialogControl"_s},
        {u"UpdateHistoryDialogControl"_s, u"UpdateHistoryDialogControl"_s},
        {u"ChooseTerm"_s, u"ChooseTermControl"_s},
        {u"EditAttendanceRemark"_s, u"EditAttendanceRemarkView"_s},
        {u"EditStudentNameControl"_s, u"EditStudentNameView"_s},
        {u"EditAttendanceRemarkView"_s, u"EditAttendanceRemarkView"_s},
        {u"ChooseOneNotePageView"_s, u"ChooseOneNotePageView"_s},
        {u"CheckLoginPasswordView"_s, u"CheckLoginPasswordView"_s},
        {u"WebDavLoginView"_s, u"WebDavLoginView"_s},
        {u"ChooseTermControl"_s, u"ChooseTermControl"_s},
        {u"ImportStudentsControl"_s, u"ImportStudentsView"_s},
        {u"AddGradeAtDateDialogControl"_s, u"AddGradeAtDateDialogControl"_s},
        {u"AddGradeDialogControl"_s, u"AddGradeDialogControl"_s},
        {u"ChooseGradeControl"_s, u"ChooseGradeControl"_s},
        {u"EditFinalScoreControl"_s, u"EditFinalScoreControl"_s},
        {u"EditGradingCriteriaControl"_s, u"EditGradingCriteriaControl"_s},
        {u"EditGradingCriteriaWeightControl"_s, u"EditGradingCriteriaWeightControl"_s},
        {u"OverwriteGradeControl"_s, u"OverwriteGradeControl"_s},
        {u"SelectStudentsNotYetGradedControl"_s, u"SelectStudentsNotYetGradedControl"_s},
        {u"SelectStudentsToGradeControl"_s, u"SelectStudentsToGradeControl"_s},
        {u"AddAppointmentControl"_s, u"AddAppointmentControl"_s},
        {u"AddLessonControl"_s, u"AddLessonControl"_s},
        {u"CancelAppointmentControl"_s, u"CancelAppointmentControl"_s},
        {u"ChangeLessonPlanQuickControl"_s, u"ChangeLessonPlanQuickControl"_s},
        // The three edit scopes of title and notes share one control.
        {u"EditAppointmentRuleTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s},
        {u"EditAppointmentTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s},
        {u"EditAppointmentsTitleNotesControl"_s, u"EditAppointmentTitleNotesControl"_s},
        {u"AcceptCancelDaysView"_s, u"AcceptCancelDaysView"_s},
        {u"ConnectToCalendarView"_s, u"ConnectToCalendarView"_s},
        {u"ChooseCalendarsView"_s, u"ChooseCalendarsView"_s},
        {u"AddChecklistDialogControl"_s, u"AddChecklistDialogView"_s},
        {u"EditChecklistTemplate"_s, u"EditChecklistView"_s},
        {u"AddTodoListDialogView"_s, u"AddTodoListDialogView"_s},
    };
    return registrations;
}

// Delegates with an empty locator first, because the table has to be filled before ControlOf can
// check the dialogs.
DialogControlFactory::DialogControlFactory(const std::vector<Dialog>& dialogs)
    : DialogControlFactory(Locator())
{
    // Each feature names its dialogs by the template names its callers use; a name the table does
    // not know, or two files for one control, is a mistake of the program's composition.
    auto files = std::make_shared<QHash<QString, QString>>();
    for (const Dialog& dialog : dialogs) {
        const QString control = ControlOf(dialog.Template);
        if (control.isEmpty()) {
            throw InvalidOperationError(
                u"The dialog template %1 is not in the table."_s.arg(dialog.Template));
        }
        const QString known = files->value(control);
        // Several templates may share a control as long as they name the same file:
        // EditAppointmentRuleTitleNotesControl and EditAppointmentsTitleNotesControl both lead to
        // EditAppointmentTitleNotesControl.
        if (!known.isEmpty() && known != dialog.File) {
            throw InvalidOperationError(
                u"The control %1 is registered with the files %2 and %3."_s.arg(control, known, dialog.File));
        }
        files->insert(control, dialog.File);
    }
    // The locator shares ownership of the file table, which must outlive this constructor. A
    // control that no dialog named gives an empty address, which CreateControl turns into an
    // error.
    m_locate = [files](const QString& control) {
        const QString file = files->value(control);
        return file.isEmpty() ? QUrl() : UiFile(file);
    };
}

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

// A name added twice keeps its first place in m_order, but the later control replaces the earlier
// one.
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
    // The loop runs over a copy because Add appends to m_order meanwhile.
    for (const QString& name : registered) {
        const QString control = m_controls.value(name);
        // A replacement leaves the name unchanged when the word is not in it, and the test below
        // drops those. ChangePasswordView yields only ChangePasswordTemplate, whereas
        // AddGradeDialogControl yields AddGradeDialogDataTemplate, AddGradeDialogTemplate and
        // AddGradeDialogView.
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
    // "DataTemplate" has to be replaced before "Template", or ChangePasswordDataTemplate would
    // become ChangePasswordDataControl.
    const QString asControl =
        QString(templateName).replace(u"DataTemplate"_s, u"Control"_s).replace(u"Template"_s, u"Control"_s);
    if (m_controls.contains(asControl)) {
        return m_controls.value(asControl);
    }
    // ChangePasswordDataTemplate gets this far: it is no registered variant, and
    // ChangePasswordControl is a control but not a registered name, so ChangePasswordView is what
    // finds the control. An unknown name ends here with an empty string.
    const QString asView =
        QString(templateName).replace(u"DataTemplate"_s, u"View"_s).replace(u"Template"_s, u"View"_s);
    return m_controls.value(asView);
}

// The error type tells the cases apart: ArgumentError for an empty or unknown name,
// InvalidOperationError for a known name whose control has no file.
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
    // A factory without a locator is treated like one that cannot find the control.
    const QUrl source = m_locate ? m_locate(control) : QUrl();
    if (source.isEmpty()) {
        throw InvalidOperationError(
            u"The control %1 of the template %2 is not available."_s.arg(control, templateName));
    }
    return source;
}

} // namespace vellora
