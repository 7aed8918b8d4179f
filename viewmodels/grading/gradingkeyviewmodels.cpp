/*
 * Drives the editing and listing of a course's grading keys, where a key gives each grade of a
 * scale its minimum in points or percent. An editor holds one row per grade, best first; each
 * change to the maximum or the kind proposes all minimums again, and each changed minimum sends
 * the row back to its editor, which checks the whole column and refreshes the save command. Saving
 * awaits the store command and then sends GradingKeysChangedMessage, on which a listening key list
 * reads its keys again. That reload replaces the list entries even while one of them waits for its
 * dialog, so the entry coroutines work on local copies.
 */
#include "viewmodels/grading/gradingkeyviewmodels.h"

#include "common/stringextensions.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/objectlist.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vellora {

// ---- PointGradeViewModel -----------------------------------------------------------------------

PointGradeViewModel::PointGradeViewModel(AddGradingKeyViewModel& parent, int gradeIndex, bool isLast,
                                         double minimum)
    : QObject(&parent)
    , m_parent(parent)
    , m_gradeIndex(gradeIndex)
    , m_isLast(isLast)
    , m_minimum(RoundMinimum(minimum))
{}

// Works on hundredths: 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5, then
// 38, and gives 0.38.
double PointGradeViewModel::RoundMinimum(double value)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(value * 100.0) / 100.0;
}

QString PointGradeViewModel::DisplayGrade() const
{
    return GradingSystemExtensions::GetDisplayValue(m_parent.GradingSystem(), m_gradeIndex);
}

// Rounds before comparing, so 50.001 over a kept 50 counts as no change and neither signals nor
// validates. A real change has the parent check all rows, because a minimum is only valid in
// relation to its neighbours.
void PointGradeViewModel::SetMinimum(double minimum)
{
    const double rounded = RoundMinimum(minimum);
    if (!AssignAndNotify(m_minimum, rounded, this, &PointGradeViewModel::minimumChanged)) {
        return;
    }
    m_parent.Validate();
}

QString PointGradeViewModel::MinimumText() const
{
    // Up to 15 significant digits without trailing zeros, so 84.5 shows one decimal place.
    // SetMinimumText parses with the same default locale and therefore accepts the decimal sign
    // written here.
    return QLocale().toString(m_minimum, 'g', 15);
}

void PointGradeViewModel::SetMinimumText(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // The finite test keeps infinities and NaN out of the minimums, even if the parser takes the
    // text for a number.
    if (!ok || !std::isfinite(value)) {
        // The field shows the kept minimum again.
        Q_EMIT minimumChanged();
        return;
    }
    SetMinimum(value);
}

void PointGradeViewModel::SetMaximum(double maximum)
{
    AssignAndNotify(m_maximum, maximum, this, &PointGradeViewModel::maximumChanged);
}

bool PointGradeViewModel::IsEnabled() const
{
    // The last row is the lowest grade, whose proposed minimum is 0, so there is nothing to enter.
    if (m_isLast) {
        return false;
    }
    // A new key can be changed in both kinds. A stored key cannot change its kind, so its rows are
    // open only when it is a percent key.
    return m_parent.CanChangeKind() || m_parent.UsePercent();
}

QString PointGradeViewModel::DisplayMode() const
{
    return m_parent.UsePercent() ? Resources::Percent() : Resources::Points();
}

// Both values are computed from the parent's kind and not kept in the row, so the row can't notice
// a change itself; UpdateEntries calls this for every row.
void PointGradeViewModel::AnnounceMode()
{
    Q_EMIT displayModeChanged();
    Q_EMIT isEnabledChanged();
}

// ---- AddGradingKeyViewModel --------------------------------------------------------------------

AddGradingKeyViewModel::AddGradingKeyViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

void AddGradingKeyViewModel::Init(const vellora::Course& course, GradingSystemEnum gradingSystem)
{
    const int count = static_cast<int>(GradingSystemExtensions::GetDisplayValues(gradingSystem).size());
    // At least two grades are needed: with one, the division by count - 1 below would be a
    // division by zero. The test comes before any member changes, so a refused scale leaves the
    // editor as it was.
    if (count < 2) {
        throw ArgumentError(QStringLiteral("The grading system has no grades"));
    }
    m_course = course;
    m_gradingSystem = gradingSystem;
    qDeleteAll(m_pointGrades);
    m_pointGrades.clear();
    const int step = MaximumPointsValue() / (count - 1);
    // Counts down so that the highest grade index becomes the first row and index 0 the last one,
    // fixed at 0. Validate, LimitsText and the filling of a stored key all rely on this order.
    for (int index = count - 1; index >= 0; --index) {
        m_pointGrades.append(
            new PointGradeViewModel(*this, index, index == 0, index == 0 ? 0 : step * index));
    }
    Q_EMIT pointGradesChanged();
    // Replaces the minimums just given to the rows, except the last row's 0, with the proposal for
    // the current kind, and sets the validity.
    UpdateEntries();
}

void AddGradingKeyViewModel::SetName(const QString& name)
{
    if (!AssignAndNotify(m_name, name, this, &AddGradingKeyViewModel::nameChanged)) {
        return;
    }
    // CanSave needs a name that isn't blank, so the command has to ask again after each change of
    // the name.
    SavePointsKeyCommand()->raiseCanExecuteChanged();
}

void AddGradingKeyViewModel::SetUsePercent(bool usePercent)
{
    if (!AssignAndNotify(m_usePercent, usePercent, this, &AddGradingKeyViewModel::usePercentChanged)) {
        return;
    }
    // ErrorText depends on both the kind and the maximum, and Validate announces it only when the
    // validity flips, so both setters announce it themselves.
    Q_EMIT errorTextChanged();
    UpdateEntries();
}

void AddGradingKeyViewModel::SetMaximumPoints(std::optional<int> maximumPoints)
{
    // Clamped before the comparison: over a stored 0, none or -5 is no change. A real change
    // proposes the minimums anew and so overwrites typed ones, for a percent key too.
    const int value = std::max(0, maximumPoints.value_or(0));
    if (!AssignAndNotify(m_maximumPoints, value, this, &AddGradingKeyViewModel::maximumPointsChanged)) {
        return;
    }
    Q_EMIT errorTextChanged();
    UpdateEntries();
}

// Spreads the minimums evenly below the maximum by whole steps. With six grades in percent the
// step is 100 / 6 = 16, giving 84, 68, 52, 36 and 20 above the last row's 0. With a maximum
// smaller than the number of grades the step is 0, all rows but the last get the same minimum, and
// with three or more grades Validate refuses them.
void AddGradingKeyViewModel::UpdateEntries()
{
    if (m_pointGrades.isEmpty()) {
        return;
    }
    const int maximum = m_usePercent ? 100 : MaximumPointsValue();
    const int step = maximum / static_cast<int>(m_pointGrades.size());
    // Stops before the last row, which keeps its minimum and only announces the mode below.
    for (qsizetype i = 0; i + 1 < m_pointGrades.size(); ++i) {
        PointGradeViewModel* row = m_pointGrades.at(i);
        // The maximum goes in before the minimum, so whoever reacts to minimumChanged already
        // reads the matching maximum.
        row->SetMaximum(maximum);
        row->AnnounceMode();
        row->SetMinimum(maximum - step * static_cast<int>(i + 1));
    }
    m_pointGrades.last()->AnnounceMode();
    // Each changed row has validated against a half-updated column, so the validity may have
    // flipped on the way. This call settles it, and it also refreshes the save command when no
    // minimum changed.
    Validate();
}

void AddGradingKeyViewModel::Validate()
{
    bool valid = !m_pointGrades.isEmpty();
    for (qsizetype i = 1; i < m_pointGrades.size(); ++i) {
        // Minimums must fall strictly from row to row: 84, 68, 52 is valid, 84, 68, 68 is not, as
        // two grades would share a threshold. The negated form also refuses NaN, for which every
        // comparison is false.
        if (!(m_pointGrades.at(i)->Minimum() < m_pointGrades.at(i - 1)->Minimum())) {
            valid = false;
            break;
        }
    }
    if (valid != m_isValid) {
        m_isValid = valid;
        Q_EMIT isValidChanged();
        Q_EMIT errorTextChanged();
    }
    // Raised even when the validity stays the same, because CanSave also depends on ErrorText,
    // which may have changed with the maximum or the kind.
    SavePointsKeyCommand()->raiseCanExecuteChanged();
}

QString AddGradingKeyViewModel::ErrorText() const
{
    // A percent key needs points to take the percentages of; the store refuses one without.
    if (m_usePercent && MaximumPointsValue() <= 0) {
        return Resources::PercentKeyNeedsMaximumPoints();
    }
    return QString();
}

bool AddGradingKeyViewModel::CanSave() const
{
    return !StringExtensions::IsBlank(m_name) && m_isValid && ErrorText().isEmpty();
}

// Keeps the row order, best grade first; EditGradingKeyViewModel::Init assigns the parsed values
// back by position, so both must use the same order.
QString AddGradingKeyViewModel::LimitsText() const
{
    QList<double> minimums;
    for (const PointGradeViewModel* row : m_pointGrades) {
        minimums.append(row->Minimum());
    }
    return GradingKey::FormatLimits(minimums);
}

Command* AddGradingKeyViewModel::SavePointsKeyCommand()
{
    return LazyCommand(
        m_save, this, [this]() { return SavePointsKeyCommandExecute(); }, [this] { return CanSave(); });
}

QCoro::Task<void> AddGradingKeyViewModel::SavePointsKeyCommandExecute()
{
    QPointer<AddGradingKeyViewModel> self(this);
    // Binds the messenger itself, so that sending after the await doesn't go through this editor,
    // which may be gone by then.
    Messenger& messenger = m_services.messenger;
    co_await m_services.commands.AddGradingKey(m_course.id, GradingSystemExtensions::GetDBId(m_gradingSystem),
                                               m_name, LimitsText(), MaximumPointsValue(), m_usePercent,
                                               GradingKeyType::Points);
    // Reached only when the store command succeeded; if it throws, no list is told to reload.
    messenger.Send(GradingKeysChangedMessage{});
}

QVariantList AddGradingKeyViewModel::PointGradeObjects() const
{
    return ObjectList(m_pointGrades);
}

// ---- EditGradingKeyViewModel -------------------------------------------------------------------

void EditGradingKeyViewModel::Init(const std::optional<vellora::Course>& course,
                                   const std::optional<vellora::GradingKey>& key)
{
    if (!course) {
        throw ArgumentError(QStringLiteral("Course is null"));
    }
    if (!key) {
        throw ArgumentError(QStringLiteral("Gradingkey is null"));
    }
    // Read the thresholds before anything changes, so that a broken key leaves no half-filled editor.
    const QString limits = key->limits.value_or(QString());
    const QList<double> minimums = limits.isEmpty() ? QList<double>() : GradingKey::ParseLimits(limits);
    const GradingSystemEnum system = GradingSystemExtensions::GetGradingSystem(key->gradingSystemFK);
    if (minimums.size() > GradingSystemExtensions::GetDisplayValues(system).size()) {
        throw ArgumentError(QStringLiteral("The grading key has more thresholds than its scale has grades"));
    }
    m_key = *key;
    // The qualified call runs the base version, which this Init hides. It builds the rows that the
    // setters and the loop below fill.
    AddGradingKeyViewModel::Init(*course, system);
    SetName(key->name.value_or(QString()));
    SetMaximumPoints(key->maxPoints.value_or(0));
    SetUsePercent(key->usePercent);
    // Has to come after the maximum and the kind, since changing either overwrites the minimums
    // with a proposal. A key with fewer thresholds than grades keeps the proposed minimums in its
    // remaining rows.
    for (qsizetype i = 0; i < minimums.size(); ++i) {
        PointGrades().at(i)->SetMinimum(minimums.at(i));
    }
}

QCoro::Task<void> EditGradingKeyViewModel::SavePointsKeyCommandExecute()
{
    Messenger& messenger = m_services.messenger;
    // Awaited, so that the list reloads the key as stored and a refusal keeps the dialog open.
    co_await m_services.commands.UpdateGradingKey(m_key.id, Name(), LimitsText(), MaximumPointsValue(),
                                                  UsePercent(), GradingKeyType::Points);
    messenger.Send(GradingKeysChangedMessage{});
}

// ---- GradingKeyViewModel -----------------------------------------------------------------------

GradingKeyViewModel::GradingKeyViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

void GradingKeyViewModel::SetGradingKey(const vellora::GradingKey& key, const vellora::Course& course)
{
    m_key = key;
    m_course = course;
    Q_EMIT gradingKeyChanged();
}

QString GradingKeyViewModel::DisplayInfo() const
{
    QString info;
    if (m_key.usePercent) {
        info += QStringLiteral("% ");
    }
    if (!m_key.maxPoints.has_value()) {
        return info;
    }
    if (m_key.usePercent) {
        info += QStringLiteral("- ");
    }
    return info + QString::number(*m_key.maxPoints) + QLatin1Char(' ') + Resources::Points();
}

// Built on the first call and reused, so the header gets the name the key has at that moment. The
// items are children of this entry and go with it.
QList<MenuItemViewModel*> GradingKeyViewModel::MenuItems()
{
    if (m_menuItems.isEmpty()) {
        m_menuItems = {new MenuItemHeaderViewModel(DisplayName(), this), new MenuItemSeparatorViewModel(this),
                       new MenuItemViewModel(Resources::Edit(), EditGradingKeyCommand(), {}, this),
                       new MenuItemViewModel(Resources::Delete(), DeleteGradingKeyCommand(), {}, this)};
    }
    return m_menuItems;
}

QVariantList GradingKeyViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

Command* GradingKeyViewModel::EditGradingKeyCommand()
{
    return LazyCommand(m_edit, this, [this]() { return EditGradingKeyCommandExecute(); });
}

Command* GradingKeyViewModel::DeleteGradingKeyCommand()
{
    return LazyCommand(m_delete, this, [this]() { return DeleteGradingKeyCommandExecute(); });
}

QCoro::Task<void> GradingKeyViewModel::EditGradingKeyCommandExecute()
{
    // A copy, because saving in the dialog makes a listening list replace its entries, this one
    // included, while the coroutine is still suspended.
    const GradingServices services = m_services;
    auto editor = std::make_unique<EditGradingKeyViewModel>(services);
    // Carries the message out of the handler: C++ allows no co_await inside a catch block.
    QString problem;
    try {
        editor->Init(m_course, m_key);
    } catch (const Error& error) {
        problem = error.Message();
    }
    if (!problem.isEmpty()) {
        // A key whose thresholds do not fit its scale is told about, not edited.
        co_await services.messageBox.ShowAsync(Resources::InvalidPointsKey() + QStringLiteral(": ") + problem,
                                               Resources::EditGradingKey());
        co_return;
    }
    // The request gets a plain pointer; the coroutine's unique_ptr owns the editor and keeps it
    // until the dialog has closed.
    DialogRequest request(editor.get(), Resources::EditGradingKey(), GradingTemplates::AddGradingKey,
                          Resources::Save(), editor->SavePointsKeyCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
}

// Copies the key, the course and the services first, since this entry may be replaced while the
// confirmation is open; nothing after the first await reads a member.
QCoro::Task<void> GradingKeyViewModel::DeleteGradingKeyCommandExecute()
{
    const GradingServices services = m_services;
    const vellora::GradingKey key = m_key;
    const vellora::Course course = m_course;
    // Read before the deletion, while the criteria can still be found through the key. Their
    // number chooses the warning, and the list serves again for the messages afterwards.
    const QList<GradingCriteria> nodes = services.data.grading->GetGradingCriterias(key);
    const QString description = nodes.isEmpty()
                                    ? Resources::DeleteGradingKeyDescription()
                                    : Resources::Format(Resources::DeleteGradingKeyWithGradesDescription(),
                                                        static_cast<int>(nodes.size()));
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        Resources::DeleteGradingKey(), description, Resources::Delete(), Resources::Cancel());
    // Only answer 1 confirms; any other leaves the key alone.
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.DeleteGradingKey(key.id);
    // Sent only once the store has deleted the key, one message per criterion that used it. The
    // reload of the key list comes last.
    for (const GradingCriteria& node : nodes) {
        services.messenger.Send(DeleteGradingCategoryMessage{node, course});
    }
    services.messenger.Send(ShowAllGradesChangedMessage{true});
    services.messenger.Send(GradingKeysChangedMessage{});
}

// ---- GradingKeysViewModel ----------------------------------------------------------------------

GradingKeysViewModel::GradingKeysViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

GradingKeysViewModel::~GradingKeysViewModel()
{
    m_services.messenger.UnregisterAll(this);
}

// Makes new entries instead of refilling the old ones, and puts the full list in place before the
// signal, so that the view reads only new entries when it reacts.
void GradingKeysViewModel::UpdateGradingKeys()
{
    const QList<GradingKey> keys = m_services.data.grading->GetGradingKeys(m_course);
    const QList<GradingKeyViewModel*> old = m_keys;
    m_keys.clear();
    for (const GradingKey& key : keys) {
        auto* entry = new GradingKeyViewModel(m_services, this);
        entry->SetGradingKey(key, m_course);
        m_keys.append(entry);
    }
    Q_EMIT allGradingKeysChanged();
    // Delegates of the old entries may still read them until the view has taken the new list.
    for (GradingKeyViewModel* entry : old) {
        entry->deleteLater();
    }
}

void GradingKeysViewModel::startListening()
{
    // Keeps a second start without a stop from registering the handler twice. The handler captures
    // this, which is why the destructor unregisters too.
    if (!m_services.messenger.IsRegistered<GradingKeysChangedMessage>(this)) {
        m_services.messenger.Register<GradingKeysChangedMessage>(
            this, [this](const GradingKeysChangedMessage&) { UpdateGradingKeys(); });
    }
}

void GradingKeysViewModel::stopListening()
{
    m_services.messenger.UnregisterAll(this);
}

Command* GradingKeysViewModel::AddGradingKeyCommand()
{
    return LazyCommand(m_add, this, [this]() { return AddGradingKeyCommandExecute(); });
}

QCoro::Task<void> GradingKeysViewModel::AddGradingKeyCommandExecute()
{
    const GradingServices services = m_services;
    // A course may have no final score yet; the scale is then looked up from an empty optional.
    // Should the scale have fewer than two grades, Init throws and no dialog opens.
    const std::optional<GradingCriteria> root = services.data.grading->GetFinalScoreCriteria(m_course);
    const GradingSystemEnum system =
        GradingSystemExtensions::GetGradingSystem(root ? root->gradingsystemFK : std::optional<QString>());
    auto editor = std::make_unique<AddGradingKeyViewModel>(services);
    editor->Init(m_course, system);
    DialogRequest request(editor.get(), Resources::AddGradingKey(), GradingTemplates::AddGradingKey,
                          Resources::Add(), editor->SavePointsKeyCommand(), Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
}

QVariantList GradingKeysViewModel::AllGradingKeyObjects() const
{
    return ObjectList(m_keys);
}

// ---- GradingKeySelectionViewModel --------------------------------------------------------------

GradingKeySelectionViewModel::GradingKeySelectionViewModel(std::optional<vellora::GradingKey> key,
                                                           QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
{}

QString GradingKeySelectionViewModel::DisplayName() const
{
    // A stored key without a name shows as empty text; only the entry without a key gets the
    // no-key label.
    return m_key ? m_key->name.value_or(QString()) : Resources::NoGradingKey();
}

} // namespace vellora
