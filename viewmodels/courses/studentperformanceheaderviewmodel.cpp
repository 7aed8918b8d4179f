#include "viewmodels/courses/studentperformanceheaderviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// A lighter header the deeper its node lies in the tree.
double OpacityOfLevel(int level)
{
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
    m_displayName = criteria.title.value_or(QString());
    m_color = course.courseColor.value_or(QString());
    m_opacity = OpacityOfLevel(criteria.Level);
}

const QList<MenuItemViewModel*>& StudentPerformanceHeaderViewModel::MenuItems()
{
    if (!m_menuItems) {
        QList<MenuItemViewModel*> items;
        if (m_criteria) {
            if (IsCategory()) {
                items << new MenuItemViewModel(Resources::AddGrade(), AddGradeCommand(), {}, this);
            }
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
    QVariantList items;
    for (MenuItemViewModel* item : MenuItems()) {
        items << QVariant::fromValue<QObject*>(item);
    }
    return items;
}

Command* StudentPerformanceHeaderViewModel::AddGradeCommand()
{
    if (m_addGrade == nullptr) {
        m_addGrade = new Command([this]() { return AddGrade(); },
                                 [this] { return IsCategory() && !m_hasSubCategories; }, this);
    }
    return m_addGrade;
}

Command* StudentPerformanceHeaderViewModel::EditGradeWeightCommand()
{
    if (m_editWeight == nullptr) {
        m_editWeight =
            new Command([this]() { return EditGradeWeight(); },
                        [this] { return m_criteria && m_criteria->gradingcriteriaFK.has_value(); }, this);
    }
    return m_editWeight;
}

Command* StudentPerformanceHeaderViewModel::DeleteGradeCommand()
{
    if (m_delete == nullptr) {
        m_delete = new Command([this]() { return DeleteGrade(); },
                               [this] { return m_criteria && !IsCategory(); }, this);
    }
    return m_delete;
}

Command* StudentPerformanceHeaderViewModel::BatchGradeStudentsCommand()
{
    if (m_batch == nullptr) {
        m_batch = new Command(
            [this] {
                if (m_criteria) {
                    m_services.messenger.Send(StartBatchGradingMessage{m_course, *m_criteria});
                }
            },
            {}, this);
    }
    return m_batch;
}

QCoro::Task<void> StudentPerformanceHeaderViewModel::AddGrade()
{
    const GradingServices services = m_services;
    auto dialog = std::make_unique<AddGradeAtDateDialogViewModel>(services);
    dialog->Course = m_course;
    dialog->ParentCategory = *m_criteria;
    dialog->SetSelectedDate(DateTime::Today());
    dialog->LoadGradingKeys();
    DialogRequest request(dialog.get(), Resources::GradeNow(), GradingTemplates::AddGradeAtDateDialog,
                          Resources::GradeNow(), dialog->SaveNewGradeCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
    // The dialog lets go of its view model once closed.
    dialog.release()->deleteLater();
}

QCoro::Task<void> StudentPerformanceHeaderViewModel::EditGradeWeight()
{
    const GradingServices services = m_services;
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
    const GradingCriteria criteria = *m_criteria;
    QString title = Resources::RemoveGradeHeader();
    QString message =
        Resources::Format(Resources::RemoveGradingCriteriaMessage(), criteria.title.value_or(QString()));
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        std::move(title), std::move(message), Resources::Delete(), Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.DeleteGrading(criteria.id);
    services.messenger.Send(ShowAllGradesChangedMessage{true});
}

} // namespace vellora
