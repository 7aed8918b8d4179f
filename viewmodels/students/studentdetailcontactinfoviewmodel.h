#pragma once

#include "viewmodels/students/addcontactinfoviewmodel.h"
#include "viewmodels/students/contactinfoservices.h"
#include "viewmodels/students/contactinfoviewmodel.h"
#include "viewmodels/students/editcontactinfoviewmodel.h"

#include "models/gender.h"
#include "models/student.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class Command;
class MenuItemViewModel;

// The contact tab of the student pane: gender, birthday, the e-mail addresses and phone numbers,
// and the address. Every change is stored at once; one the store refuses is reported and the
// control shows what is stored again.
class StudentDetailContactInfoViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList contacts READ ContactObjects NOTIFY contactsChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(bool isMale READ IsMale WRITE SetIsMale NOTIFY genderChanged)
    Q_PROPERTY(bool isFemale READ IsFemale WRITE SetIsFemale NOTIFY genderChanged)
    Q_PROPERTY(QDateTime birthday READ BirthdayDate WRITE SetBirthdayDate NOTIFY birthdayChanged)
    Q_PROPERTY(bool hasBirthday READ HasBirthday NOTIFY birthdayChanged)
    Q_PROPERTY(vellora::Command* deleteBirthdayCommand READ DeleteBirthdayCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addEmailCommand READ AddEmailCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addPhoneCommand READ AddPhoneCommand CONSTANT)
    // A gender or birthday change is being stored.
    Q_PROPERTY(bool isBusy READ IsBusy NOTIFY isBusyChanged)

public:
    explicit StudentDetailContactInfoViewModel(const StudentContactInfoServices& services,
                                               QObject* parent = nullptr);

    // Raises ArgumentError "student can't be null" without a student; reads the contacts and the
    // gender.
    void Init(const vellora::Student* student);
    const vellora::Student& Student() const { return m_student; }

    // E-mail addresses, then phone numbers, each by name; other kinds are left out; the address
    // last.
    void ResetContacts();
    const QList<ContactInfoViewModel*>& Contacts() const { return m_contacts; }
    const QList<MenuItemViewModel*>& MenuItems() const { return m_menuItems; }

    // The two toggles exclude each other; setting one that is set clears it.
    bool IsMale() const { return m_isMale; }
    void SetIsMale(bool male);
    bool IsFemale() const { return m_isFemale; }
    void SetIsFemale(bool female);
    QCoro::Task<void> UpdateGender();

    std::optional<DateTime> Birthday() const { return m_student.GetBirthday(); }
    // Noon of the stored day, invalid without one.
    QDateTime BirthdayDate() const;
    // An invalid or the stored date stores nothing.
    void SetBirthdayDate(const QDateTime& date);
    QCoro::Task<void> ChangeBirthday(DateTime birthday);
    bool HasBirthday() const { return m_student.birthday.has_value() && !m_student.birthday->isEmpty(); }
    QCoro::Task<void> DeleteBirthday();

    QCoro::Task<void> AddEmail();
    QCoro::Task<void> AddPhone();

    Command* DeleteBirthdayCommand() const { return m_deleteBirthday; }
    Command* AddEmailCommand() const { return m_addEmail; }
    Command* AddPhoneCommand() const { return m_addPhone; }
    bool IsBusy() const { return m_storing > 0; }

Q_SIGNALS:
    void contactsChanged();
    void genderChanged();
    void birthdayChanged();
    void isBusyChanged();

private:
    // Counts a store of a toggle or the picker while it runs.
    class Storing;
    QCoro::Task<void> Add(AddContactInfoViewModel* dialog);
    void InitUi();
    // Sets or clears the toggle of one gender (flag), clearing the other's when it is set, and
    // stores the gender that results.
    void SetGenderFlag(bool& flag, bool& other, bool set);
    QVariantList ContactObjects() const;
    QVariantList MenuItemObjects() const;

    StudentContactInfoServices m_services;
    vellora::Student m_student;
    QList<ContactInfoViewModel*> m_contacts;
    QList<MenuItemViewModel*> m_menuItems;
    bool m_isMale = false;
    bool m_isFemale = false;
    int m_storing = 0;
    Command* m_deleteBirthday = nullptr;
    Command* m_addEmail = nullptr;
    Command* m_addPhone = nullptr;
};

} // namespace vellora
