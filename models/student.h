#pragma once

#include "gender.h"
#include "model.h"

#include <optional>

namespace vellora {

// The student table as data model versions up to 6 wrote it; base of the newer shapes.
class StudentUntilDataModel6 : public Model
{
    VELLORA_RECORD(StudentUntilDataModel6)
public:
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> address;
    // The school's identifier of the student, free text.
    std::optional<QString> studentId;
    // Base64 text of a JPEG photo.
    std::optional<QString> picture;
    // Date-time text as DateTimeExtensions::ToSqliteDateTime writes it.
    std::optional<QString> birthday;
    bool demoData = false;

    // None for an empty or unreadable birthday.
    std::optional<DateTime> GetBirthday() const;
    // Model's check, then both names are required.
    ModelValidity IsValid() const override;
    QString ToString() const;
};

// The student shape of data model versions 7 to 12.
class StudentUntilDataModel12 : public StudentUntilDataModel6
{
    VELLORA_RECORD(StudentUntilDataModel12)
public:
    std::optional<QString> remark;
};

class Student : public StudentUntilDataModel12
{
    VELLORA_RECORD(Student)
public:
    // A Gender value; 0 when not set.
    std::int32_t gender = 0;
};

namespace StudentExtensions {
// First name, a blank, last name.
QString FullName(const Student& student);
// The upper-cased first letters of first and last name, each where present.
QString Initials(const Student& student);
// A birthday as import files write it: the stored form, "yyyy-M-d", "M/d/yyyy" (as the English
// import help shows it) or "d.M.yyyy" (the German one), read the same whatever the interface
// language. None for an empty text, another form or a day that does not exist.
std::optional<DateTime> ParseImportedBirthday(const QString& text);
} // namespace StudentExtensions

} // namespace vellora
