#include "viewmodels/settings/optionssettingsviewmodel.h"

#include "models/gradingsystemextensions.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/sync/changepasswordviewmodel.h"

#include "common/error.h"
#include "common/messageof.h"
#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "contracts/icachingservice.h"
#include "contracts/icommandservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/gender.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QPointer>
#include <QSet>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The position of the entry whose level is stored; Normal (level 0) when no entry has it, since a
// level this page never wrote would otherwise leave the choice empty.
int IndexOfLevel(const QList<UiScalingViewModel*>& entries, int level)
{
    for (const int wanted : {level, 0}) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i)->Scaling() == wanted) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Shows the progress dialog until it is closed, then notes that it is.
QCoro::Task<void> ShowProgress(IContentDialogService& dialogs, QString title, std::shared_ptr<bool> open)
{
    QCoro::Task<void> showing = dialogs.ShowProgressDialog(std::move(title));
    co_await std::move(showing);
    *open = false;
}

} // namespace

UiScalingViewModel::UiScalingViewModel(int scaling, QString displayName, QObject* parent)
    : QObject(parent)
    , m_scaling(scaling)
    , m_displayName(std::move(displayName))
{}

void UiScalingViewModel::SetDisplayName(const QString& name)
{
    AssignAndNotify(m_displayName, name, this, &UiScalingViewModel::displayNameChanged);
}

LanguageViewModel::LanguageViewModel(QString code, QObject* parent)
    : QObject(parent)
    , m_code(std::move(code))
{}

QString LanguageViewModel::DisplayTitle() const
{
    if (m_code == u"de") {
        return Resources::LanguageGerman();
    }
    if (m_code == u"en") {
        return Resources::LanguageEnglish();
    }
    return QString();
}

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
    const std::function<QList<Holiday>()> read = m_services.readHolidays;
    QCoro::Task<QList<Holiday>> reading = RunOnWorker([read] { return read(); });
    QList<Holiday> all;
    try {
        all = co_await std::move(reading);
    } catch (const std::exception& error) {
        if (!alive) {
            co_return;
        }
        throw Error(MessageOf(error)); // the regions stay as they were
    }
    if (!alive) {
        co_return;
    }
    // Every country of the lists is offered, the teacher's own first: the system's region is often
    // not where the school is (a system set to English names none), and a teacher must still find
    // the school's region. The other countries follow in a fixed order and say their name.
    const QString home = Country();
    QStringList countries{home};
    for (const QString& country : {u"de"_s, u"at"_s, u"ch"_s}) {
        if (!countries.contains(country)) {
            countries << country;
        }
    }
    QList<Holiday> regions;
    QSet<QString> seen;
    for (const Holiday& holiday : all) {
        const QString region = holiday.regionCode.value_or(QString());
        if (countries.contains(holiday.countryCode.value_or(QString())) && !seen.contains(region)) {
            seen.insert(region);
            regions.append(holiday);
        }
    }

    // The entries live as long as the list that holds them.
    auto* owner = new QObject(this);
    QList<HolidayViewModel*> byCountry;
    for (const Holiday& region : std::as_const(regions)) {
        const bool abroad = region.countryCode.value_or(QString()) != home;
        byCountry.append(new HolidayViewModel(region, abroad, owner));
    }
    const auto countryRank = [&countries](const HolidayViewModel* entry) {
        return countries.indexOf(entry->GetHoliday()->countryCode.value_or(QString()));
    };
    std::stable_sort(byCountry.begin(), byCountry.end(),
                     [&countryRank](const HolidayViewModel* a, const HolidayViewModel* b) {
                         const qsizetype rankA = countryRank(a);
                         const qsizetype rankB = countryRank(b);
                         if (rankA != rankB) {
                             return rankA < rankB;
                         }
                         return a->RegionName().localeAwareCompare(b->RegionName()) < 0;
                     });
    QList<HolidayViewModel*> holidays{new HolidayViewModel(std::nullopt, owner)};
    holidays.append(byCountry);
    const bool hadSelection = m_selected != nullptr;
    QObject* previous = m_holidayOwner;
    m_holidayOwner = owner;
    m_holidays = holidays;
    m_selected = nullptr;
    Q_EMIT holidaysChanged();
    if (hadSelection) {
        Q_EMIT selectedHolidayChanged();
    }
    delete previous;
}

QVariantList OptionsSettingsViewModel::HolidayObjects() const
{
    return ObjectList(m_holidays);
}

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
    AddHolidays(holiday);
    Q_EMIT selectedHolidayChanged();
}

int OptionsSettingsViewModel::SelectedHolidayIndex() const
{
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
    const std::optional<QString> region = holiday->RegionCode();
    SetErrorMessage(QString());
    SetIsAddingHolidays(true);
    QString failure;
    try {
        co_await m_services.commands.ChangeHolidays(region);
    } catch (const std::exception& error) {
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
    [](QPointer<OptionsSettingsViewModel> self) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await self->LoadHolidays();
        } catch (const std::exception& error) {
            failure = MessageOf(error);
        }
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
    AssignAndNotify(m_errorMessage, message, this, &OptionsSettingsViewModel::errorMessageChanged);
}

void OptionsSettingsViewModel::SetIsAddingHolidays(bool adding)
{
    AssignAndNotify(m_isAddingHolidays, adding, this, &OptionsSettingsViewModel::isAddingHolidaysChanged);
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
    if (!known) {
        return;
    }
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::GradeCalculationBehavior,
                       &IVelloraSettingsService::SetGradeCalculationBehavior, behavior, this,
                       &OptionsSettingsViewModel::selectedGradeCalculationBehaviorChanged)) {
        m_services.messenger.Send(RecalculateGradesMessage{});
    }
}

bool OptionsSettingsViewModel::ShowAllGrades() const
{
    return m_services.settings.ShowAllGrades();
}

void OptionsSettingsViewModel::SetShowAllGrades(bool show)
{
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::ShowAllGrades,
                       &IVelloraSettingsService::SetShowAllGrades, show, this,
                       &OptionsSettingsViewModel::showAllGradesChanged)) {
        m_services.messenger.Send(ShowAllGradesChangedMessage{false});
    }
}

// ---- Display and sorting ---------------------------------------------------------------------------

bool OptionsSettingsViewModel::ShowStudentsPictures() const
{
    return m_services.settings.ShowStudentsPictures();
}

void OptionsSettingsViewModel::SetShowStudentsPictures(bool show)
{
    StoreAndNotify(m_services.settings, &IVelloraSettingsService::ShowStudentsPictures,
                   &IVelloraSettingsService::SetShowStudentsPictures, show, this,
                   &OptionsSettingsViewModel::showStudentsPicturesChanged);
}

bool OptionsSettingsViewModel::ShowStudentsLastNameFirst() const
{
    return m_services.settings.ShowStudentsLastNameFirst();
}

void OptionsSettingsViewModel::SetShowStudentsLastNameFirst(bool lastNameFirst)
{
    StoreAndNotify(m_services.settings, &IVelloraSettingsService::ShowStudentsLastNameFirst,
                   &IVelloraSettingsService::SetShowStudentsLastNameFirst, lastNameFirst, this,
                   &OptionsSettingsViewModel::showStudentsLastNameFirstChanged);
}

bool OptionsSettingsViewModel::NavigateToCurrentLesson() const
{
    return m_services.settings.NavigateToCurrentLesson();
}

void OptionsSettingsViewModel::SetNavigateToCurrentLesson(bool navigate)
{
    StoreAndNotify(m_services.settings, &IVelloraSettingsService::NavigateToCurrentLesson,
                   &IVelloraSettingsService::SetNavigateToCurrentLesson, navigate, this,
                   &OptionsSettingsViewModel::navigateToCurrentLessonChanged);
}

bool OptionsSettingsViewModel::SortByFirstName() const
{
    return m_services.settings.SortByFirstName();
}

void OptionsSettingsViewModel::SetSortByFirstName(bool byFirstName)
{
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::SortByFirstName,
                       &IVelloraSettingsService::SetSortByFirstName, byFirstName, this,
                       &OptionsSettingsViewModel::sortByFirstNameChanged)) {
        m_services.messenger.Send(StudentNameSortingChangedMessage{});
    }
}

bool OptionsSettingsViewModel::SortByIdFirst() const
{
    return m_services.settings.SortByIdFirst();
}

void OptionsSettingsViewModel::SetSortByIdFirst(bool idFirst)
{
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::SortByIdFirst,
                       &IVelloraSettingsService::SetSortByIdFirst, idFirst, this,
                       &OptionsSettingsViewModel::sortByIdFirstChanged)) {
        m_services.messenger.Send(StudentNameSortingChangedMessage{});
    }
}

QList<int> OptionsSettingsViewModel::GenderSortingStrategies() const
{
    return {static_cast<int>(GenderSortingStrategy::Ignore),
            static_cast<int>(GenderSortingStrategy::FemaleFirst),
            static_cast<int>(GenderSortingStrategy::MaleFirst)};
}

int OptionsSettingsViewModel::SelectedGenderSortingStrategy() const
{
    return m_services.settings.GenderSortingStrategy();
}

void OptionsSettingsViewModel::SetSelectedGenderSortingStrategy(int strategy)
{
    if (!GenderSortingStrategies().contains(strategy)) {
        return;
    }
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::GenderSortingStrategy,
                       &IVelloraSettingsService::SetGenderSortingStrategy, strategy, this,
                       &OptionsSettingsViewModel::selectedGenderSortingStrategyChanged)) {
        m_services.messenger.Send(StudentNameSortingChangedMessage{});
    }
}

bool OptionsSettingsViewModel::FavorStudentsWhenRounding() const
{
    return m_services.settings.FavorStudentsWhenRounding();
}

void OptionsSettingsViewModel::SetFavorStudentsWhenRounding(bool favor)
{
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::FavorStudentsWhenRounding,
                       &IVelloraSettingsService::SetFavorStudentsWhenRounding, favor, this,
                       &OptionsSettingsViewModel::favorStudentsWhenRoundingChanged)) {
        m_services.messenger.Send(RecalculateGradesMessage{});
    }
}

// ---- Language and sizes ----------------------------------------------------------------------------

const QList<LanguageViewModel*>& OptionsSettingsViewModel::Languages()
{
    if (m_languages.isEmpty()) {
        m_languages = {new LanguageViewModel(QStringLiteral("de"), this),
                       new LanguageViewModel(QStringLiteral("en"), this)};
    }
    return m_languages;
}

QVariantList OptionsSettingsViewModel::LanguageObjects()
{
    return ObjectList(Languages());
}

LanguageViewModel* OptionsSettingsViewModel::SelectedLanguage()
{
    if (m_selectedLanguage == nullptr) {
        // Nothing is stored when the system's language is neither German nor English: the program
        // then shows English, and so does the choice (an empty box would hide what is shown).
        QString shown = m_services.settings.Language();
        if (shown.isEmpty()) {
            shown = Resources::Language();
        }
        for (LanguageViewModel* language : Languages()) {
            if (language->Code() == shown) {
                m_selectedLanguage = language;
                break;
            }
        }
        if (m_selectedLanguage == nullptr) {
            m_selectedLanguage = Languages().constLast();
        }
    }
    return m_selectedLanguage;
}

void OptionsSettingsViewModel::SetSelectedLanguage(LanguageViewModel* language)
{
    if (language == nullptr || language == SelectedLanguage()) {
        return;
    }
    // Only stored: the next start applies it to the whole window at once. Switching the texts now
    // would give every page built from here on the new language and leave the shell, the open
    // pages and every text a view model keeps in the old one.
    m_selectedLanguage = language;
    Q_EMIT selectedLanguageChanged();
    m_services.settings.SetLanguage(language->Code());
    if (!m_isLanguageChanged) {
        m_isLanguageChanged = true;
        Q_EMIT isLanguageChangedChanged();
    }
}

int OptionsSettingsViewModel::SelectedLanguageIndex()
{
    return static_cast<int>(Languages().indexOf(SelectedLanguage()));
}

void OptionsSettingsViewModel::SetSelectedLanguageIndex(int index)
{
    if (index >= 0 && index < Languages().size()) {
        SetSelectedLanguage(Languages().at(index));
    }
}

const QList<UiScalingViewModel*>& OptionsSettingsViewModel::Scalings()
{
    if (m_scalings.isEmpty()) {
        m_scalings = {new UiScalingViewModel(1, Resources::OptionsSettingsFontSizeTiny(), this),
                      new UiScalingViewModel(2, Resources::OptionsSettingsFontSizeSmall(), this),
                      new UiScalingViewModel(0, Resources::OptionsSettingsFontSizeNormal(), this),
                      new UiScalingViewModel(3, Resources::OptionsSettingsFontSizeLarge(), this),
                      new UiScalingViewModel(4, Resources::OptionsSettingsFontSizeHuge(), this)};
    }
    return m_scalings;
}

const QList<UiScalingViewModel*>& OptionsSettingsViewModel::AvatarScalings()
{
    if (m_avatarScalings.isEmpty()) {
        m_avatarScalings = {new UiScalingViewModel(2, Resources::OptionsSettingsFontSizeSmall(), this),
                            new UiScalingViewModel(0, Resources::OptionsSettingsFontSizeNormal(), this),
                            new UiScalingViewModel(3, Resources::OptionsSettingsFontSizeLarge(), this)};
    }
    return m_avatarScalings;
}

QVariantList OptionsSettingsViewModel::ScalingObjects()
{
    return ObjectList(Scalings());
}

QVariantList OptionsSettingsViewModel::AvatarScalingObjects()
{
    return ObjectList(AvatarScalings());
}

int OptionsSettingsViewModel::SelectedScalingIndex()
{
    return IndexOfLevel(Scalings(), m_services.settings.UiScaling());
}

int OptionsSettingsViewModel::SelectedAvatarScalingIndex()
{
    return IndexOfLevel(AvatarScalings(), m_services.settings.AvatarScaling());
}

UiScalingViewModel* OptionsSettingsViewModel::SelectedScalingViewModel()
{
    const int index = SelectedScalingIndex();
    return index < 0 ? nullptr : Scalings().at(index);
}

UiScalingViewModel* OptionsSettingsViewModel::SelectedAvatarScalingViewModel()
{
    const int index = SelectedAvatarScalingIndex();
    return index < 0 ? nullptr : AvatarScalings().at(index);
}

void OptionsSettingsViewModel::SetSelectedScalingViewModel(UiScalingViewModel* scaling)
{
    if (scaling == nullptr) {
        return;
    }
    m_services.settings.SetUiScaling(scaling->Scaling());
    Q_EMIT selectedScalingChanged();
    if (m_services.scaler != nullptr) {
        m_services.scaler->SetScaling();
    }
}

void OptionsSettingsViewModel::SetSelectedAvatarScalingViewModel(UiScalingViewModel* scaling)
{
    if (scaling == nullptr) {
        return;
    }
    m_services.settings.SetAvatarScaling(scaling->Scaling());
    Q_EMIT selectedAvatarScalingChanged();
    if (m_services.scaler != nullptr) {
        m_services.scaler->SetAvatarScaling();
    }
}

void OptionsSettingsViewModel::SetSelectedScalingIndex(int index)
{
    if (index >= 0 && index < Scalings().size()) {
        SetSelectedScalingViewModel(Scalings().at(index));
    }
}

void OptionsSettingsViewModel::SetSelectedAvatarScalingIndex(int index)
{
    if (index >= 0 && index < AvatarScalings().size()) {
        SetSelectedAvatarScalingViewModel(AvatarScalings().at(index));
    }
}

// ---- Start-up password -----------------------------------------------------------------------------

bool OptionsSettingsViewModel::ProtectStartup() const
{
    return m_services.settings.ProtectStartup();
}

void OptionsSettingsViewModel::SetProtectStartup(bool protect)
{
    if (protect == ProtectStartup()) {
        return;
    }
    if (protect && !m_services.settings.LoginPassword().isEmpty()) {
        m_services.settings.SetProtectStartup(true);
        return;
    }
    // Off until a password is set: the flow switches it on when it ends with one.
    m_services.settings.SetProtectStartup(false);
    Q_EMIT protectStartupChanged();
    if (protect) {
        TrySetLoginPassword();
    }
}

QCoro::Task<void> OptionsSettingsViewModel::TrySetLoginPassword()
{
    const QPointer<OptionsSettingsViewModel> self(this);
    QCoro::Task<bool> changing = ChangeLoginPassword();
    const bool changed = co_await std::move(changing);
    if (!self) {
        co_return;
    }
    m_services.settings.SetProtectStartup(changed);
    Q_EMIT protectStartupChanged();
}

QCoro::Task<bool> OptionsSettingsViewModel::ChangeLoginPassword()
{
    if (m_services.dialogs == nullptr || m_services.encryption == nullptr) {
        co_return false;
    }
    const QPointer<OptionsSettingsViewModel> self(this);
    IEncryptionService& encryption = *m_services.encryption;
    const QString currentHash = encryption.ExtractHash(m_services.settings.LoginPassword2());
    ChangePasswordViewModel dialog;
    dialog.SetCurrentPasswordHash(currentHash);
    DialogRequest request(&dialog, Resources::LoginPassword(), SyncTemplates::ChangePassword,
                          Resources::Change(), dialog.ConfirmChangesCommand(), Resources::Cancel());
    QCoro::Task<int> showing = m_services.dialogs->ShowAsync(request);
    const int result = co_await std::move(showing);
    if (!self || result != 1) {
        co_return false;
    }
    const QString newHash = encryption.GetHash(dialog.NewPassword());
    if (!currentHash.isEmpty() &&
        !encryption.VerifyHash(m_services.settings.LoginPassword2(), dialog.OldPassword())) {
        if (m_services.messageBox != nullptr) {
            QCoro::Task<void> telling = m_services.messageBox->ShowAsync(Resources::WrongPasswordMessage(),
                                                                         Resources::WrongPasswordTitle());
            co_await std::move(telling);
        }
        co_return true;
    }
    m_services.settings.SetLoginPassword(QString());
    m_services.settings.SetLoginPassword2(newHash);
    co_return true;
}

Command* OptionsSettingsViewModel::ChangeLoginPasswordCommand()
{
    return LazyCommand(m_changeLoginPassword, this, [this]() -> QCoro::Task<void> {
        QCoro::Task<bool> changing = ChangeLoginPassword();
        co_await std::move(changing);
    });
}

// ---- Database, pictures, cache ---------------------------------------------------------------------

bool OptionsSettingsViewModel::IsDbEncrypted() const
{
    return m_services.isEncrypted && m_services.isEncrypted();
}

void OptionsSettingsViewModel::SetIsDbEncrypted(bool encrypted)
{
    if (encrypted == IsDbEncrypted()) {
        return;
    }
    if (encrypted) {
        EncryptDatabase();
    } else {
        DecryptDatabase();
    }
}

QCoro::Task<void> OptionsSettingsViewModel::EncryptDatabase()
{
    QCoro::Task<void> changing = ChangeEncryption(true);
    co_await std::move(changing);
}

QCoro::Task<void> OptionsSettingsViewModel::DecryptDatabase()
{
    QCoro::Task<void> changing = ChangeEncryption(false);
    co_await std::move(changing);
}

QCoro::Task<void> OptionsSettingsViewModel::ChangeEncryption(bool encrypt)
{
    const QPointer<OptionsSettingsViewModel> self(this);
    const std::function<QCoro::Task<void>()> change =
        encrypt ? m_services.encryptDatabase : m_services.decryptDatabase;
    IContentDialogService* dialogs = m_services.dialogs;
    IMessageBoxService* messageBox = m_services.messageBox;
    // Closed only while it is still the progress dialog: another dialog on top is not ours to end.
    auto progressOpen = std::make_shared<bool>(false);
    if (dialogs != nullptr) {
        *progressOpen = true;
        QString title = encrypt ? Resources::EncryptDatabase() : Resources::DecryptDatabase();
        ShowProgress(*dialogs, std::move(title), progressOpen);
    }
    QString failure;
    try {
        if (!change) {
            throw InvalidOperationError(QStringLiteral("The database cannot be encrypted here."));
        }
        QCoro::Task<void> changing = change();
        co_await std::move(changing);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (dialogs != nullptr && *progressOpen) {
        dialogs->CloseTopDialog(true);
    }
    if (!self) {
        co_return;
    }
    // Also after a failure: the switch the user ticked falls back to what the database has.
    Q_EMIT isDbEncryptedChanged();
    if (!failure.isEmpty() && messageBox != nullptr) {
        QCoro::Task<void> telling = messageBox->ShowAsync(
            Resources::Format(
                encrypt ? Resources::EncryptDatabaseFailed() : Resources::DecryptDatabaseFailed(), failure),
            encrypt ? Resources::EncryptDatabase() : Resources::DecryptDatabase());
        co_await std::move(telling);
    }
}

Command* OptionsSettingsViewModel::OptimizePicturesCommand()
{
    return LazyCommand(m_optimizePictures, this, [this]() { return OptimizePictures(); });
}

QCoro::Task<void> OptionsSettingsViewModel::OptimizePictures()
{
    if (m_isOptimizingPictures || m_services.dialogs == nullptr) {
        co_return;
    }
    const QPointer<OptionsSettingsViewModel> self(this);
    m_isOptimizingPictures = true;
    IContentDialogService& dialogs = *m_services.dialogs;
    ICommandService& commands = m_services.commands;
    std::exception_ptr error;
    try {
        QCoro::Task<int> asking = dialogs.ShowConfirmationDialog(
            Resources::OptimizePictures(), Resources::OptimizePicturesWarning(),
            Resources::OptimizePictures(), Resources::Cancel());
        const int answer = co_await std::move(asking);
        if (answer == 1) {
            // The store closes the progress dialog and tells the outcome itself.
            QString running = Resources::OptimizePicturesRunning();
            dialogs.ShowProgressDialog(std::move(running));
            QCoro::Task<void> optimizing = commands.OptimizePictures();
            co_await std::move(optimizing);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (self) {
        m_isOptimizingPictures = false;
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

Command* OptionsSettingsViewModel::DeleteCacheCommand()
{
    return LazyCommand(m_deleteCache, this, [this]() { return DeleteCache(); });
}

QCoro::Task<void> OptionsSettingsViewModel::DeleteCache()
{
    if (m_isDeletingCache || m_services.cache == nullptr) {
        co_return;
    }
    const QPointer<OptionsSettingsViewModel> self(this);
    m_isDeletingCache = true;
    ICachingService& cache = *m_services.cache;
    IMessageBoxService* messageBox = m_services.messageBox;
    std::exception_ptr error;
    try {
        // The size before the clearing is what the user gets back.
        QCoro::Task<std::uint64_t> measuring = cache.GetSize();
        const std::uint64_t size = co_await std::move(measuring);
        QCoro::Task<void> clearing = cache.Clear();
        co_await std::move(clearing);
        if (messageBox != nullptr) {
            QCoro::Task<void> telling = messageBox->ShowAsync(
                Resources::Format(Resources::DeletedCacheSize(), StringExtensions::ToFileSize(size)),
                Resources::DeletedCache());
            co_await std::move(telling);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (self) {
        m_isDeletingCache = false;
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace vellora
