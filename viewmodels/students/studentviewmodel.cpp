/*
 * Holds one student record and loads what hangs on it (photo, courses, contacts, commands) when it
 * is first asked for. SetStudent, ReloadPicture and SetIsSelected change the state first, then
 * tell the owning list through TellList, then emit the signal, so whoever reads back sees the new
 * values. Photo reads run from ImageSource through LoadPictureInBackground and LoadPicture into
 * m_photo, and imageSourceChanged brings the views back for the result. Coroutines here may
 * outlast the view model, so they hold a QPointer or copied values across each wait that is
 * followed by more work.
 */
#include "viewmodels/students/studentviewmodel.h"

#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/datetimeextensions.h"
#include "common/operationcancelederror.h"
#include "contracts/ibase64bytetoimagesourceservice.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"

#include <QCollator>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

Q_LOGGING_CATEGORY(lcStudents, "vellora.students")

namespace {

// A row of a list tells the list that made it, which tells its views; a row of no list tells none.
void TellList(StudentViewModel* row, StudentListModel::RowChange change)
{
    if (auto* list = qobject_cast<StudentListModel*>(row->parent())) {
        list->RowChanged(row, change);
    }
}

} // namespace

// The decoder given to m_photo ignores the student passed to it and reads m_student, so the
// picture text has to be there before decoding starts. Without an image service m_photo gets an
// empty function instead.
StudentViewModel::StudentViewModel(const StudentServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_photo({m_services.settings, m_services.data.students, m_services.imageStore,
               m_services.images == nullptr ? std::function<QCoro::Task<QImage>(const Student&)>()
                                            : [this](const Student&) { return GetImageSource(); }})
{}

StudentViewModel::~StudentViewModel() = default;

// Unlike SetStudent, this takes the record as it is: a picture held before is not carried over,
// and the owning list is not told.
void StudentViewModel::Init(const Student& student)
{
    m_student = student;
    m_photo.Take(m_student);
    Q_EMIT studentChanged();
}

void StudentViewModel::SetStudent(const Student& student)
{
    // Compared before m_student is overwritten. Both sides are optional, so going from no remark
    // to an empty one counts as a change.
    const bool remarkChanged = student.remark != m_student.remark;
    const std::optional<QString> picture = m_student.picture;
    m_student = student;
    // Rows of the store come without their picture; keep the one fetched for this view model.
    if (!m_student.picture || m_student.picture->isEmpty()) {
        m_student.picture = picture;
    }
    // The next call of Courses asks the store again; course and contact view models already made
    // stay.
    m_courses.reset();
    TellList(this, StudentListModel::RowChange::Student);
    Q_EMIT studentChanged();
    if (remarkChanged) {
        // The local flag of the same name hides the signal, hence the explicit this.
        Q_EMIT this->remarkChanged();
    }
}

void StudentViewModel::ReloadPicture(const Student& student)
{
    // Taken over even when the new record has no picture, since keeping the old text would bring
    // the old photo back. The decoded image is cleared before anyone is told, so no view reads the
    // outdated one.
    m_student.picture = student.picture;
    m_photo.Take(m_student);
    m_photo.Clear();
    // The views read the source again, which loads the new photo.
    TellList(this, StudentListModel::RowChange::Image);
    Q_EMIT imageSourceChanged();
}

QString StudentViewModel::DisplayName() const
{
    return StudentViewModelHelper::GetDisplayName(m_student, *m_services.settings);
}

QString StudentViewModel::Color() const
{
    return u"#3B3B3B"_s;
}

QString StudentViewModel::Initials() const
{
    return StudentExtensions::Initials(m_student);
}

QString StudentViewModel::DisplayFirstName() const
{
    return StudentViewModelHelper::GetDisplayFirstName(m_student, *m_services.settings);
}

QString StudentViewModel::DisplayLastName() const
{
    return StudentViewModelHelper::GetDisplayLastName(m_student, *m_services.settings);
}

QString StudentViewModel::DisplayBirthday() const
{
    const std::optional<DateTime> birthday = m_student.GetBirthday();
    return birthday ? DateTimeExtensions::ToNumericDate(*birthday) : QString();
}

void StudentViewModel::SetRemark(const QString& remark)
{
    // A missing remark equals only a missing one; the views hand in the empty text for it.
    if (m_student.remark.value_or(QString()) == remark && (m_student.remark || remark.isEmpty())) {
        return;
    }
    // m_student keeps the old remark until the command has succeeded; a failure is logged and
    // leaves the record as it was.
    UpdateStudentRemark(remark).then([] {},
                                     [](const std::exception& error) {
                                         qCWarning(lcStudents)
                                             << "The remark could not be stored:" << error.what();
                                     });
}

QCoro::Task<void> StudentViewModel::UpdateStudentRemark(QString remark)
{
    // The row may be deleted while the command runs, so self is checked before a member is touched
    // again. A command that returns no student also leaves the record alone.
    QPointer<StudentViewModel> self(this);
    const int id = m_student.id;
    // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
    const std::optional<QString> remarkText = remark;
    std::optional<Student> updated = co_await m_services.commands->UpdateStudentRemark(id, remarkText);
    if (!self || !updated) {
        co_return;
    }
    SetStudent(*updated);
}

void StudentViewModel::SetIsSelected(bool selected)
{
    if (m_isSelected == selected) {
        return;
    }
    m_isSelected = selected;
    TellList(this, StudentListModel::RowChange::Selection);
    Q_EMIT isSelectedChanged();
}

QUrl StudentViewModel::ImageSource() const
{
    // Views ask from their bindings; the load reports through imageSourceChanged.
    auto* self = const_cast<StudentViewModel*>(this);
    return m_photo.Source(
        self, [self] { self->LoadPictureInBackground(); }, StudentPhoto::ReadWhileLoading::StartsNone);
}

QCoro::Task<void> StudentViewModel::LoadPictureInBackground()
{
    QPointer<StudentViewModel> self(this);
    // Copied up front, because the warning below may be written after the view model is gone.
    const int id = m_student.id;
    try {
        co_await LoadPicture(true);
    } catch (const std::exception& error) {
        // Nobody waits for a load a view started; the avatar keeps its initials.
        qCWarning(lcStudents) << "The photo of student" << id << "could not be shown:" << error.what();
    }
}

QCoro::Task<void> StudentViewModel::LoadPicture(bool wantImage)
{
    QPointer<StudentViewModel> self(this);
    // Told at the end of every load that got its turn, however it ends.
    struct Finish
    {
        // Its destructor runs on a normal end, an early return and an exception alike, and the
        // QPointer keeps it from signalling on a deleted view model.
        QPointer<StudentViewModel> vm;
        ~Finish()
        {
            if (vm) {
                Q_EMIT vm->pictureLoadFinished();
            }
        }
    } finish{self};

    StudentPhoto::Outcome outcome;
    try {
        outcome = co_await m_photo.Load(this, m_student, wantImage);
    } catch (const OperationCanceledError&) {
        // The row went while this load waited for the one before it.
        co_return;
    }
    // ownerGone has to be tested first: m_photo is a member and must not be touched once the view
    // model is gone. Errors other than the cancellation pass to the caller, and
    // LoadPictureInBackground logs them.
    if (!outcome.ownerGone && m_photo.IsDecoded() && outcome.decoded) {
        TellList(this, StudentListModel::RowChange::Image);
        Q_EMIT imageSourceChanged();
    }
}

// Decodes the text already in m_student and fetches nothing; LoadImageSource is the way to load
// first. A picture text requires an image service to be present.
QCoro::Task<QImage> StudentViewModel::GetImageSource()
{
    if (!m_student.picture || m_student.picture->isEmpty()) {
        co_return QImage();
    }
    co_return co_await m_services.images->ConvertAsync(*m_student.picture);
}

QCoro::Task<QImage> StudentViewModel::LoadImageSource()
{
    QPointer<StudentViewModel> self(this);
    if (!m_photo.IsDecoded()) {
        co_await LoadPicture(true);
        if (!self) {
            co_return QImage();
        }
    }
    co_return m_photo.Image();
}

// The returned reference points into the cache, so it must not be kept across SetStudent or
// ReadCoursesAnew, which empty it.
const QList<Course>& StudentViewModel::Courses() const
{
    if (!m_courses) {
        m_courses = m_services.data.courses->GetCourses(m_student, false, true);
    }
    return *m_courses;
}

const QList<CourseViewModel*>& StudentViewModel::CourseViewModels()
{
    if (!m_courseViewModels) {
        // Made by the factory like the contacts, one per course in the order of Courses; without a
        // factory a student lists none.
        m_courseViewModels = m_services.factory != nullptr
                                 ? m_services.factory->CreateCourses(Courses(), this)
                                 : QList<CourseViewModel*>();
    }
    return *m_courseViewModels;
}

// Makes new view models on each call, so a phone contact in Contacts and the same one in
// PhoneContacts are two separate objects. Without a factory the result is empty, and the callers
// cache that as well.
QList<ContactBaseViewModel*> StudentViewModel::MakeContacts(const QList<Contact>& contacts)
{
    QList<ContactBaseViewModel*> entries;
    if (m_services.factory == nullptr) {
        return entries;
    }
    for (const Contact& contact : contacts) {
        const QString type = contact.contactType.value_or(QString());
        // The store holds only these two types; a stray one stays out of every list rather than
        // failing the view that reads it.
        if (type != u"mail"_s && type != u"phone"_s) {
            qCWarning(lcStudents) << "A contact of the unknown type" << type << "is not shown.";
            continue;
        }
        // The factory's owning pointer is released and the parent set next takes over, so the
        // entries are deleted with this view model.
        ContactBaseViewModel* entry = m_services.factory->CreateContact(contact, false).release();
        entry->setParent(this);
        entries << entry;
    }
    return entries;
}

const QList<ContactBaseViewModel*>& StudentViewModel::Contacts()
{
    if (!m_contacts) {
        QList<Contact> contacts = m_services.data.students->GetContacts(m_student.id);
        const QCollator collator{QLocale()};
        // The stable sort keeps the store's order within a type: phone A, mail B, phone C becomes
        // B, A, C. A contact without a type sorts first as empty text and is then left out by
        // MakeContacts.
        std::stable_sort(contacts.begin(), contacts.end(), [&collator](const Contact& x, const Contact& y) {
            return collator.compare(x.contactType.value_or(QString()), y.contactType.value_or(QString())) < 0;
        });
        m_contacts = MakeContacts(contacts);
    }
    return *m_contacts;
}

const QList<ContactBaseViewModel*>& StudentViewModel::PhoneContacts()
{
    if (!m_phoneContacts) {
        m_phoneContacts = MakeContacts(m_services.data.students->GetContacts(m_student.id, u"phone"_s));
    }
    return *m_phoneContacts;
}

const QList<ContactBaseViewModel*>& StudentViewModel::EmailContacts()
{
    if (!m_emailContacts) {
        m_emailContacts = MakeContacts(m_services.data.students->GetContacts(m_student.id, u"mail"_s));
    }
    return *m_emailContacts;
}

QVariantList StudentViewModel::ContactObjects()
{
    return ObjectList(Contacts());
}

QVariantList StudentViewModel::PhoneContactObjects()
{
    return ObjectList(PhoneContacts());
}

QVariantList StudentViewModel::EmailContactObjects()
{
    return ObjectList(EmailContacts());
}

std::optional<Course> StudentViewModel::CourseToShow() const
{
    // A copy, because the cached list must keep the store's order while this one is sorted.
    QList<Course> courses = Courses();
    if (courses.isEmpty()) {
        return std::nullopt;
    }
    const QCollator collator{QLocale()};
    // Titles compare in descending order. With Art and Music shown and Zoology hidden, the order
    // is Music, Art, Zoology, and Music is chosen; a shown course without a title comes after the
    // titled shown ones.
    std::stable_sort(courses.begin(), courses.end(), [&](const Course& x, const Course& y) {
        if (x.isHidden != y.isHidden) {
            return !x.isHidden;
        }
        return collator.compare(x.title.value_or(QString()), y.title.value_or(QString())) > 0;
    });
    return courses.first();
}

namespace {
// Takes its values, not the view model, which may be gone before the page has opened.
QCoro::Task<void> OpenEditPage(INavigationService* navigation, int studentId)
{
    co_await navigation->InternalNavigate(u"Views.EditStudentView"_s, studentId);
}
} // namespace

// The action calls the virtual ShowCommandExecute, so a derived class can change what opening a
// student does and keep this command.
Command* StudentViewModel::ShowCommand()
{
    return LazyCommand(
        m_showCommand, this, [this] { ShowCommandExecute(); },
        [this] { return m_services.navigation != nullptr; });
}

// Relies on the command's condition for a navigation service and does not check for one itself.
void StudentViewModel::ShowCommandExecute()
{
    m_services.navigation->NavigateToStudent(CourseToShow(), m_student, u"Views.StudentInCourseGradesView"_s);
}

Command* StudentViewModel::EditCommand()
{
    return LazyCommand(
        m_editCommand, this, [this] { return OpenEditPage(m_services.navigation, m_student.id); },
        [this] { return m_services.navigation != nullptr; });
}

Command* StudentViewModel::FindAddressCommand()
{
    return LazyCommand(
        m_findAddressCommand, this, [] {}, [] { return false; });
}

} // namespace vellora
