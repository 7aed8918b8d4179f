/*
 * Turns student events into changes of Student, Contact and CourseMembership rows, and answers
 * questions about students from the in-memory lists. RegisterStudentEvents binds each event to a
 * DataService method. A change to a stored row mostly reads it by key, replaces fields and hands
 * the whole row to UpdateObject, while the look-ups filter the lists in m_tables. A new student
 * has to be inserted before its contacts and memberships, because they refer to it by its id. The
 * last part sorts birthdays into weeks around today.
 */
#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/v1.h"

#include "common/datetimeextensions.h"

#include "localization/resources.h"

#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora {

// Handlers written with return pass the new or changed rows back to the dispatcher. The others
// give it nothing, even where the method has a result, as with the bool of AddStudentToCourse.
void RegisterStudentEvents(EventDispatch& d)
{
    d.On<V1::StudentJoinedCourse>([](DataService& s, const V1::StudentJoinedCourse& e) {
        s.AddStudentToCourse(e.CourseId, e.StudentId);
    });
    d.On<V1::NewStudentJoinedCourse>([](DataService& s, const V1::NewStudentJoinedCourse& e) {
        return s.AddNewStudentToCourse(e.FirstName, e.LastName, e.CourseId, e.Gender);
    });
    d.On<V1::StudentRenamed>([](DataService& s, const V1::StudentRenamed& e) {
        return s.ChangeStudentName(e.StudentId, e.FirstName, e.LastName, e.Id);
    });
    d.On<V1::StudentLeftCourse>([](DataService& s, const V1::StudentLeftCourse& e) {
        s.RemoveStudentFromCourse(e.CourseId, e.StudentId);
    });
    d.On<V1::GenderChanged>(
        [](DataService& s, const V1::GenderChanged& e) { return s.SetGender(e.StudentId, e.Gender); });
    d.On<V1::BirthdayDeleted>(
        [](DataService& s, const V1::BirthdayDeleted& e) { return s.DeleteBirthday(e.StudentId); });
    d.On<V1::BirthdayChanged>([](DataService& s, const V1::BirthdayChanged& e) {
        return s.ChangeBirthday(e.StudentId, e.Birthday);
    });
    d.On<V1::AddressChanged>(
        [](DataService& s, const V1::AddressChanged& e) { return s.ChangeAddress(e.StudentId, e.Address); });
    d.On<V1::PhoneAdded>(
        [](DataService& s, const V1::PhoneAdded& e) { return s.AddPhone(e.StudentId, e.Name, e.Phone); });
    d.On<V1::EmailAdded>(
        [](DataService& s, const V1::EmailAdded& e) { return s.AddEmail(e.StudentId, e.Name, e.Email); });
    d.On<V1::PhoneChanged>([](DataService& s, const V1::PhoneChanged& e) {
        return s.ChangePhone(e.ContactId, e.Name, e.Phone);
    });
    d.On<V1::EmailChanged>([](DataService& s, const V1::EmailChanged& e) {
        return s.ChangeEmail(e.ContactId, e.Name, e.Email);
    });
    d.On<V1::ContactDeleted>(
        [](DataService& s, const V1::ContactDeleted& e) { s.DeleteContact(e.ContactId); });
    d.On<V1::ContactsDeleted>(
        [](DataService& s, const V1::ContactsDeleted& e) { s.DeleteContacts(e.StudentId); });
    d.On<V1::ContactChanged>([](DataService& s, const V1::ContactChanged& e) {
        return s.UpdateContact(e.ContactId, e.Content, e.IsNew, e.Name, e.Type, e.StudentId);
    });
    d.On<V1::StudentsDeleted>([](DataService& s, const V1::StudentsDeleted& e) {
        // An event without a list counts as an empty one, so no student is deleted.
        s.DeleteStudents(e.StudentIds.value_or(QList<int>()));
    });
    d.On<V1::StudentsToCourseAdded>([](DataService& s, const V1::StudentsToCourseAdded& e) {
        return s.AddStudentsToCourse(e.CourseId, e.StudentIds.value_or(QList<int>()));
    });
    d.On<V1::StudentUpdated>([](DataService& s, const V1::StudentUpdated& e) {
        s.UpdateStudent(e.StudentId, e.FirstName, e.LastName, e.Id, e.HasBirthday, e.Birthday, e.Address,
                        e.Picture, e.Gender);
    });
    d.On<V1::StudentDeleted>([](DataService& s, const V1::StudentDeleted& e) {
        // One student is read by key first, unlike DeleteStudents, which looks each id up and
        // passes over those without a row.
        s.DeleteObject(s.ReadByKey<Student>(e.StudentId));
    });
    d.On<V1::StudentRemarkUpdated>([](DataService& s, const V1::StudentRemarkUpdated& e) {
        return s.UpdateStudentRemark(e.StudentId, e.Remark);
    });
    d.On<V1::StudentImported>([](DataService& s, const V1::StudentImported& e) {
        return s.ImportStudentFromCsv(e.CourseId, e.FirstName, e.LastName, e.StudentId, e.Birthday, e.Address,
                                      e.Phone, e.Email, e.Gender);
    });
}

// Returns true only when a membership was written. A student already in the course gives false and
// no second row, which AddStudentsToCourse uses to report just those who really joined.
bool DataService::AddStudentToCourse(int courseId, int studentId)
{
    if (GetCourseMembership(courseId, studentId)) {
        return false;
    }
    InsertMembership(courseId, studentId);
    return true;
}

// Writes the membership without looking for an existing one. The caller must know that the pair is
// new: AddStudentToCourse checks first, and the import calls it for a student it has just
// inserted.
void DataService::InsertMembership(int courseId, int studentId)
{
    CourseMembership membership;
    membership.courseFK = courseId;
    membership.studentFK = studentId;
    membership.remark = u""_s;
    InsertObject(membership);
}

Student DataService::AddNewStudentToCourse(const std::optional<QString>& firstName,
                                           const std::optional<QString>& lastName, int courseId,
                                           Gender gender)
{
    Student student;
    student.firstName = firstName;
    student.lastName = lastName;
    student.gender = static_cast<std::int32_t>(gender);
    // The insert comes first because the membership needs student.id, which the new row has only
    // after it.
    InsertObject(student);
    AddStudentToCourse(courseId, student.id);
    return student;
}

// Walks the student list rather than the ids, so an id given twice counts once, an id not in the
// list is ignored, and the result follows the order of the list. With ids 7, 7 and 9, where 9 is
// already a member, only the pair for 7 comes back.
QList<std::pair<Course, Student>> DataService::AddStudentsToCourse(int courseId, const QList<int>& studentIds)
{
    const Course course = ReadByKey<Course>(courseId);
    const QSet<int> wanted(studentIds.begin(), studentIds.end());
    QList<std::pair<Course, Student>> joined;
    for (const Student& student : *m_tables.students.Get()) {
        // The order of the two tests matters: AddStudentToCourse writes, so it may run only for
        // students that were asked for.
        if (wanted.contains(student.id) && AddStudentToCourse(course.id, student.id)) {
            joined.append({course, student});
        }
    }
    return joined;
}

// Deletes each membership that joins the two, so duplicates go as well. A student who is not in
// the course leaves the loop with nothing to delete. The two rows read at the start are not used
// further.
void DataService::RemoveStudentFromCourse(int courseId, int studentId)
{
    ReadByKey<Course>(courseId);
    ReadByKey<Student>(studentId);
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.courseFK == courseId && m.studentFK == studentId) {
            DeleteObject(m);
        }
    }
}

void DataService::DeleteStudents(const QList<int>& studentIds)
{
    for (const int id : studentIds) {
        // An id without a row is skipped, so one that is already gone does not keep the rest of
        // the list from being deleted.
        if (const auto student = TableMapping::Get<Student>(Sync(), QVariant(id))) {
            DeleteObject(*student);
        }
    }
}

// Here studentId is the key of the row, while id is the text kept in the field student.studentId.
// All three values are replaced together, so a null clears the field instead of leaving it as it
// was.
Student DataService::ChangeStudentName(int studentId, const std::optional<QString>& firstName,
                                       const std::optional<QString>& lastName,
                                       const std::optional<QString>& id)
{
    // Read by key and not taken from m_tables.students, whose rows come without the picture: this
    // row is written back whole.
    Student student = ReadByKey<Student>(studentId);
    student.firstName = firstName;
    student.lastName = lastName;
    student.studentId = id;
    UpdateObject(student);
    return student;
}

// Overwrites every field it has a parameter for, so a caller must pass the current value of
// whatever should stay; a null address or picture clears that field. The remark has no parameter
// and keeps its stored value.
void DataService::UpdateStudent(int studentId, const std::optional<QString>& firstName,
                                const std::optional<QString>& lastName, const std::optional<QString>& id,
                                bool hasBirthday, const std::optional<DateTime>& birthday,
                                const std::optional<QString>& address, const std::optional<QString>& picture,
                                Gender gender)
{
    Student student = ReadByKey<Student>(studentId);
    student.firstName = firstName;
    student.lastName = lastName;
    student.studentId = id;
    student.address = address;
    student.picture = picture;
    student.gender = static_cast<std::int32_t>(gender);
    if (!hasBirthday) {
        student.birthday.reset();
    } else {
        // Three outcomes are possible: no birthday gives null, a birthday with a date gives the
        // stored date text, and hasBirthday without a date gives an empty text, which is not the
        // same as null.
        student.birthday = birthday ? DateTimeExtensions::ToSqliteDateTime(*birthday) : u""_s;
    }
    UpdateObject(student);
}

Student DataService::SetGender(int studentId, Gender gender)
{
    Student student = ReadByKey<Student>(studentId);
    student.gender = static_cast<std::int32_t>(gender);
    UpdateObject(student);
    return student;
}

Student DataService::ChangeBirthday(int studentId, const DateTime& birthday)
{
    Student student = ReadByKey<Student>(studentId);
    student.birthday = DateTimeExtensions::ToSqliteDateTime(birthday);
    UpdateObject(student);
    return student;
}

Student DataService::DeleteBirthday(int studentId)
{
    Student student = ReadByKey<Student>(studentId);
    student.birthday.reset();
    UpdateObject(student);
    return student;
}

Student DataService::ChangeAddress(int studentId, const std::optional<QString>& address)
{
    Student student = ReadByKey<Student>(studentId);
    student.address = address;
    UpdateObject(student);
    return student;
}

Student DataService::UpdateStudentRemark(int studentId, const std::optional<QString>& remark)
{
    Student student = ReadByKey<Student>(studentId);
    student.remark = remark;
    UpdateObject(student);
    return student;
}

// Only single letters count, in either case: "M" gives Male, "w" and "F" give Female. Null, an
// empty text and whole words such as "male" give Undefined, so an import never fails on this
// column.
Gender DataService::ToGender(const std::optional<QString>& text)
{
    if (!text) {
        return Gender::Undefined;
    }
    const QString lower = text->toLower();
    if (lower == u"m"_s) {
        return Gender::Male;
    }
    if (lower == u"w"_s || lower == u"f"_s) {
        return Gender::Female;
    }
    return Gender::Undefined;
}

namespace {

// "yyyy-MM-dd HH:mm:ss.fff" digit for digit, the stored form the import dialog hands its dates in.
bool HasStoredDateTimeShape(QStringView text)
{
    // A 0 in the shape stands for any digit from 0 to 9, and every other character must match
    // exactly. The shape alone is checked, so "2010-02-31 00:00:00.000" passes although there is
    // no such day.
    constexpr QStringView shape = u"0000-00-00 00:00:00.000";
    // Equal length is needed before the loop, which uses one index for both texts.
    if (text.size() != shape.size()) {
        return false;
    }
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= u'0' && text[i] <= u'9';
        if (shape[i] == u'0' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Brings an imported birthday into the stored form where it can be read. Null stays null.
std::optional<QString> DataService::NormalizeImportedBirthday(const std::optional<QString>& text)
{
    if (!text) {
        return text;
    }
    // Written again, a text of the stored form comes out as it went in, and one naming no day is
    // kept as written: either way it stays, without reading and formatting it for every student.
    if (HasStoredDateTimeShape(*text)) {
        return text;
    }
    if (const std::optional<DateTime> parsed = StudentExtensions::ParseImportedBirthday(*text)) {
        return DateTimeExtensions::ToSqliteDateTime(*parsed);
    }
    // A text that cannot be read as a date is kept as written, so what the import file held is not
    // lost.
    return text;
}

// Writes one student with up to two contacts and the membership in the course. The course is
// checked before anything is written, so an unknown one throws without leaving a student behind.
// The steps after that depend on their order: contacts and membership take the id of the inserted
// student.
Student DataService::ImportStudentFromCsv(
    int courseId, const std::optional<QString>& firstName, const std::optional<QString>& lastName,
    const std::optional<QString>& studentId, const std::optional<QString>& birthday,
    const std::optional<QString>& address, const std::optional<QString>& phone,
    const std::optional<QString>& email, const std::optional<QString>& gender)
{
    // Only whether the course is there: an import asks for each of its students, and reading the
    // whole row each time cost as much as writing the student.
    bool courseFound = false;
    // The callback runs for a row found; without one the flag stays false.
    Sync().QueryRaw(u"SELECT 1 FROM Course WHERE id = ?"_s, {courseId},
                    [&](sqlite3_stmt*) { courseFound = true; });
    if (!courseFound) {
        throw RecordNotFoundError(u"%1 %2 not found"_s.arg(Course::Descriptor().Name()).arg(courseId));
    }
    Student student;
    student.firstName = firstName;
    student.lastName = lastName;
    student.studentId = studentId;
    student.birthday = NormalizeImportedBirthday(birthday);
    student.address = address;
    student.gender = static_cast<std::int32_t>(ToGender(gender));
    InsertObject(student);
    // Captures student by reference and reads its id when called, so it may be used only after the
    // insert above. Null or empty content adds no contact.
    const auto addContact = [&](const std::optional<QString>& content, const QString& type) {
        if (!content || content->isEmpty()) {
            return;
        }
        Contact contact;
        contact.studentFK = student.id;
        contact.contactName = Resources::ContactPresetStudent();
        contact.contactType = type;
        contact.contactContent = content;
        InsertObject(contact);
    };
    // The type words must be the ones AddPhone and AddEmail use, since GetContacts with a type
    // compares them exactly.
    addContact(phone, u"phone"_s);
    addContact(email, u"mail"_s);
    // The student is new, so no membership of it can be there to look for (keys are never used
    // twice): the look-up walked every membership in memory for each imported student.
    InsertMembership(courseId, student.id);
    return student;
}

namespace {
// Only fills the fields; the caller inserts the row.
Contact NewContact(int studentId, const std::optional<QString>& name, const std::optional<QString>& content,
                   const QString& type)
{
    Contact contact;
    contact.studentFK = studentId;
    contact.contactName = name;
    contact.contactContent = content;
    contact.contactType = type;
    return contact;
}
} // namespace

Contact DataService::AddEmail(int studentId, const std::optional<QString>& name,
                              const std::optional<QString>& email)
{
    Contact contact = NewContact(studentId, name, email, u"mail"_s);
    InsertObject(contact);
    return contact;
}

Contact DataService::AddPhone(int studentId, const std::optional<QString>& name,
                              const std::optional<QString>& phone)
{
    Contact contact = NewContact(studentId, name, phone, u"phone"_s);
    InsertObject(contact);
    return contact;
}

// Leaves the type and the student of the contact alone. That is why ChangePhone can pass its
// values straight through: a phone contact stays one.
Contact DataService::ChangeEmail(int contactId, const std::optional<QString>& name,
                                 const std::optional<QString>& email)
{
    Contact contact = ReadByKey<Contact>(contactId);
    contact.contactName = name;
    contact.contactContent = email;
    UpdateObject(contact);
    return contact;
}

Contact DataService::ChangePhone(int contactId, const std::optional<QString>& name,
                                 const std::optional<QString>& phone)
{
    return ChangeEmail(contactId, name, phone);
}

// The content decides what happens. With text in it, all four fields are set and the row is
// inserted or updated according to isNew. Without text, an existing contact is deleted and a new
// one is not written at all. The contact is returned in each case, after a deletion with the
// values it had before.
Contact DataService::UpdateContact(int contactId, const std::optional<QString>& content, bool isNew,
                                   const std::optional<QString>& name, const std::optional<QString>& type,
                                   int studentId)
{
    Contact contact = ReadByKey<Contact>(contactId);
    if (content && !content->isEmpty()) {
        contact.contactName = name;
        contact.contactContent = content;
        contact.contactType = type;
        contact.studentFK = studentId;
        if (isNew) {
            InsertObject(contact);
        } else {
            UpdateObject(contact);
        }
    } else if (!isNew) {
        DeleteObject(contact);
    }
    return contact;
}

void DataService::DeleteContact(int contactId)
{
    DeleteObject(ReadByKey<Contact>(contactId));
}

void DataService::DeleteContacts(int studentId)
{
    ReadByKey<Student>(studentId);
    // GetContacts returns a list of its own, so the deletions do not change what the loop walks
    // over.
    for (const Contact& contact : GetContacts(studentId)) {
        DeleteObject(contact);
    }
}

// Gives a copy from the in-memory list, or nullopt for an unknown id. Use ReadByKey for a row that
// will be changed and written back.
std::optional<Student> DataService::GetStudent(int id) const
{
    for (const Student& student : *m_tables.students.Get()) {
        if (student.id == id) {
            return student;
        }
    }
    return std::nullopt;
}

// Collects the member ids first and then filters the students, which keeps the order of the
// student list and returns a student once even if the membership is there twice. A course without
// members gives an empty list.
QList<Student> DataService::GetStudents(int courseId) const
{
    QSet<int> members;
    for (const CourseMembership& m : *m_tables.courseMemberships.Get()) {
        if (m.courseFK == courseId) {
            members.insert(m.studentFK);
        }
    }
    QList<Student> result;
    for (const Student& student : *m_tables.students.Get()) {
        if (members.contains(student.id)) {
            result.append(student);
        }
    }
    return result;
}

QList<Contact> DataService::GetContacts(int studentId) const
{
    QList<Contact> result;
    for (const Contact& contact : *m_tables.contacts.Get()) {
        if (contact.studentFK == studentId) {
            result.append(contact);
        }
    }
    return result;
}

// Null or empty search text returns all students. Otherwise the text must occur within the first
// name or within the last name, ignoring case. The two are not joined: "anna b" does not find Anna
// Berg.
QList<Student> DataService::GetStudents(const std::optional<QString>& search) const
{
    const auto students = m_tables.students.Get();
    if (!search || search->isEmpty()) {
        return *students;
    }
    const QLocale locale;
    // Search text and names are lowered by the same locale, so that they stay comparable.
    const QString needle = locale.toLower(*search);
    QList<Student> result;
    for (const Student& student : *students) {
        if (locale.toLower(student.firstName.value_or(QString())).contains(needle) ||
            locale.toLower(student.lastName.value_or(QString())).contains(needle)) {
            result.append(student);
        }
    }
    return result;
}

// The type is compared exactly, including case; the contacts added here use "phone" and "mail".
QList<Contact> DataService::GetContacts(int studentId, const QString& type) const
{
    QList<Contact> result;
    for (const Contact& contact : GetContacts(studentId)) {
        if (contact.contactType == type) {
            result.append(contact);
        }
    }
    return result;
}

Gender DataService::GetGender(int studentId)
{
    return static_cast<Gender>(ReadByKey<Student>(studentId).gender);
}

// Moves the date into the year of today and compares whole days, so the three other arguments must
// carry no time of day. In the week from Monday 10 to Sunday 16 June with today the 12th, a
// birthday on the 12th gives Today, the 14th ThisWeek, the 3rd to the 9th LastWeek, the 17th to
// the 23rd NextWeek, and the 24th None.
BirthdayType DataService::GetBirthdayType(const DateTime& date, const DateTime& today,
                                          const DateTime& weekStart, const DateTime& weekEnd)
{
    // 29 February falls on 28 February in a common year, so those students are not left out.
    const int day = std::min(date.Day(), DateTime::DaysInMonth(today.Year(), date.Month()));
    const DateTime d(today.Year(), date.Month(), day);
    const auto ticks = [](const DateTime& t) { return t.Ticks(); };
    if (ticks(d) == ticks(today)) {
        return BirthdayType::Today;
    }
    // Both ends of the week belong to it; today itself was answered above.
    if ((ticks(weekStart) <= ticks(d) && ticks(d) < ticks(today)) ||
        (ticks(today) < ticks(d) && ticks(d) <= ticks(weekEnd))) {
        return BirthdayType::ThisWeek;
    }
    if (ticks(weekStart.AddDays(-7)) <= ticks(d) && ticks(d) < ticks(weekStart)) {
        return BirthdayType::LastWeek;
    }
    if (ticks(weekEnd) < ticks(d) && ticks(d) <= ticks(weekEnd.AddDays(7))) {
        return BirthdayType::NextWeek;
    }
    return BirthdayType::None;
}

// Returns every student with a birthday from the listed courses, not just those of this week: the
// type in each entry tells them apart, and None is among them.
QList<StudentBirthdayAggregate> DataService::GetStudentsWithBirthdays1Week() const
{
    const DateTime today = DateTime::Today().SpecifyKind(DateTimeKind::Unspecified);
    const DateTime weekStart = DateTimeExtensions::StartOfWeek(today, DayOfWeek::Monday);
    // Monday plus six days is Sunday, the last day that still counts as this week.
    const DateTime weekEnd = weekStart.AddDays(6);
    QSet<int> seen;
    QList<StudentBirthdayAggregate> result;
    for (const Course& course : GetCourses(false, false)) {
        for (const Student& student : GetStudents(course.id)) {
            // A student in several of the courses is listed once, at the first course that has
            // them.
            if (seen.contains(student.id)) {
                continue;
            }
            seen.insert(student.id);
            const std::optional<DateTime> birthday = student.GetBirthday();
            if (!birthday) {
                continue;
            }
            // The same shift as in GetBirthdayType, so the date in the entry agrees with its type:
            // 29 February 2012 is listed as 28 February in 2025.
            const int day = std::min(birthday->Day(), DateTime::DaysInMonth(today.Year(), birthday->Month()));
            const DateTime date(today.Year(), birthday->Month(), day);
            result.append({student, date, GetBirthdayType(date, today, weekStart, weekEnd)});
        }
    }
    return result;
}

} // namespace vellora
