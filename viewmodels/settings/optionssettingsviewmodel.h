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

class Command;
class ICachingService;
class ICommandService;
class IContentDialogService;
class IEncryptionService;
class IMessageBoxService;
class IVelloraSettingsService;
class Messenger;
class UiScaler;

struct OptionsSettingsServices
{
    IVelloraSettingsService& settings;
    ICommandService& commands;
    Messenger& messenger;
    // Reads every holiday of the built-in lists; the store's reader unless a test gives another.
    std::function<QList<Holiday>()> readHolidays;
    // What the options page needs beyond the holidays; the schedule's options dialog goes without.
    IContentDialogService* dialogs = nullptr;
    IMessageBoxService* messageBox = nullptr;
    IEncryptionService* encryption = nullptr;
    ICachingService* cache = nullptr;
    UiScaler* scaler = nullptr;
    // The database's local encryption: whether it is on, and switching it on or off.
    std::function<bool()> isEncrypted = {};
    std::function<QCoro::Task<void>()> encryptDatabase = {};
    std::function<QCoro::Task<void>()> decryptDatabase = {};
};

// One text or picture size the user can choose: its stored level and its name.
class UiScalingViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int scaling READ Scaling CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName WRITE SetDisplayName NOTIFY displayNameChanged)

public:
    UiScalingViewModel(int scaling, QString displayName, QObject* parent = nullptr);

    int Scaling() const { return m_scaling; }
    QString DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name);

Q_SIGNALS:
    void displayNameChanged();

private:
    int m_scaling;
    QString m_displayName;
};

// One language of the interface.
class LanguageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString code READ Code CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)

public:
    explicit LanguageViewModel(QString code, QObject* parent = nullptr);

    QString Code() const { return m_code; }
    // "German" for "de", "English" for "en", nothing for any other code.
    QString DisplayTitle() const;

private:
    QString m_code;
};

// The options the teacher sets for the whole program: how students are shown and sorted, how grades
// are calculated, language and sizes, the start-up password, the database's local encryption,
// pictures and cache, and the holiday region whose school and public holidays are entered into the
// schedule as days without lessons. Every option reads its setting at each call and writes it only
// when it changes; some tell the rest of the program through the messenger. One instance lives for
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
    Q_PROPERTY(bool showStudentsPictures READ ShowStudentsPictures WRITE SetShowStudentsPictures NOTIFY
                   showStudentsPicturesChanged)
    Q_PROPERTY(bool showStudentsLastNameFirst READ ShowStudentsLastNameFirst WRITE
                   SetShowStudentsLastNameFirst NOTIFY showStudentsLastNameFirstChanged)
    Q_PROPERTY(bool navigateToCurrentLesson READ NavigateToCurrentLesson WRITE SetNavigateToCurrentLesson
                   NOTIFY navigateToCurrentLessonChanged)
    Q_PROPERTY(
        bool sortByFirstName READ SortByFirstName WRITE SetSortByFirstName NOTIFY sortByFirstNameChanged)
    Q_PROPERTY(bool sortByIdFirst READ SortByIdFirst WRITE SetSortByIdFirst NOTIFY sortByIdFirstChanged)
    Q_PROPERTY(bool favorStudentsWhenRounding READ FavorStudentsWhenRounding WRITE
                   SetFavorStudentsWhenRounding NOTIFY favorStudentsWhenRoundingChanged)
    // The gender sortings in number order (Ignore, FemaleFirst, MaleFirst); the index is the number.
    Q_PROPERTY(QList<int> genderSortingStrategies READ GenderSortingStrategies CONSTANT)
    Q_PROPERTY(int selectedGenderSortingStrategy READ SelectedGenderSortingStrategy WRITE
                   SetSelectedGenderSortingStrategy NOTIFY selectedGenderSortingStrategyChanged)
    Q_PROPERTY(QVariantList languages READ LanguageObjects CONSTANT)
    Q_PROPERTY(int selectedLanguageIndex READ SelectedLanguageIndex WRITE SetSelectedLanguageIndex NOTIFY
                   selectedLanguageChanged)
    Q_PROPERTY(bool isLanguageChanged READ IsLanguageChanged NOTIFY isLanguageChangedChanged)
    Q_PROPERTY(QVariantList scalings READ ScalingObjects CONSTANT)
    Q_PROPERTY(int selectedScalingIndex READ SelectedScalingIndex WRITE SetSelectedScalingIndex NOTIFY
                   selectedScalingChanged)
    Q_PROPERTY(QVariantList avatarScalings READ AvatarScalingObjects CONSTANT)
    Q_PROPERTY(int selectedAvatarScalingIndex READ SelectedAvatarScalingIndex WRITE
                   SetSelectedAvatarScalingIndex NOTIFY selectedAvatarScalingChanged)
    Q_PROPERTY(bool protectStartup READ ProtectStartup WRITE SetProtectStartup NOTIFY protectStartupChanged)
    Q_PROPERTY(bool isDbEncrypted READ IsDbEncrypted WRITE SetIsDbEncrypted NOTIFY isDbEncryptedChanged)
    Q_PROPERTY(vellora::Command* changeLoginPasswordCommand READ ChangeLoginPasswordCommand CONSTANT)
    Q_PROPERTY(vellora::Command* optimizePicturesCommand READ OptimizePicturesCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteCacheCommand READ DeleteCacheCommand CONSTANT)

public:
    // homeRegion: the two-letter code of the user's country as the system reports it.
    OptionsSettingsViewModel(OptionsSettingsServices services, const QString& homeRegion,
                             QObject* parent = nullptr);

    // Whether the holiday choice is offered: the user lives in Austria, Switzerland or Germany.
    bool OfferHolidays() const;
    // "at" and "ch" as they are; every other country counts as Germany.
    QString Country() const;

    // The entry without holidays, then the regions of the user's country by name, then those of
    // the other countries of the lists, country by country; empty until loaded.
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

    // ---- Display and sorting ----------------------------------------------------------------------
    bool ShowStudentsPictures() const;
    void SetShowStudentsPictures(bool show);
    bool ShowStudentsLastNameFirst() const;
    void SetShowStudentsLastNameFirst(bool lastNameFirst);
    bool NavigateToCurrentLesson() const;
    void SetNavigateToCurrentLesson(bool navigate);
    // The three sortings announce a change (StudentNameSortingChangedMessage).
    bool SortByFirstName() const;
    void SetSortByFirstName(bool byFirstName);
    bool SortByIdFirst() const;
    void SetSortByIdFirst(bool idFirst);
    QList<int> GenderSortingStrategies() const;
    int SelectedGenderSortingStrategy() const;
    // A number that is no gender sorting is refused.
    void SetSelectedGenderSortingStrategy(int strategy);
    // Announces a change (RecalculateGradesMessage).
    bool FavorStudentsWhenRounding() const;
    void SetFavorStudentsWhenRounding(bool favor);

    // ---- Language and sizes -------------------------------------------------------------------------
    // German, then English.
    const QList<LanguageViewModel*>& Languages();
    // The stored language's entry, found once and then kept; none while the setting is empty.
    LanguageViewModel* SelectedLanguage();
    // Stores the code for the next start, which shows the whole window in it; until then every
    // text stays in the language the program started with, as IsLanguageChanged tells from the
    // first change on.
    void SetSelectedLanguage(LanguageViewModel* language);
    int SelectedLanguageIndex();
    void SetSelectedLanguageIndex(int index);
    bool IsLanguageChanged() const { return m_isLanguageChanged; }

    // Tiny, Small, Normal, Large, Huge.
    const QList<UiScalingViewModel*>& Scalings();
    // Small, Normal, Large.
    const QList<UiScalingViewModel*>& AvatarScalings();
    // The entry of the stored level; a stored level of no entry shows as Normal.
    UiScalingViewModel* SelectedScalingViewModel();
    // Stores the level and applies it to the window at once.
    void SetSelectedScalingViewModel(UiScalingViewModel* scaling);
    UiScalingViewModel* SelectedAvatarScalingViewModel();
    void SetSelectedAvatarScalingViewModel(UiScalingViewModel* scaling);
    int SelectedScalingIndex();
    void SetSelectedScalingIndex(int index);
    int SelectedAvatarScalingIndex();
    void SetSelectedAvatarScalingIndex(int index);

    // ---- Start-up password --------------------------------------------------------------------------
    bool ProtectStartup() const;
    // Switching on without a password asks for one first; the switch shows off until it is set.
    void SetProtectStartup(bool protect);
    // Asks for a new start-up password (and the old one when there is one) and stores its salted
    // hash; true when the dialog was confirmed, also when the old password was wrong and nothing
    // was stored.
    QCoro::Task<bool> ChangeLoginPassword();
    Command* ChangeLoginPasswordCommand();

    // ---- Database, pictures, cache ------------------------------------------------------------------
    bool IsDbEncrypted() const;
    // Encrypts or decrypts under the progress dialog; the switch then shows the database's state.
    void SetIsDbEncrypted(bool encrypted);
    QCoro::Task<void> EncryptDatabase();
    QCoro::Task<void> DecryptDatabase();
    Command* OptimizePicturesCommand();
    Command* DeleteCacheCommand();

Q_SIGNALS:
    void holidaysChanged();
    void selectedHolidayChanged();
    void isAddingHolidaysChanged();
    void errorMessageChanged();
    void selectedGradeCalculationBehaviorChanged();
    void showAllGradesChanged();
    void showStudentsPicturesChanged();
    void showStudentsLastNameFirstChanged();
    void navigateToCurrentLessonChanged();
    void sortByFirstNameChanged();
    void sortByIdFirstChanged();
    void favorStudentsWhenRoundingChanged();
    void selectedGenderSortingStrategyChanged();
    void selectedLanguageChanged();
    void isLanguageChangedChanged();
    void selectedScalingChanged();
    void selectedAvatarScalingChanged();
    void protectStartupChanged();
    void isDbEncryptedChanged();

private:
    QVariantList LanguageObjects();
    QVariantList ScalingObjects();
    QVariantList AvatarScalingObjects();
    QCoro::Task<void> TrySetLoginPassword();
    QCoro::Task<void> ChangeEncryption(bool encrypt);
    QCoro::Task<void> OptimizePictures();
    QCoro::Task<void> DeleteCache();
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

    QList<LanguageViewModel*> m_languages;
    LanguageViewModel* m_selectedLanguage = nullptr;
    bool m_isLanguageChanged = false;
    QList<UiScalingViewModel*> m_scalings;
    QList<UiScalingViewModel*> m_avatarScalings;
    bool m_isOptimizingPictures = false;
    bool m_isDeletingCache = false;
    Command* m_changeLoginPassword = nullptr;
    Command* m_optimizePictures = nullptr;
    Command* m_deleteCache = nullptr;
};

} // namespace vellora
