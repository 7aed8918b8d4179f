/*
 * Collects the title, day, weight, grading key and maximum of one new item and stores it through
 * the command service. Course and ParentCategory must be set before LoadGradingKeys, which reads
 * the keys by course, and before saving. The key choice holds key and maximum together, and its
 * error text blocks the save command.
 */
#include "addgradeatdatedialogviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/pickerday.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"

#include <algorithm>

namespace vellora {

AddGradeAtDateDialogViewModel::AddGradeAtDateDialogViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // The condition depends on the key choice, so a change of the maximum or of the key makes the
    // command check it again.
    m_save = new Command([this]() { return SaveNewGrade(); }, [this] { return ErrorText().isEmpty(); }, this);
    connect(this, &AddGradeAtDateDialogViewModel::maxPointsChanged, m_save, &Command::raiseCanExecuteChanged);
    connect(this, &AddGradeAtDateDialogViewModel::selectedGradingKeyChanged, m_save,
            &Command::raiseCanExecuteChanged);
}

void AddGradeAtDateDialogViewModel::SetTitle(const QString& title)
{
    AssignAndNotify(m_title, title, this, &AddGradeAtDateDialogViewModel::titleChanged);
}

QString AddGradeAtDateDialogViewModel::WatermarkTitle() const
{
    return Resources::Format(Resources::NewGradeName(), ParentCategory.title.value_or(QString()));
}

void AddGradeAtDateDialogViewModel::SetSelectedDate(const DateTime& date)
{
    AssignAndNotify(m_selectedDate, date, this, &AddGradeAtDateDialogViewModel::selectedDateChanged);
}

QDateTime AddGradeAtDateDialogViewModel::SelectedQDateTime() const
{
    return PickerDateTime(m_selectedDate);
}

void AddGradeAtDateDialogViewModel::SetSelectedQDateTime(const QDateTime& date)
{
    // A value that gives no day leaves the selected date as it was.
    if (const std::optional<DateTime> day = PickedLocalDay(date)) {
        SetSelectedDate(*day);
    }
}

void AddGradeAtDateDialogViewModel::SetWeight(std::optional<int> weight)
{
    const int clamped = GradeEntryRules::ClampWeight(weight);
    if (clamped != m_weight) {
        m_weight = clamped;
    }
    // Also a refused value: the box shows the kept one again.
    Q_EMIT weightChanged();
}

const QList<GradingKeySelectionViewModel*>& AddGradeAtDateDialogViewModel::LoadGradingKeys()
{
    m_keyChoice.Replace(GradeEntryRules::LoadGradingKeys(*m_services.data.grading, Course, this));
    Q_EMIT gradingKeysChanged();
    // first() needs a non-empty list; the no-key entry has to be there even for a course without
    // keys.
    SetSelectedGradingKey(m_keyChoice.Keys().first());
    return m_keyChoice.Keys();
}

void AddGradeAtDateDialogViewModel::SetSelectedGradingKey(GradingKeySelectionViewModel* key)
{
    if (m_keyChoice.Select(key)) {
        Q_EMIT selectedGradingKeyChanged();
    }
    // This runs even if the key was selected already, so choosing it again replaces a typed
    // maximum with the key's own.
    if (const std::optional<int> maxPoints = m_keyChoice.SelectedKeyMaxPoints()) {
        SetMaxPoints(*maxPoints);
    }
}

void AddGradeAtDateDialogViewModel::SetSelectedGradingKeyIndex(int index)
{
    if (GradingKeySelectionViewModel* key = m_keyChoice.At(index)) {
        SetSelectedGradingKey(key);
    }
}

void AddGradeAtDateDialogViewModel::SetMaxPoints(std::optional<int> maxPoints)
{
    m_keyChoice.SetMaxPoints(maxPoints);
    Q_EMIT maxPointsChanged();
}

QString AddGradeAtDateDialogViewModel::ErrorText() const
{
    return m_keyChoice.Error();
}

QCoro::Task<void> AddGradeAtDateDialogViewModel::SaveNewGrade()
{
    // The dialog can be destroyed while the store works, so members are touched after the wait
    // only if this pointer still holds; the services are copied for the same reason.
    QPointer<AddGradeAtDateDialogViewModel> self(this);
    const GradingServices services = m_services;
    const int keyId = m_keyChoice.SelectedKeyId();
    // An empty title is passed on: the store names the item after its category.
    const std::optional<GradingCriteria> saved = co_await services.commands.AddNewGradeAtDate(
        ParentCategory.id, m_title, Course.id, m_selectedDate, keyId, m_keyChoice.MaxPoints(), m_weight);
    if (self) {
        m_saved = saved;
    }
    // Sent through the local copy, so it goes out even if the dialog is gone.
    services.messenger.Send(RecalculateGradesMessage{});
}

} // namespace vellora
