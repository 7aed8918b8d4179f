/*
 * Fills the header of a grade column and runs the commands of its menu. SetGrade copies the course
 * and node in, and has to come before the menu is first read, because the item list is built once
 * and kept. The enabling conditions of the add, weight and delete commands make sure a node is
 * set, which their coroutines rely on when they dereference m_criteria. Those coroutines copy what
 * they use after a wait into locals, since the table model may delete the header meanwhile.
 */
#include "viewmodels/courses/studentperformanceheaderviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// A lighter header the deeper its node lies in the tree.
double OpacityOfLevel(int level)
{
    // Levels up to 2 are fully opaque, 3 gives 0.5, and 4 or deeper gives 0.3.
    if (level <= 2) {
        return 1.0;
    }
    return level == 3 ? 0.5 : 0.3;
}

} // namespace

// ---- StudentPerformanceHeaderViewModel ----------------------------------------------------------

StudentPerformanceHeaderViewModel::StudentPerformanceHeaderViewModel(GradingServices services,
                                                                     StudentPerformanceKind kind,
                                                                     QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_kind(kind)
{}

void StudentPerformanceHeaderViewModel::SetGrade(const vellora::Course& course,
                                                 const GradingCriteria& criteria, bool hasSubCategories)
{
    m_course = course;
    m_criteria = criteria;
    m_hasSubCategories = hasSubCategories;
    // A missing title or colour becomes empty text here. The width is not derived from the node,
    // so it stays 50 until SetWidth is called.
    m_displayName = criteria.title.value_or(QString());
    m_color = course.courseColor.value_or(QString());
    m_opacity = OpacityOfLevel(criteria.Level);
}

const QList<MenuItemViewModel*>& StudentPerformanceHeaderViewModel::MenuItems()
{
    // The optional tells a list not built yet from one built empty, as happens without a node. The
    // items have this header as parent and are deleted with it.
    if (!m_menuItems) {
        QList<MenuItemViewModel*> items;
        if (m_criteria) {
            if (IsCategory()) {
                items << new MenuItemViewModel(Resources::AddGrade(), AddGradeCommand(), {}, this);
            }
            // Listed for a node without gradingcriteriaFK as well; the command's own condition is
            // false there.
            items << new MenuItemViewModel(Resources::ChangeWeight(), EditGradeWeightCommand(), {}, this);
            if (!IsCategory()) {
                items << new MenuItemViewModel(Resources::Delete(), DeleteGradeCommand(), {}, this);
                items << new MenuItemViewModel(Resources::GradeAllStudents(), BatchGradeStudentsCommand(), {},
                                               this);
            }
        }
        m_menuItems = items;
    }
    return *m_menuItems;
}

QVariantList StudentPerformanceHeaderViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

Command* StudentPerformanceHeaderViewModel::AddGradeCommand()
{
    // IsCategory is false without a node, so the condition covers that case too; a category with a
    // direct subcategory is refused.
    return LazyCommand(
        m_addGrade, this, [this]() { return AddGrade(); },
        [this] { return IsCategory() && !m_hasSubCategories; });
}

Command* StudentPerformanceHeaderViewModel::EditGradeWeightCommand()
{
    return LazyCommand(
        m_editWeight, this, [this]() { return EditGradeWeight(); },
        [this] { return m_criteria && m_criteria->gradingcriteriaFK.has_value(); });
}

Command* StudentPerformanceHeaderViewModel::DeleteGradeCommand()
{
    return LazyCommand(
        m_delete, this, [this]() { return DeleteGrade(); }, [this] { return m_criteria && !IsCategory(); });
}

Command* StudentPerformanceHeaderViewModel::BatchGradeStudentsCommand()
{
    return LazyCommand(m_batch, this, [this] {
        if (m_criteria) {
            m_services.messenger.Send(StartBatchGradingMessage{m_course, *m_criteria});
        }
    });
}

QCoro::Task<void> StudentPerformanceHeaderViewModel::AddGrade()
{
    const GradingServices services = m_services;
    auto dialog = std::make_unique<AddGradeAtDateDialogViewModel>(services);
    dialog->Course = m_course;
    dialog->ParentCategory = *m_criteria;
    dialog->SetSelectedDate(DateTime::Today());
    dialog->LoadGradingKeys();
    // Saving runs through the command given with the GradeNow text, so the result of ShowAsync is
    // not used.
    DialogRequest request(dialog.get(), Resources::GradeNow(), GradingTemplates::AddGradeAtDateDialog,
                          Resources::GradeNow(), dialog->SaveNewGradeCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
    // The dialog lets go of its view model once closed.
    dialog.release()->deleteLater();
}

QCoro::Task<void> StudentPerformanceHeaderViewModel::EditGradeWeight()
{
    const GradingServices services = m_services;
    // A plain parent object for the view models: deleting it after the dialog closes deletes what
    // was parented to it.
    auto scope = std::make_unique<QObject>();
    const LegacyViewModels legacy =
        LegacyViewModelsHelper(services).GetLegacyViewModels(m_course, *m_criteria, scope.get());
    DialogRequest request(legacy.Node, m_displayName, GradingTemplates::EditGradingCriteriaWeight,
                          Resources::Change(), legacy.Node->ConfirmChangesCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
    scope.release()->deleteLater();
}

QCoro::Task<void> StudentPerformanceHeaderViewModel::DeleteGrade()
{
    const GradingServices services = m_services;
    // Copied before the question is asked, so the node deleted is the one named in the message.
    const GradingCriteria criteria = *m_criteria;
    QString title = Resources::RemoveGradeHeader();
    QString message =
        Resources::Format(Resources::RemoveGradingCriteriaMessage(), criteria.title.value_or(QString()));
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        std::move(title), std::move(message), Resources::Delete(), Resources::Cancel());
    // Only 1 goes on to delete; every other answer ends here with nothing changed.
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.DeleteGrading(criteria.id);
    // Sent after the awaited delete, so receivers do not read the grading data before it finishes;
    // an exception from the delete skips the message.
    services.messenger.Send(ShowAllGradesChangedMessage{true});
}

} // namespace vellora
