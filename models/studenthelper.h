#pragma once

#include "student.h"

#include <QCollator>

#include <algorithm>
#include <vector>

namespace vellora {

// The one order of students in every list of the program.
namespace StudentHelper {

// Negative when x comes first, positive when y does, 0 when equal in the order.
int Compare(const Student& x, const Student& y, bool sortByFirstName, bool sortByIdFirst,
            GenderSortingStrategy strategy);
// The name part of the order: the leading name (first or last) padded so that a name that begins
// another one sorts first, then the trailing name; culture-aware, case ignored.
int CompareByName(const Student& x, const Student& y, bool sortByFirstName);
// A stable sort by Compare with these options.
std::vector<Student> GetSortedStudents(std::vector<Student> students, bool sortByFirstName,
                                       bool sortByIdFirst, GenderSortingStrategy strategy);
QList<Student> GetSortedStudents(QList<Student> students, bool sortByFirstName, bool sortByIdFirst,
                                 GenderSortingStrategy strategy);

} // namespace StudentHelper

// A comparer holding the three ordering options.
class StudentComparer
{
public:
    StudentComparer(GenderSortingStrategy strategy, bool sortByFirstName, bool sortByIdFirst)
        : m_strategy(strategy)
        , m_sortByFirstName(sortByFirstName)
        , m_sortByIdFirst(sortByIdFirst)
    {}
    int Compare(const Student& x, const Student& y) const
    {
        return StudentHelper::Compare(x, y, m_sortByFirstName, m_sortByIdFirst, m_strategy);
    }
    bool operator()(const Student& x, const Student& y) const { return Compare(x, y) < 0; }

private:
    GenderSortingStrategy m_strategy;
    bool m_sortByFirstName;
    bool m_sortByIdFirst;
};

} // namespace vellora
