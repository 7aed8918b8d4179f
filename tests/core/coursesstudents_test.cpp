/*
 * Runs the write commands for courses and students and checks what they return, what the data
 * service then reads from its memory tables, and what is left in the database. A test builds its
 * courses and students with the fixture's helpers, awaits one command after another, and compares
 * results by id or by row count. Commands see the effect of earlier ones, so their order within a
 * test matters. Many tests close with ExpectMemoryEqualsDatabase, which catches a command that
 * changes one side but not the other. The interface language and the default locale are global, so
 * the tests that change them set them back.
 */
#include "writepathfixture.h"

#include "contracts/v1.h"

#include "localization/localizedstrings.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

using CoursesTest = WritePathTest;
using StudentsTest = WritePathTest;

// A node without a title becomes an empty string instead of being dropped, so the list keeps the
// length and order of the nodes and a missing title shows up at its position.
QStringList Titles(const QList<GradingCriteria>& nodes)
{
    QStringList titles;
    for (const GradingCriteria& node : nodes) {
        titles << node.title.value_or(QString());
    }
    return titles;
}

// The course is created under German and read under English. The titles still come back in German,
// which shows that they are fixed when the tree is created and not translated on reading.
// Switching back before the first check also means that a failed assertion cannot carry German
// over into later tests.
TEST_F(CoursesTest, ANewCourseGetsTheDefaultTreeInTheCurrentLanguage)
{
    LocalizedStrings::SetLanguage(u"de"_s);
    const Course course = NewCourse(u"Deutsch"_s);
    LocalizedStrings::SetLanguage(u"en"_s);
    const auto nodes = *data->Tables().gradingCriterias.Get();
    EXPECT_EQ(Titles(nodes), (QStringList{u"Endnote"_s, u"Allgemeiner Teil"_s, u"Tests"_s, u"Hausarbeiten"_s,
                                          u"Unterrichtsbeteiligung"_s, u"Referate"_s, u"Arbeiten"_s}));
    ASSERT_EQ(nodes.size(), 7);
    // The address comparison is true for the first node alone, so the loop expects the root to
    // carry the course id and the other six nodes to have none. It works because the loop binds
    // references into the same constant list that front() looks at; a copied loop variable would
    // break it.
    for (const GradingCriteria& node : nodes) {
        EXPECT_TRUE(node.isCategory);
        EXPECT_EQ(node.weight, 1);
        EXPECT_EQ(node.courseFK.has_value(), &node == &nodes.front());
    }
    EXPECT_EQ(nodes[0].courseFK, course.id);
    // Below the root the tree has two levels: "Tests" (index 2) hangs under "Allgemeiner Teil"
    // (index 1), while "Arbeiten" (index 6) hangs directly under the root. The size assertion
    // above must come first, or a short list would be indexed past its end.
    EXPECT_EQ(nodes[2].gradingcriteriaFK, nodes[1].id);
    EXPECT_EQ(nodes[6].gradingcriteriaFK, nodes[0].id);
    ExpectMemoryEqualsDatabase();
}

// Continuing a course makes a second course for the next term. Students, grading tree and grading
// keys are carried over, while the remark on a membership stays with the old term.
TEST_F(CoursesTest, ContinuingACourseCopiesStudentsCategoriesAndKeysAndLinksTheTerms)
{
    const Course a = NewCourse(u"Physics"_s);
    const Student s1 = NewStudent(a, u"S1"_s);
    const Student s2 = NewStudent(a, u"S2"_s);
    Await(commands->ChangeCourseRemarks(a.id, s1.id, u"quiet"_s));
    const auto root = data->GetFinalScoreCriteria(a);
    // The keys are inserted directly through the data service, not by a command. They share the
    // scale of the course's root, and there are two of them so that copying just the first would
    // be noticed.
    for (const char* name : {"K1", "K2"}) {
        GradingKey key;
        key.courseFK = a.id;
        key.gradingSystemFK = root->gradingsystemFK;
        key.name = QString::fromLatin1(name);
        key.limits = u"50;40"_s;
        data->InsertObject(key);
    }
    const auto b = Await(commands->ContinueCourse(a.id));
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->title, u"Physics"_s);
    const auto students = data->GetStudents(b->id);
    ASSERT_EQ(students.size(), 2);
    EXPECT_EQ(students[0].id, s1.id);
    EXPECT_EQ(students[1].id, s2.id);
    // Student S1 had the remark "quiet" in the first term. An empty remark here shows that the new
    // term gets a membership of its own and not a full copy of the old one.
    EXPECT_EQ(data->GetCourseMembership(b->id, s1.id)->remark, u""_s);
    int keys = 0;
    for (const GradingKey& key : *data->Tables().gradingKeys.Get()) {
        keys += key.courseFK == b->id;
    }
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(data->GetFinalScoreCriteria(*b)->title, root->title);
    // Seven nodes for the old term and seven for the new one: the tree is copied, not shared.
    EXPECT_EQ(Count(u"GradingCriteria"_s), 14);
    ASSERT_EQ(data->Tables().courseAncestries.Get()->size(), 1);
    EXPECT_EQ(data->Tables().courseAncestries.Get()->first().parentId, a.id);
    // The old term drops out of the current courses once it has a successor, so one entry is left
    // although two courses exist.
    const auto current = *data->Tables().currentCourses.Get();
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.first().id, b->id);
    EXPECT_FALSE(data->IsLastTerm(a));
    EXPECT_TRUE(data->IsLastTerm(*b));
    ExpectMemoryEqualsDatabase();
}

// Title and colour belong to the whole chain of terms, the course id text to a single term.
// Deleting one term leaves the others in place.
TEST_F(CoursesTest, TermsOfAChainAreEditedTogetherAndDeletedApart)
{
    const Course a = NewCourse(u"Art"_s);
    // Edited before the chain is built, so that both later terms start out with "A-1". The check
    // further down relies on this: after the edit of c, a and b must still show "A-1".
    Await(commands->EditCourse(a.id, u"Art"_s, u"A-1"_s, u"#000001"_s));
    const Course b = *Await(commands->ContinueCourse(a.id));
    const Course c = *Await(commands->ContinueCourse(b.id));
    QList<int> ids;
    // Asked from the middle term, so the search has to go both back to a and on to c, and must
    // return the terms in order.
    for (const Course& term : data->GetTerms(b.id)) {
        ids << term.id;
    }
    EXPECT_EQ(ids, (QList<int>{a.id, b.id, c.id}));
    EXPECT_EQ(data->GetRootCourse(c)->id, a.id);
    // The first term has no root above it: the answer is empty, not the course itself.
    EXPECT_FALSE(data->GetRootCourse(a).has_value());

    Await(commands->EditCourse(c.id, u"Fine Art"_s, u"C-9"_s, u"#ff0000"_s));
    for (const Course& term : *data->Tables().courses.Get()) {
        EXPECT_EQ(term.title, u"Fine Art"_s);
        EXPECT_EQ(term.courseColor, u"#ff0000"_s);
        EXPECT_EQ(term.courseId, term.id == c.id ? u"C-9"_s : u"A-1"_s);
    }

    // Taking out the middle term leaves no ancestry row, so a and c are no longer joined. Neither
    // has a successor any more, which is why both now count as current.
    Await(commands->DeleteTerm(b.id));
    EXPECT_EQ(Count(u"Course"_s), 2);
    EXPECT_EQ(Count(u"CourseAncestry"_s), 0);
    EXPECT_EQ(data->Tables().currentCourses.Get()->size(), 2);
    ExpectMemoryEqualsDatabase();
}

// Deleting a course with its students keeps the students that another course still has.
TEST_F(CoursesTest, DeletingACourseWithItsStudentsKeepsStudentsOfOtherCourses)
{
    // Terms a and b form one chain, d stands apart. Deleting b takes a with it, so one course is
    // left. OnlyA and OnlyB have no course outside the chain and go too; Shared is also in d and
    // stays.
    const Course a = NewCourse(u"A"_s);
    const Student onlyA = NewStudent(a, u"OnlyA"_s);
    const Student shared = NewStudent(a, u"Shared"_s);
    const Course b = *Await(commands->ContinueCourse(a.id));
    const Student onlyB = NewStudent(b, u"OnlyB"_s);
    const Course d = NewCourse(u"D"_s);
    Await(commands->AddStudentsToCourse(d.id, QList<int>{shared.id}));

    Await(commands->DeleteCourse(b.id, true));
    EXPECT_EQ(Count(u"Course"_s), 1);
    EXPECT_FALSE(data->GetStudent(onlyA.id).has_value());
    EXPECT_FALSE(data->GetStudent(onlyB.id).has_value());
    ASSERT_TRUE(data->GetStudent(shared.id).has_value());
    EXPECT_EQ(data->GetStudents(d.id).size(), 1);
    ExpectMemoryEqualsDatabase();
}

// The two flags at the end are both on in the first call and both off in the second. The first
// copy therefore has the student and the source's tree, the second has no students and a default
// tree.
TEST_F(CoursesTest, ImportingACourseCopiesStudentsAndEitherTheTreeOrADefaultOne)
{
    const Course source = NewCourse(u"Source"_s);
    NewStudent(source, u"Ada"_s);
    const auto withTree = Await(commands->ImportCourse(source.id, u"Copy"_s, u"#000000"_s, 2, true, true));
    const auto withoutTree =
        Await(commands->ImportCourse(source.id, u"Fresh"_s, u"#000000"_s, 2, false, false));
    EXPECT_EQ(data->GetStudents(withTree->id).size(), 1);
    EXPECT_EQ(data->GetStudents(withoutTree->id).size(), 0);
    // The copied root keeps the source's scale; the default tree takes the event's.
    EXPECT_EQ(data->GetFinalScoreCriteria(*withTree)->gradingsystemFK,
              data->GetFinalScoreCriteria(source)->gradingsystemFK);
    EXPECT_NE(data->GetFinalScoreCriteria(*withoutTree)->gradingsystemFK,
              data->GetFinalScoreCriteria(source)->gradingsystemFK);
    // Three courses with seven nodes each: the source, the copy and the one with the default tree.
    EXPECT_EQ(Count(u"GradingCriteria"_s), 21);
    ExpectMemoryEqualsDatabase();
}

// Ada ends up in three courses: a, the hidden one, and b, which she joins because continuing a
// copies its students. Without the two flags just b is listed, since one of the others is hidden
// and a is an earlier term.
TEST_F(CoursesTest, ReadsOfCoursesAndMemberships)
{
    const Course a = NewCourse(u"A"_s);
    const Course hidden = NewCourse(u"Hidden"_s);
    const Student ada = NewStudent(a, u"Ada"_s);
    Await(commands->AddStudentsToCourse(hidden.id, QList<int>{ada.id}));
    Await(commands->HideCourse(hidden.id));
    const Course b = *Await(commands->ContinueCourse(a.id));
    EXPECT_EQ(data->GetCourses(ada, false, false).size(), 1);
    EXPECT_EQ(data->GetCourses(ada, true, true).size(), 3);
    EXPECT_EQ(data->GetCourses(false, false).first().id, b.id);
    EXPECT_EQ(data->GetCourseMemberships(ada).size(), 3);
    const CourseMembership first = data->GetCourseMemberships(ada).first();
    EXPECT_EQ(data->GetCourseMembership(first.id).courseFK, first.courseFK);
    // An unknown membership id is an error here, not an empty result, so callers need an id that
    // exists.
    EXPECT_THROW(data->GetCourseMembership(99999), InvalidOperationError);
    std::optional<DateTime> start;
    std::optional<DateTime> end;
    // A course without lessons has no period: both values stay empty.
    data->GetPeriod(b, start, end);
    EXPECT_FALSE(start.has_value() || end.has_value());
    Await(commands->AddLessons(b.id, {}, DateTime(2024, 9, 2), DateTime(2024, 9, 9), TimeSpan::FromHours(8),
                               TimeSpan::FromHours(9), AppointmentRuleRepetitionEnum::EveryWeek, true));
    // The period runs from the start time of the first lesson to the end time of the last, so the
    // hours count too: 2 September 08:00 to 9 September 09:00.
    data->GetPeriod(b, start, end);
    EXPECT_EQ(start, DateTime(2024, 9, 2, 8));
    EXPECT_EQ(end, DateTime(2024, 9, 9, 9));
    const Appointment lesson = data->Tables().appointments.Get()->first();
    EXPECT_EQ(data->GetCourse(lesson)->id, b.id);
    EXPECT_TRUE(data->IsDoubleLesson(lesson));
    // Another course's lessons leave the period as it is; a second series of the course widens it.
    Await(commands->AddLessons(a.id, {}, DateTime(2024, 8, 1), DateTime(2024, 12, 19), TimeSpan::FromHours(7),
                               TimeSpan::FromHours(10), AppointmentRuleRepetitionEnum::EveryWeek, true));
    data->GetPeriod(b, start, end);
    EXPECT_EQ(start, DateTime(2024, 9, 2, 8));
    EXPECT_EQ(end, DateTime(2024, 9, 9, 9));
    // The new series starts on 4 September, inside the old period, and ends on 18 September at
    // 11:00, beyond it. So the start stays and the end moves.
    Await(commands->AddLessons(b.id, {}, DateTime(2024, 9, 4), DateTime(2024, 9, 18), TimeSpan::FromHours(10),
                               TimeSpan::FromHours(11), AppointmentRuleRepetitionEnum::EveryWeek, true));
    data->GetPeriod(b, start, end);
    EXPECT_EQ(start, DateTime(2024, 9, 2, 8));
    EXPECT_EQ(end, DateTime(2024, 9, 18, 11));
}

// The list holds a present member twice, one new student and an id that does not exist. Just the
// new student is added and returned; the rest is passed over without an error.
TEST_F(StudentsTest, AddingStudentsTakesEachOnceAndSkipsMembers)
{
    const Course course = NewCourse(u"Math"_s);
    const Course other = NewCourse(u"Other"_s);
    const Student s3 = NewStudent(other, u"Three"_s);
    const Student s5 = NewStudent(course, u"Five"_s);
    const auto added = Await(commands->AddStudentsToCourse(course.id, QList<int>{s5.id, s3.id, s5.id, 999}));
    ASSERT_TRUE(added.has_value());
    ASSERT_EQ(added->size(), 1);
    EXPECT_EQ(added->first().second.id, s3.id);
    EXPECT_EQ(data->GetStudents(course.id).size(), 2);
    Await(commands->LeaveCourse(course.id, s3.id));
    EXPECT_EQ(data->GetStudents(course.id).size(), 1);
    ExpectMemoryEqualsDatabase();
}

TEST_F(StudentsTest, GenderTextsReadAsTheImportFilesWriteThem)
{
    // Single letters are understood in English and German, as "F" and "w" show. A whole word such
    // as "male" is not, and like empty or absent text it gives Undefined rather than an error.
    const struct
    {
        std::optional<QString> text;
        Gender gender;
    } cases[] = {{u"F"_s, Gender::Female},         {u"w"_s, Gender::Female},    {u"M"_s, Gender::Male},
                 {u"male"_s, Gender::Undefined},   {u"x"_s, Gender::Undefined}, {u""_s, Gender::Undefined},
                 {std::nullopt, Gender::Undefined}};
    for (const auto& c : cases) {
        EXPECT_EQ(DataService::ToGender(c.text), c.gender) << c.text.value_or(u"null"_s).toStdString();
    }
}

// The import file's birthday forms are read the same in every interface language.
TEST_F(StudentsTest, ImportedBirthdaysAreReadInTheFilesFormsWhateverTheLanguage)
{
    // With slashes the month comes first, with dots the day does. 2008 is a leap year and 2009 is
    // not, so 29 February is converted in one and kept as text in the other. The hour 24 is
    // likewise no valid time. Each pair gives the input and the exact text expected in the
    // student's birthday.
    const struct
    {
        QString text;
        QString stored;
    } cases[] = {
        {u"04/23/2009"_s, u"2009-04-23 00:00:00.000"_s},
        {u"23.04.2009"_s, u"2009-04-23 00:00:00.000"_s},
        {u"2009-04-23"_s, u"2009-04-23 00:00:00.000"_s},
        {u"2/29/2008"_s, u"2008-02-29 00:00:00.000"_s},
        // The stored form, as the import dialog hands it in.
        {u"2009-04-23 07:05:09.042"_s, u"2009-04-23 07:05:09.042"_s},
        {u" 2009-04-23 00:00:00.000"_s, u"2009-04-23 00:00:00.000"_s},
        {u"2009-04-23 00:00:00"_s, u"2009-04-23 00:00:00.000"_s},
        // No such day: kept as written, read as no birthday, nothing fails.
        {u"02/29/2009"_s, u"02/29/2009"_s},
        {u"29.02.2009"_s, u"29.02.2009"_s},
        {u"2009-02-29 00:00:00.000"_s, u"2009-02-29 00:00:00.000"_s},
        {u"2009-04-23 24:00:00.000"_s, u"2009-04-23 24:00:00.000"_s},
        {u"soon"_s, u"soon"_s},
    };
    const Course course = NewCourse(u"Math"_s);
    for (const char* locale : {"en_US", "de_DE"}) {
        // The default locale is what a careless date conversion would follow, so all forms are
        // imported once under each locale and must give the same stored text.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto& c : cases) {
            const auto student =
                Await(commands->ImportStudent(course.id, u"A"_s, u"B"_s, {}, c.text, {}, {}, {}, {}));
            ASSERT_TRUE(student.has_value());
            EXPECT_EQ(student->birthday, c.stored) << locale << " " << c.text.toStdString();
        }
    }
    QLocale::setDefault(QLocale(u"en_US"_s));
}

// The empty email text makes no contact, so the phone number's contact is the only one.
TEST_F(StudentsTest, ImportMakesTheStudentItsContactsAndItsMembership)
{
    const Course course = NewCourse(u"Math"_s);
    const auto student = Await(commands->ImportStudent(course.id, u"Ada"_s, u"Byron"_s, u"7"_s, u""_s,
                                                       u"Road 1"_s, u"0151"_s, u""_s, u"f"_s));
    ASSERT_TRUE(student.has_value());
    EXPECT_EQ(student->gender, static_cast<int>(Gender::Female));
    const auto contacts = data->GetContacts(student->id);
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].contactType, u"phone"_s);
    EXPECT_EQ(contacts[0].contactName, u"Student"_s);
    EXPECT_EQ(data->GetStudents(course.id).size(), 1);
    // The course does not exist, so the import fails, and the count below shows that no student
    // without a membership stays behind.
    EXPECT_THROW(Await(commands->ImportStudent(999, u"A"_s, u"B"_s, {}, {}, {}, {}, {}, {})),
                 RecordNotFoundError);
    EXPECT_EQ(Count(u"Student"_s), 1);
    ExpectMemoryEqualsDatabase();
}

// A whole file's students go in as one batch: memory is patched once after one commit, without
// reading students or memberships again, and a row the table refuses (no first name) leaves none
// of the batch behind, in the file or in memory.
TEST_F(StudentsTest, ImportingManyStudentsStoresAllOrNone)
{
    const Course course = NewCourse(u"Math"_s);
    // The email is empty on purpose and the phone may be, so a row yields one contact or none.
    const auto row = [](const QString& first, const QString& phone) {
        ImportedStudent s;
        s.FirstName = first;
        s.LastName = u"Byron"_s;
        s.Phone = phone;
        s.Email = u""_s;
        s.Gender = u"m"_s;
        return s;
    };
    const QList<Student> added =
        Await(commands->ImportStudents(course.id, {row(u"Ada"_s, u"0151"_s), row(u"Ben"_s, u""_s)}));
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].firstName, u"Ada"_s);
    EXPECT_EQ(added[1].firstName, u"Ben"_s);
    // The result keeps the order of the input, and the ids rise with it.
    EXPECT_LT(added[0].id, added[1].id);
    EXPECT_EQ(data->GetContacts(added[0].id).size(), 1);
    EXPECT_EQ(data->GetStudents(course.id).size(), 2);
    EXPECT_FALSE(data->Tables().LastReloads().contains(u"courseMemberships"_s));
    EXPECT_FALSE(data->Tables().LastReloads().contains(u"students"_s));
    ExpectMemoryEqualsDatabase();

    // The valid row comes first, so the refusal of the second has to undo work already done. The
    // counts below are those from before the call; the single contact is Ada's, as Ben came
    // without a phone number.
    ImportedStudent nameless = row(u"x"_s, u"0170"_s);
    nameless.FirstName.reset();
    EXPECT_THROW(Await(commands->ImportStudents(course.id, {row(u"Cleo"_s, u"0160"_s), nameless})),
                 DatabaseError);
    EXPECT_EQ(Count(u"Student"_s), 2);
    EXPECT_EQ(Count(u"Contact"_s), 1);
    EXPECT_EQ(Count(u"CourseMembership"_s), 2);
    EXPECT_EQ(data->GetStudents(course.id).size(), 2);
    ExpectMemoryEqualsDatabase();

    // An empty batch is allowed and returns an empty list.
    EXPECT_TRUE(Await(commands->ImportStudents(course.id, {})).isEmpty());
}

TEST_F(StudentsTest, MasterDataAndContactsChange)
{
    const Course course = NewCourse(u"Math"_s);
    const Student student = NewStudent(course, u"Ada"_s);
    // The false before the date says that there is no birthday, so the date passed with it is
    // ignored and the field stays empty. ChangeBirthday then stores the same date.
    Await(commands->UpdateStudent(student.id, u"Ada"_s, u"King"_s, u"42"_s, false, DateTime(2010, 1, 2),
                                  u"Road"_s, {}, Gender::Female));
    EXPECT_FALSE(data->GetStudent(student.id)->birthday.has_value());
    EXPECT_EQ(Await(commands->ChangeBirthday(student.id, DateTime(2010, 1, 2)))->birthday,
              u"2010-01-02 00:00:00.000"_s);
    EXPECT_EQ(Await(commands->RenameStudent(student.id, u"Augusta"_s, u"King"_s, u"43"_s))->firstName,
              u"Augusta"_s);

    Await(commands->AddEmail(student.id, u"Mother"_s, u"m@example.org"_s));
    const Contact mail = data->GetContacts(student.id).first();
    // What ChangeContact does depends on the value and the flag. With the flag set, an empty value
    // changes nothing and a filled one makes a new contact beside the old. With the flag off, an
    // empty value removes the contact. The counts go 1, 2, 1.
    Await(commands->ChangeContact(mail.id, u""_s, true, u"x"_s, u"mail"_s, student.id));
    EXPECT_EQ(data->GetContacts(student.id).size(), 1);
    const auto copy =
        Await(commands->ChangeContact(mail.id, u"f@example.org"_s, true, u"Father"_s, u"mail"_s, student.id));
    EXPECT_NE(copy->id, mail.id);
    EXPECT_EQ(data->GetContacts(student.id).size(), 2);
    Await(commands->ChangeContact(mail.id, u""_s, false, u"x"_s, u"mail"_s, student.id));
    EXPECT_EQ(data->GetContacts(student.id).size(), 1);
    Await(commands->DeleteContacts(student.id));
    EXPECT_EQ(Count(u"Contact"_s), 0);
    ExpectMemoryEqualsDatabase();
}

} // namespace
} // namespace vellora::test
