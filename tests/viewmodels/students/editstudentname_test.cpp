/*
 * Checks when the name dialog's view model lets its primary button run and what a save writes.
 * Each test gets a stored student, Anna Berg, and a view model initialised with a pointer to the
 * fixture's copy. Edits go through the setters, CanSave reads the command's state, and SaveChanges
 * must reach both that copy and the store.
 */
#include "studentsfixture.h"

#include "viewmodels/common/command.h"
#include "viewmodels/students/editstudentnameviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class EditStudentNameTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        StudentsStoreTest::SetUp();
        student = NewStudent(NewCourse(u"Math"_s), u"Anna"_s, u"Berg"_s);
        vm = std::make_unique<EditStudentNameViewModel>(*commands);
        vm->Init(&student);
    }

    bool CanSave() { return vm->PrimaryButtonCommand()->canExecute(); }

    Student student;
    std::unique_ptr<EditStudentNameViewModel> vm;
};

TEST_F(EditStudentNameTest, SaveWaitsForAChangeWithBothNames)
{
    EXPECT_EQ(vm->DataTemplate(), u"EditStudentNameTemplate"_s);
    EXPECT_EQ(vm->PrimaryButtonText(), u"Save"_s);
    EXPECT_EQ(vm->SecondaryButtonText(), u"Cancel"_s);
    EXPECT_FALSE(CanSave());
    vm->SetFirstName(u"Anne"_s);
    EXPECT_TRUE(CanSave());
    vm->SetFirstName(u"Anna"_s);
    EXPECT_FALSE(CanSave());
    // Both names match the stored ones again, so the id alone counts as the change here.
    vm->SetId(u"17"_s);
    EXPECT_TRUE(CanSave());
    vm->SetLastName(QString());
    EXPECT_FALSE(CanSave());
    // Blanks are no name either.
    vm->SetLastName(u"  "_s);
    EXPECT_FALSE(CanSave());
    // The last name is restored first, so that only the blank first name can hold the button back.
    vm->SetLastName(u"Berg"_s);
    vm->SetFirstName(u"\t "_s);
    EXPECT_FALSE(CanSave());
    EXPECT_THROW(vm->Init(nullptr), ArgumentError);
}

TEST_F(EditStudentNameTest, SavingAnIdKeepsTheNamesAndUpdatesTheRecord)
{
    vm->SetId(u"17"_s);
    Await(vm->SaveChanges());
    EXPECT_EQ(student.studentId, u"17"_s);
    EXPECT_EQ(student.firstName, u"Anna"_s);
    const Student stored = *data->GetStudent(student.id);
    EXPECT_EQ(stored.studentId, u"17"_s);
    EXPECT_EQ(stored.lastName, u"Berg"_s);
    // A save makes the written values the new starting point, so nothing is left to save.
    EXPECT_FALSE(CanSave());
}

} // namespace
} // namespace vellora::test
