#pragma once

#include "models/gender.h"
#include "models/student.h"

#include <QList>
#include <QString>

namespace vellora {

class IVelloraSettingsService;

// The one rule for a student's display name and the one order of students, read from the settings
// at each call so that a changed setting shows in the next list that is built.
namespace StudentViewModelHelper {

// Whether first name and last name together hold any text.
bool HasName(const Student& student);
// "First Last" or "Last, First" as stored (no trimming, so a lone last name keeps its separator),
// "Unknown" without a name; " - " and the school id appended when ids come first and there is one.
QString GetDisplayName(const Student& student, const IVelloraSettingsService& settings);
// The name parts in the shown order, for views that set them in two styles; no id, no "Unknown".
QString GetDisplayFirstName(const Student& student, const IVelloraSettingsService& settings);
QString GetDisplayLastName(const Student& student, const IVelloraSettingsService& settings);
// A stable sort in the student order; students equal in the order keep the given order.
QList<Student> GetSortedStudents(QList<Student> students, const IVelloraSettingsService& settings);

} // namespace StudentViewModelHelper

// The student order applied to view models, holding the three ordering settings as they were read
// when it was made.
class StudentViewModelComparer
{
public:
    StudentViewModelComparer(bool sortByFirstName, bool sortByIdFirst, GenderSortingStrategy strategy)
        : m_sortByFirstName(sortByFirstName)
        , m_sortByIdFirst(sortByIdFirst)
        , m_strategy(strategy)
    {}
    static StudentViewModelComparer FromSettings(const IVelloraSettingsService& settings);

    // Negative when x comes first, positive when y does, 0 when equal in the order.
    int Compare(const Student& x, const Student& y) const;
    // View models of students (StudentViewModel) in the order of their students.
    template <typename ViewModel>
    requires requires(const ViewModel& v) { v.GetStudent(); }
    int Compare(const ViewModel& x, const ViewModel& y) const
    {
        return Compare(x.GetStudent(), y.GetStudent());
    }
    template <typename ViewModel>
    requires requires(const ViewModel& v) { v.GetStudent(); }
    bool operator()(const ViewModel* x, const ViewModel* y) const { return Compare(*x, *y) < 0; }
    bool operator()(const Student& x, const Student& y) const { return Compare(x, y) < 0; }

private:
    bool m_sortByFirstName;
    bool m_sortByIdFirst;
    GenderSortingStrategy m_strategy;
};

namespace GenderSortingStrategyExtensions {
// The localized name of a strategy; the empty text for a value that is none.
QString GetLocalizedString(int strategy);
} // namespace GenderSortingStrategyExtensions

} // namespace vellora
