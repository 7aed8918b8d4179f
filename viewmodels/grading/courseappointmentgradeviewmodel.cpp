/*
 * Shows one graded item of a lesson as texts and runs the dialogs that edit it, change its weight
 * or delete it. Init must come first: it fills the course, appointment, criteria, parent and key
 * that the texts and commands work from. The commands lead into coroutines that wait for a dialog
 * or the store, and this object may be destroyed during such a wait. They therefore work on local
 * copies afterwards or test a QPointer before touching a member.
 */
#include "courseappointmentgradeviewmodel.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

CourseAppointmentGradeViewModel::CourseAppointmentGradeViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

void CourseAppointmentGradeViewModel::Init(const vellora::Course& course,
                                           const vellora::Appointment& appointment,
                                           const vellora::GradingCriteria& criteria)
{
    Init(course, appointment, Read(m_services.data, course, criteria));
}

// Uses its arguments and no member, so the reading can be done apart from taking the result over
// in the Init that accepts a Loaded.
CourseAppointmentGradeViewModel::Loaded
CourseAppointmentGradeViewModel::Read(const GradingServices::Reads& data, const vellora::Course& course,
                                      const vellora::GradingCriteria& criteria)
{
    // The values are matched by position: criteria, parent, key.
    return Loaded{criteria, data.grading->GetParent(course, criteria), data.grading->GetGradingKey(criteria)};
}

void CourseAppointmentGradeViewModel::Init(const vellora::Course& course,
                                           const vellora::Appointment& appointment, Loaded loaded)
{
    m_course = course;
    m_appointment = appointment;
    m_criteria = std::move(loaded.Criteria);
    m_parent = std::move(loaded.Parent);
    m_key = std::move(loaded.Key);
}

QString CourseAppointmentGradeViewModel::Color() const
{
    const QString color = m_course.courseColor.value_or(QString());
    // A missing colour and an empty one both end as white.
    return color.isEmpty() ? u"#FFFFFF"_s : color;
}

QString CourseAppointmentGradeViewModel::SelectionDisplayTitle() const
{
    return CategoryDisplayTitle() + u" -> "_s + DisplayTitle();
}

// With a maximum of 20, a percent key gives "% - 20 " plus the word for points, and a key without
// percent gives "20 " plus that word. A percent key without a maximum gives only "% ", trailing
// space included. No key gives an empty text.
QString CourseAppointmentGradeViewModel::DisplayGradingKey() const
{
    if (!m_key) {
        return QString();
    }
    QString text;
    if (m_key->usePercent) {
        text += u"% "_s;
    }
    if (m_key->maxPoints) {
        if (m_key->usePercent) {
            text += u"- "_s;
        }
        text += QString::number(GradingSystemExtensions::GetMaxPoints(m_criteria, &*m_key)) + u' ' +
                Resources::Points();
    }
    return text;
}

QString CourseAppointmentGradeViewModel::DeleteMessage() const
{
    return Resources::Format(Resources::RemoveGradingCriteriaMessage(), DisplayTitle());
}

Command* CourseAppointmentGradeViewModel::EditCommand()
{
    return LazyCommand(m_edit, this, [this]() { return ShowEditGradingCategoryDialog(); });
}

Command* CourseAppointmentGradeViewModel::EditWeightCommand()
{
    return LazyCommand(m_editWeight, this, [this]() { return EditWeight(); });
}

Command* CourseAppointmentGradeViewModel::ShowDeleteFlyoutCommand()
{
    return LazyCommand(m_showDelete, this, [this]() { return ShowDeleteFlyout(); });
}

Command* CourseAppointmentGradeViewModel::DeleteCommand()
{
    // Deletes without asking; the question is put by ShowDeleteFlyout, which then runs this
    // command.
    return LazyCommand(m_delete, this, [this]() { return Delete(); });
}

QCoro::Task<void> CourseAppointmentGradeViewModel::ShowEditGradingCategoryDialog()
{
    QPointer<CourseAppointmentGradeViewModel> self(this);
    const GradingServices services = m_services;
    // The scope is a child of this object and is destroyed with it, so the early return below has
    // nothing left to release.
    auto* scope = new QObject(this);
    const LegacyViewModels legacy =
        LegacyViewModelsHelper(services).GetLegacyViewModels(m_course, m_criteria, scope);
    EditGradingCategoryViewModel* node = legacy.Node;
    // An item moves only between categories, never to the final score itself.
    node->SetHideFinalScoreAsParent(true);
    // No command is passed for the save button, because the confirm command runs after the dialog
    // closes, where its success can be awaited.
    DialogRequest request(node, Resources::EditGradingRecord(), GradingTemplates::EditGradingCriteria,
                          Resources::Save(), nullptr, Resources::Cancel());
    const int result = co_await services.dialogs.ShowAsync(request);
    if (!self) {
        co_return;
    }
    if (result == 1) {
        // The texts change once the store has the change, not before.
        const bool saved = co_await node->ConfirmChangesCommand()->ExecuteAsync();
        // Saving is a second wait, so the pointer is tested again. A failed save leaves the
        // criteria and the texts as they were.
        if (self && saved) {
            m_criteria = node->GradingCriteria();
            if (m_criteria.gradingcriteriaFK) {
                // The edit may have moved the item to another category, so the parent is read
                // again by its new id.
                m_parent = services.data.grading->GetGradingCriteria(*m_criteria.gradingcriteriaFK);
            }
            Q_EMIT textsChanged();
        }
    }
    if (self) {
        // Deletion is left to the event loop, so nothing under the scope is destroyed while its
        // own code may still be running.
        scope->deleteLater();
    }
}

QCoro::Task<void> CourseAppointmentGradeViewModel::EditWeight()
{
    QPointer<CourseAppointmentGradeViewModel> self(this);
    const GradingServices services = m_services;
    auto* scope = new QObject(this);
    const LegacyViewModels legacy =
        LegacyViewModelsHelper(services).GetLegacyViewModels(m_course, m_criteria, scope);
    // Here the confirm command travels with the request, so the dialog's result is not needed
    // afterwards.
    DialogRequest request(legacy.Node, DisplayTitle(), GradingTemplates::EditGradingCriteriaWeight,
                          Resources::Change(), legacy.Node->ConfirmChangesCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
    if (self) {
        scope->deleteLater();
    }
}

QCoro::Task<void> CourseAppointmentGradeViewModel::ShowDeleteFlyout()
{
    QPointer<CourseAppointmentGradeViewModel> self(this);
    const int answer = co_await m_services.dialogs.ShowConfirmationDialog(
        Resources::RemoveGradeHeader(), DeleteMessage(), Resources::Delete(), Resources::Cancel());
    // An answer other than 1 keeps the item. The pointer is tested because DeleteCommand belongs
    // to this object.
    if (answer == 1 && self) {
        co_await DeleteCommand()->ExecuteAsync();
    }
}

QCoro::Task<void> CourseAppointmentGradeViewModel::Delete()
{
    const GradingServices services = m_services;
    // Copied before the first wait, since the messages below need these values even if this object
    // is gone by then.
    const vellora::GradingCriteria criteria = m_criteria;
    const vellora::Course course = m_course;
    const vellora::Appointment appointment = m_appointment;
    // A dialog still open on top of the tab (the one the delete came from) closes first.
    if (services.dialogs.OpenDialogCount() > 0) {
        // Closes one dialog, the topmost, even if several are open.
        services.dialogs.CloseTopDialog();
    }
    // The messages wait for the store, so a receiver that reads again no longer meets the item. If
    // the deletion throws, neither message is sent.
    co_await services.commands.DeleteGrading(criteria.id);
    services.messenger.Send(DeleteGradingCategoryMessage{criteria, course});
    services.messenger.Send(ResetAppointmentMessage{appointment, true, false});
}

} // namespace vellora
