#pragma once

#include "viewmodels/schedule/holidayviewmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include "models/gradecalculationbehavior.h"

#include <functional>
#include <vector>

namespace vellora {

class ICommandService;
class IVelloraSettingsService;
class Messenger;

struct OptionsSettingsServices
{
    IVelloraSettingsService& settings;
    ICommandService& commands;
    Messenger& messenger;
    // Reads every holiday of the built-in lists; the store's reader unless a test gives another.
    std::function<QList<Holiday>()> readHolidays;
};

// The options the teacher sets for the whole program; so far the holiday region whose school and
// public holidays are entered into the schedule as days without lessons. One instance lives for
// the program's run and serves the options page and the schedule's options dialog alike.
class OptionsSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool offerHolidays READ OfferHolidays CONSTANT)
    Q_PROPERTY(QVariantList holidays READ HolidayObjects NOTIFY holidaysChanged)
    Q_PROPERTY(int selectedHolidayIndex READ SelectedHolidayIndex WRITE SetSelectedHolidayIndex NOTIFY
                   selectedHolidayChanged)
    Q_PROPERTY(bool isAddingHolidays READ IsAddingHolidays NOTIFY isAddingHolidaysChanged)
    Q_PROPERTY(QString errorMessage READ ErrorMessage NOTIFY errorMessageChanged)
    // The grade calculation modes by name, in number order; the index is the mode's number.
    Q_PROPERTY(QStringList gradeCalculationBehaviors READ GradeCalculationBehaviorNames CONSTANT)
    Q_PROPERTY(int selectedGradeCalculationBehavior READ SelectedGradeCalculationBehavior WRITE
                   SetSelectedGradeCalculationBehavior NOTIFY selectedGradeCalculationBehaviorChanged)
    Q_PROPERTY(bool showAllGrades READ ShowAllGrades WRITE SetShowAllGrades NOTIFY showAllGradesChanged)

public:
    // homeRegion: the two-letter code of the user's country as the system reports it.
    OptionsSettingsViewModel(OptionsSettingsServices services, const QString& homeRegion,
                             QObject* parent = nullptr);

    // Whether the holiday choice is offered: the user lives in Austria, Switzerland or Germany.
    bool OfferHolidays() const;
    // "at" and "ch" as they are; every other country counts as Germany.
    QString Country() const;

    // The regions of the user's country by name, after the entry without holidays; empty until
    // loaded.
    const QList<HolidayViewModel*>& Holidays() const { return m_holidays; }
    // Reads the built-in lists anew (off the GUI thread). A broken list keeps the regions as they were
    // and passes its error on.
    QCoro::Task<void> LoadHolidays();
    // Selects the stored region (or the first entry) without entering its holidays again.
    void SetInitialSelectedHoliday();

    HolidayViewModel* SelectedHoliday() const { return m_selected; }
    // A new choice is stored and its holidays entered; none or the current entry does nothing.
    void SetSelectedHoliday(HolidayViewModel* holiday);
    int SelectedHolidayIndex() const;
    void SetSelectedHolidayIndex(int index);

    bool IsAddingHolidays() const { return m_isAddingHolidays; }
    // Replaces the holiday days of the schedule by those of the entry's region, then reloads the
    // schedule. A failure is told in ErrorMessage; the stored choice stays.
    QCoro::Task<void> AddHolidays(HolidayViewModel* holiday);
    // Why the regions could not be read or a region's holidays not be entered; empty when fine.
    QString ErrorMessage() const { return m_errorMessage; }

    // The grade calculation modes offered.
    static const std::vector<GradeCalculationBehavior>& GradeCalculationBehaviors();
    QStringList GradeCalculationBehaviorNames() const;
    // The setting GradeCalculationBehavior; a new value is stored and the grades are recalculated
    // (RecalculateGradesMessage). A number that is no mode is refused.
    int SelectedGradeCalculationBehavior() const;
    void SetSelectedGradeCalculationBehavior(int behavior);
    // The setting ShowAllGrades; a new value is stored and announced (ShowAllGradesChangedMessage).
    bool ShowAllGrades() const;
    void SetShowAllGrades(bool show);

    // Loads the regions and selects the stored one: what the options dialog does each time it opens.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void holidaysChanged();
    void selectedHolidayChanged();
    void isAddingHolidaysChanged();
    void errorMessageChanged();
    void selectedGradeCalculationBehaviorChanged();
    void showAllGradesChanged();

private:
    QVariantList HolidayObjects() const;
    void SetIsAddingHolidays(bool adding);
    void SetErrorMessage(const QString& message);

    OptionsSettingsServices m_services;
    QString m_homeRegion;
    QList<HolidayViewModel*> m_holidays;
    QObject* m_holidayOwner = nullptr;
    HolidayViewModel* m_selected = nullptr;
    bool m_isAddingHolidays = false;
    QString m_errorMessage;
};

} // namespace vellora
