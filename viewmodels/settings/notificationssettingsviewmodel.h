#pragma once

#include <QObject>

namespace vellora {

class IVelloraSettingsService;

// Which notices the program gives at start: birthdays, a newer backup online, and students three
// times absent without excuse, late, without homework or without material. The checks at start
// read the settings written here.
class NotificationsSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showBirthdayNotifications READ ShowBirthdayNotifications WRITE
                   SetShowBirthdayNotifications NOTIFY showBirthdayNotificationsChanged)
    Q_PROPERTY(bool checkForNewerOnlineBackup READ CheckForNewerOnlineBackup WRITE
                   SetCheckForNewerOnlineBackup NOTIFY checkForNewerOnlineBackupChanged)
    Q_PROPERTY(bool checkForUnexcusedAbsence READ CheckForUnexcusedAbsence WRITE SetCheckForUnexcusedAbsence
                   NOTIFY checkForUnexcusedAbsenceChanged)
    Q_PROPERTY(bool checkForUnexcusedLateness READ CheckForUnexcusedLateness WRITE
                   SetCheckForUnexcusedLateness NOTIFY checkForUnexcusedLatenessChanged)
    Q_PROPERTY(bool checkForNoHomework READ CheckForNoHomework WRITE SetCheckForNoHomework NOTIFY
                   checkForNoHomeworkChanged)
    Q_PROPERTY(bool checkForNoMaterial READ CheckForNoMaterial WRITE SetCheckForNoMaterial NOTIFY
                   checkForNoMaterialChanged)

public:
    explicit NotificationsSettingsViewModel(IVelloraSettingsService& settings, QObject* parent = nullptr);

    // Each reads its setting at every call and writes it only when it changes.
    bool ShowBirthdayNotifications() const;
    void SetShowBirthdayNotifications(bool value);
    bool CheckForNewerOnlineBackup() const;
    void SetCheckForNewerOnlineBackup(bool value);
    bool CheckForUnexcusedAbsence() const;
    void SetCheckForUnexcusedAbsence(bool value);
    bool CheckForUnexcusedLateness() const;
    void SetCheckForUnexcusedLateness(bool value);
    bool CheckForNoHomework() const;
    void SetCheckForNoHomework(bool value);
    bool CheckForNoMaterial() const;
    void SetCheckForNoMaterial(bool value);

Q_SIGNALS:
    void showBirthdayNotificationsChanged();
    void checkForNewerOnlineBackupChanged();
    void checkForUnexcusedAbsenceChanged();
    void checkForUnexcusedLatenessChanged();
    void checkForNoHomeworkChanged();
    void checkForNoMaterialChanged();

private:
    IVelloraSettingsService& m_settings;
};

} // namespace vellora
