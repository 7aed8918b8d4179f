#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/students/studentphoto.h"
#include "viewmodels/students/studentservices.h"

#include "models/contact.h"
#include "models/course.h"
#include "models/student.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

class ContactBaseViewModel;
class CourseViewModel;

// One student as every list of the program shows it: display name and its parts, initials,
// birthday, photo (fetched and decoded the first time a view shows it, only while pictures are
// shown), remark and the selection flag of pickers. Display texts follow the settings at each read.
class StudentViewModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int id READ Id NOTIFY studentChanged)
    Q_PROPERTY(QString firstName READ FirstName NOTIFY studentChanged)
    Q_PROPERTY(QString lastName READ LastName NOTIFY studentChanged)
    Q_PROPERTY(QString address READ Address NOTIFY studentChanged)
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY studentChanged)
    Q_PROPERTY(QString title READ Title NOTIFY studentChanged)
    Q_PROPERTY(QString subtitle READ Subtitle CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(QString initials READ Initials NOTIFY studentChanged)
    Q_PROPERTY(QString displayFirstName READ DisplayFirstName NOTIFY studentChanged)
    Q_PROPERTY(QString displayLastName READ DisplayLastName NOTIFY studentChanged)
    Q_PROPERTY(QString displayBirthday READ DisplayBirthday NOTIFY studentChanged)
    Q_PROPERTY(QString remark READ Remark WRITE SetRemark NOTIFY remarkChanged)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(QUrl imageSource READ ImageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(bool hasImage READ HasImage NOTIFY imageSourceChanged)
    Q_PROPERTY(bool hasCourse READ HasCourse CONSTANT)
    Q_PROPERTY(QVariantList contacts READ ContactObjects CONSTANT)
    Q_PROPERTY(QVariantList phoneContacts READ PhoneContactObjects CONSTANT)
    Q_PROPERTY(QVariantList emailContacts READ EmailContactObjects CONSTANT)
    Q_PROPERTY(vellora::Command* showCommand READ ShowCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editCommand READ EditCommand CONSTANT)
    Q_PROPERTY(vellora::Command* findAddressCommand READ FindAddressCommand CONSTANT)

public:
    explicit StudentViewModel(const StudentServices& services, QObject* parent = nullptr);
    ~StudentViewModel() override;

    // Takes the record; a picture text in it counts as fetched.
    void Init(const Student& student);
    // Takes a changed record of the same student (a rename, a new remark) and tells the views.
    void SetStudent(const Student& student);
    const Student& GetStudent() const { return m_student; }
    // The student's photo changed: the record's picture (or, without one, the stored one) is shown
    // in place of the old.
    void ReloadPicture(const Student& student);

    int Id() const { return m_student.id; }
    QString FirstName() const { return m_student.firstName.value_or(QString()); }
    QString LastName() const { return m_student.lastName.value_or(QString()); }
    QString Address() const { return m_student.address.value_or(QString()); }
    QString DisplayName() const;
    QString Title() const { return DisplayName(); }
    QString Subtitle() const { return QString(); }
    virtual QString Color() const;
    QString Initials() const;
    QString DisplayFirstName() const;
    QString DisplayLastName() const;
    // The birthday in the short date form of the current culture; empty without a readable one.
    QString DisplayBirthday() const;

    QString Remark() const { return m_student.remark.value_or(QString()); }
    // Stores a different remark through the command service, without waiting for it.
    void SetRemark(const QString& remark);
    QCoro::Task<void> UpdateStudentRemark(QString remark);

    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);

    // Empty until the photo is decoded; the first read starts loading it.
    QUrl ImageSource() const;
    bool HasImage() const { return m_student.picture && !m_student.picture->isEmpty(); }
    // Fetches the picture text once and, when wanted, decodes it into the shown image. One load runs
    // at a time; a second waits for the first. Fails with the error of the fetch or the decoding.
    QCoro::Task<void> LoadPicture(bool wantImage);
    // The decoded photo, loading it first when needed; a null image when there is none.
    QCoro::Task<QImage> LoadImageSource();
    QCoro::Task<QImage> GetImageSource();

    // The student's courses of the current terms, hidden ones included, in the store's order.
    const QList<Course>& Courses() const;
    // The next read of the courses asks the store again: a row kept across loads of its list.
    void ReadCoursesAnew() { m_courses.reset(); }
    bool HasCourse() const { return !Courses().isEmpty(); }
    // The same courses as view models, made on first read with their visibility, kept for the view
    // model's life.
    const QList<CourseViewModel*>& CourseViewModels();
    // The course that opening the student chooses: a shown course before a hidden one, then the
    // title that sorts last; none without a course.
    std::optional<Course> CourseToShow() const;

    // The student's contacts as read on first use, kept for the view model's life: all of them,
    // mail before phone and in the store's order within a type; and each type alone.
    const QList<ContactBaseViewModel*>& Contacts();
    const QList<ContactBaseViewModel*>& PhoneContacts();
    const QList<ContactBaseViewModel*>& EmailContacts();

    // Made on the first read, so that a list of many students makes none it does not show.
    // Opens the student within the course to show (its grades), or alone without a course.
    Command* ShowCommand();
    // Opens the page that edits the student.
    Command* EditCommand();
    // A map search for the address; this desktop has no map application to hand it to, so it never
    // runs.
    Command* FindAddressCommand();

protected:
    virtual void ShowCommandExecute();
    const StudentServices& Services() const { return m_services; }

Q_SIGNALS:
    void studentChanged();
    void remarkChanged();
    void isSelectedChanged();
    void imageSourceChanged();
    // A picture load has ended, with or without success.
    void pictureLoadFinished();

private:
    QCoro::Task<void> LoadPictureInBackground();
    QList<ContactBaseViewModel*> MakeContacts(const QList<vellora::Contact>& contacts);
    QVariantList ContactObjects();
    QVariantList PhoneContactObjects();
    QVariantList EmailContactObjects();

    StudentServices m_services;
    Student m_student;
    bool m_isSelected = false;
    // Mutable: the first read of the image source starts its load.
    mutable StudentPhoto m_photo;
    mutable std::optional<QList<Course>> m_courses;
    std::optional<QList<CourseViewModel*>> m_courseViewModels;
    std::optional<QList<ContactBaseViewModel*>> m_contacts;
    std::optional<QList<ContactBaseViewModel*>> m_phoneContacts;
    std::optional<QList<ContactBaseViewModel*>> m_emailContacts;
    Command* m_showCommand = nullptr;
    Command* m_editCommand = nullptr;
    Command* m_findAddressCommand = nullptr;
};

} // namespace vellora
