#pragma once

#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/student.h"

#include <QList>

namespace vellora {

// A list of students in the one student order, each row a StudentViewModel owned by the list. A
// change of one student (a rename, a photo that arrives, a tick) updates its row alone; the order
// is the one the settings give when the list or the row is placed.
class StudentListModel : public ObjectListModel<StudentViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        StudentViewModelRole = Qt::UserRole + 1,
        IdRole,
        DisplayNameRole,
        InitialsRole,
        ImageSourceRole,
        HasImageRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit StudentListModel(const StudentServices& services, QObject* parent = nullptr);
    ~StudentListModel() override;

    // Replaces every row by the students, sorted.
    void Reset(const QList<Student>& students);
    // The same for students already in the order the settings give.
    void ResetSorted(const QList<Student>& sorted);
    // True when the rows hold these students (in any order; a picture a row fetched stands for the
    // record's missing one) in the one order the settings give now: a list read again that did not
    // change keeps every row, its views and its photos, and is not sorted again. The rows then read
    // the students' courses anew when next asked.
    bool Keeps(const QList<Student>& students);
    // Adds the student at its place unless it is listed.
    void Insert(const Student& student);
    // False when the student is not listed.
    bool Remove(int studentId);
    // Takes the changed record of a listed student and moves its row to its place; false when the
    // student is not listed.
    bool Update(const Student& student);
    // Puts the rows in the order the settings give now, keeping each row object.
    void Sort();

    // What changed of a row.
    enum class RowChange
    {
        Student,
        Image,
        Selection,
    };
    // Tells the views of a row's change. The row calls it on the list that made it (its parent),
    // just before its own signal: three connections on each row were most of the making of a list
    // of the school's students.
    void RowChanged(StudentViewModel* row, RowChange change);

    StudentViewModel* At(int row) const { return m_rows.at(row); }
    StudentViewModel* Find(int studentId) const;
    int RowOf(int studentId) const;
    const QList<StudentViewModel*>& Rows() const { return m_rows; }

Q_SIGNALS:
    void countChanged();

private:
    StudentViewModel* Create(const Student& student);
    int SortedRow(const Student& student, int skipRow) const;

    StudentServices m_services;
};

} // namespace vellora
