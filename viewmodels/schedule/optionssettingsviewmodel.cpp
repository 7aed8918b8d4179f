/*
 * Backs the program-wide options: it reads and writes the settings service directly and keeps only
 * the region list, the selection, the busy flag and the error text itself. LoadHolidays builds the
 * region entries from a worker thread's result, and SetInitialSelectedHoliday must follow it,
 * because a load clears the selection. A choice made later goes through SetSelectedHoliday, which
 * stores it and starts AddHolidays. Setters store first and notify afterwards, so whoever reacts
 * to a signal or message reads the new value.
 */
#include "viewmodels/schedule/optionssettingsviewmodel.h"

#include "models/gradingsystemextensions.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/grading/gradingmessages.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/error.h"
#include "contracts/icommandservice.h"
#include "contracts/ivellorasettingsservice.h"

#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace vellora {

namespace {

// An Error hands over its own QString; the text of another exception is read as UTF-8.
QString MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->Message();
    }
    return QString::fromUtf8(error.what());
}

} // namespace

// The region is lowered once here because the later comparisons are case-sensitive: "DE" has to
// match "de".
OptionsSettingsViewModel::OptionsSettingsViewModel(OptionsSettingsServices services,
                                                   const QString& homeRegion, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_homeRegion(homeRegion.toLower())
{}

bool OptionsSettingsViewModel::OfferHolidays() const
{
    return m_homeRegion == u"at" || m_homeRegion == u"ch" || m_homeRegion == u"de";
}

QString OptionsSettingsViewModel::Country() const
{
    if (m_homeRegion == u"at" || m_homeRegion == u"ch") {
        return m_homeRegion;
    }
    return QStringLiteral("de");
}

QCoro::Task<void> OptionsSettingsViewModel::LoadHolidays()
{
    const QPointer<OptionsSettingsViewModel> alive(this);
    // The worker gets its own copy of the reader, so it touches nothing of this object, which may
    // be destroyed while the lists are read.
    const std::function<QList<Holiday>()> read = m_services.readHolidays;
    // The worker hands back the reason of a failure; a bare exception would lose it on the way.
    auto reading = QtConcurrent::run([read]() -> std::pair<QList<Holiday>, QString> {
        try {
            return {read(), QString()};
        } catch (const std::exception& error) {
            return {{}, MessageOf(error)};
        }
    });
    const std::pair<QList<Holiday>, QString> result = co_await reading;
    // Members are touched only after this check; a view model that died during the reading ends
    // the load silently.
    if (!alive) {
        co_return;
    }
    if (!result.second.isEmpty()) {
        throw Error(result.second); // the regions stay as they were
    }
    const QList<Holiday>& all = result.first;
    const QString country = Country();
    QList<Holiday> regions;
    QSet<QString> seen;
    for (const Holiday& holiday : all) {
        const QString region = holiday.regionCode.value_or(QString());
        // The lists hold holidays, not regions, so the first holiday of a region stands for it:
        // three holidays with one region code give one entry. A holiday without a country code
        // matches no country.
        if (holiday.countryCode == country && !seen.contains(region)) {
            seen.insert(region);
            regions.append(holiday);
        }
    }
    // Sorted by the lists' own names, not the translated ones; a region without a name counts as
    // empty text. Equal names keep the order of the lists.
    std::stable_sort(regions.begin(), regions.end(), [](const Holiday& a, const Holiday& b) {
        return HolidayExtensions::GetDisplayName(a).value_or(QString()).localeAwareCompare(
                   HolidayExtensions::GetDisplayName(b).value_or(QString())) < 0;
    });

    // The entries live as long as the list that holds them.
    auto* owner = new QObject(this);
    QList<HolidayViewModel*> holidays{new HolidayViewModel(std::nullopt, owner)};
    for (const Holiday& region : std::as_const(regions)) {
        holidays.append(new HolidayViewModel(region, owner));
    }
    // The selection points into the old list, so it is cleared before any signal goes out; a
    // handler of holidaysChanged then never meets an entry of the list being replaced.
    const bool hadSelection = m_selected != nullptr;
    QObject* previous = m_holidayOwner;
    m_holidayOwner = owner;
    m_holidays = holidays;
    m_selected = nullptr;
    Q_EMIT holidaysChanged();
    if (hadSelection) {
        Q_EMIT selectedHolidayChanged();
    }
    // Deleted last, together with its entries: until the signals have been handled, a view may
    // still hold the old objects. On the first load this is null, which delete accepts.
    delete previous;
}

QVariantList OptionsSettingsViewModel::HolidayObjects() const
{
    QVariantList objects;
    for (HolidayViewModel* holiday : m_holidays) {
        objects.append(QVariant::fromValue<QObject*>(holiday));
    }
    return objects;
}

// Sets m_selected directly instead of calling SetSelectedHoliday, which would write the setting
// and enter the holidays again. An empty stored region matches the first entry, whose code is
// empty too; a region not in the list falls back to that entry.
void OptionsSettingsViewModel::SetInitialSelectedHoliday()
{
    if (m_holidays.isEmpty()) {
        return;
    }
    const QString stored = m_services.settings.Holiday();
    const auto found = std::find_if(m_holidays.cbegin(), m_holidays.cend(),
                                    [&](const HolidayViewModel* h) { return h->RegionCode() == stored; });
    m_selected = found != m_holidays.cend() ? *found : m_holidays.first();
    Q_EMIT selectedHolidayChanged();
}

void OptionsSettingsViewModel::SetSelectedHoliday(HolidayViewModel* holiday)
{
    if (holiday == nullptr || holiday == m_selected) {
        return;
    }
    m_selected = holiday;
    m_services.settings.SetHoliday(holiday->RegionCode());
    m_services.settings.SetCheckForHolidaysPerformed(true);
    // Not awaited: the coroutine runs up to its first suspension and then goes on by itself, and a
    // failure of the command ends in ErrorMessage. The setting is written before, so it stays even
    // when entering the holidays fails.
    AddHolidays(holiday);
    Q_EMIT selectedHolidayChanged();
}

int OptionsSettingsViewModel::SelectedHolidayIndex() const
{
    // Gives -1 while nothing is selected, as after a load and before SetInitialSelectedHoliday.
    return static_cast<int>(m_holidays.indexOf(m_selected));
}

void OptionsSettingsViewModel::SetSelectedHolidayIndex(int index)
{
    if (index >= 0 && index < m_holidays.size()) {
        SetSelectedHoliday(m_holidays.at(index));
    }
}

QCoro::Task<void> OptionsSettingsViewModel::AddHolidays(HolidayViewModel* holiday)
{
    const QPointer<OptionsSettingsViewModel> alive(this);
    // Read before the first co_await, since a reload during the wait may delete the entry. The
    // optional is filled even for the entry without a region: it then holds an empty string.
    const std::optional<QString> region = holiday->RegionCode();
    SetErrorMessage(QString());
    SetIsAddingHolidays(true);
    QString failure;
    try {
        co_await m_services.commands.ChangeHolidays(region);
    } catch (const std::exception& error) {
        // Only noted here; the members are set below, once it is known that this object still
        // exists.
        failure = MessageOf(error);
    }
    if (!alive) {
        co_return;
    }
    SetIsAddingHolidays(false);
    if (!failure.isEmpty()) {
        SetErrorMessage(failure);
        co_return;
    }
    m_services.messenger.Send(UpdateScheduleMessage{});
}

void OptionsSettingsViewModel::reload()
{
    // The lambda captures nothing and takes the pointer as a parameter: parameters are kept in the
    // coroutine's frame, whereas captures would be gone with the lambda object at the first
    // suspension.
    [](QPointer<OptionsSettingsViewModel> self) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await self->LoadHolidays();
        } catch (const std::exception& error) {
            failure = MessageOf(error);
        }
        // After a failed load the old regions and the old selection both stay, so the initial
        // selection is skipped.
        if (self && !failure.isEmpty()) {
            self->SetErrorMessage(failure);
            co_return;
        }
        if (self) {
            self->SetInitialSelectedHoliday();
        }
    }(this);
}

void OptionsSettingsViewModel::SetErrorMessage(const QString& message)
{
    if (message != m_errorMessage) {
        m_errorMessage = message;
        Q_EMIT errorMessageChanged();
    }
}

void OptionsSettingsViewModel::SetIsAddingHolidays(bool adding)
{
    if (adding != m_isAddingHolidays) {
        m_isAddingHolidays = adding;
        Q_EMIT isAddingHolidaysChanged();
    }
}

const std::vector<GradeCalculationBehavior>& OptionsSettingsViewModel::GradeCalculationBehaviors()
{
    return GradeCalculationBehaviorExtensions::AllBehaviors();
}

QStringList OptionsSettingsViewModel::GradeCalculationBehaviorNames() const
{
    QStringList names;
    for (GradeCalculationBehavior behavior : GradeCalculationBehaviors()) {
        names << GradeCalculationBehaviorExtensions::GetLocalizedString(behavior);
    }
    return names;
}

int OptionsSettingsViewModel::SelectedGradeCalculationBehavior() const
{
    return m_services.settings.GradeCalculationBehavior();
}

void OptionsSettingsViewModel::SetSelectedGradeCalculationBehavior(int behavior)
{
    const auto& all = GradeCalculationBehaviors();
    const bool known = std::any_of(all.cbegin(), all.cend(), [behavior](GradeCalculationBehavior b) {
        return static_cast<int>(b) == behavior;
    });
    // Setting the current mode again stops here, so a binding that writes its value back starts no
    // recalculation.
    if (!known || behavior == SelectedGradeCalculationBehavior()) {
        return;
    }
    m_services.settings.SetGradeCalculationBehavior(behavior);
    Q_EMIT selectedGradeCalculationBehaviorChanged();
    m_services.messenger.Send(RecalculateGradesMessage{});
}

bool OptionsSettingsViewModel::ShowAllGrades() const
{
    return m_services.settings.ShowAllGrades();
}

void OptionsSettingsViewModel::SetShowAllGrades(bool show)
{
    if (show == ShowAllGrades()) {
        return;
    }
    m_services.settings.SetShowAllGrades(show);
    Q_EMIT showAllGradesChanged();
    m_services.messenger.Send(ShowAllGradesChangedMessage{false});
}

} // namespace vellora
