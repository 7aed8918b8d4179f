#pragma once

#include "contracts/scheduleaggregates.h"

#include "models/contact.h"
#include "models/student.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

// What the store answers about students, their contacts and their pictures, from memory except
// for a picture that is not among the recent ones.
class IStudentStore
{
public:
    virtual ~IStudentStore() = default;

    virtual std::optional<Student> GetStudent(int id) const = 0;
    virtual QList<Student> GetStudents(int courseId) const = 0;
    // Students whose first or last name contains the text, case ignored; all for an empty text.
    virtual QList<Student> GetStudents(const std::optional<QString>& search) const = 0;
    virtual QList<Contact> GetContacts(int studentId) const = 0;
    virtual QList<Contact> GetContacts(int studentId, const QString& type) const = 0;
    // The students of the shown current courses that have a birthday, each once, with where the
    // birthday falls in this year relative to the week of today.
    virtual QList<StudentBirthdayAggregate> GetStudentsWithBirthdays1Week() const = 0;
    // The student's picture, from the recent pictures or else read from the database; none for no
    // student or no row.
    virtual QCoro::Task<std::optional<QString>> GetPictureAsync(std::optional<Student> student) = 0;
};

} // namespace vellora
