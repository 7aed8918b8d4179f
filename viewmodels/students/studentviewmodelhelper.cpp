/*
 * Builds the student names shown in lists and puts students in order, both according to the
 * settings passed in. The name functions read the settings themselves, while sorting and comparing
 * hand the same three values (by first name, by id first, gender strategy) to StudentHelper.
 */
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/studenthelper.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

bool StudentViewModelHelper::HasName(const Student& student)
{
    return !student.firstName.value_or(QString()).isEmpty() ||
           !student.lastName.value_or(QString()).isEmpty();
}

QString StudentViewModelHelper::GetDisplayName(const Student& student,
                                               const IVelloraSettingsService& settings)
{
    QString name;
    // Tested first, so that a student without any name gets the unknown text and not a bare
    // separator.
    if (!HasName(student)) {
        name = Resources::UnknownName();
    } else if (settings.ShowStudentsLastNameFirst()) {
        // A student with only the first name "Ann" gives ", Ann" here and "Ann " in the branch
        // below.
        name = student.lastName.value_or(QString()) + u", "_s + student.firstName.value_or(QString());
    } else {
        name = student.firstName.value_or(QString()) + u' ' + student.lastName.value_or(QString());
    }
    // Runs after every branch above, so a nameless student with an id gets the unknown text
    // followed by the id. "Ann Lee" with id "17" becomes "Ann Lee - 17". The optional must be
    // tested before it is dereferenced.
    if (settings.SortByIdFirst() && student.studentId && !student.studentId->isEmpty()) {
        name += u" - "_s + *student.studentId;
    }
    return name;
}

QString StudentViewModelHelper::GetDisplayFirstName(const Student& student,
                                                    const IVelloraSettingsService& settings)
{
    // With last names first, Ann Lee yields "Lee" here and "Ann" from GetDisplayLastName: the two
    // functions swap together, and a missing part becomes empty text.
    return (settings.ShowStudentsLastNameFirst() ? student.lastName : student.firstName).value_or(QString());
}

QString StudentViewModelHelper::GetDisplayLastName(const Student& student,
                                                   const IVelloraSettingsService& settings)
{
    return (settings.ShowStudentsLastNameFirst() ? student.firstName : student.lastName).value_or(QString());
}

QList<Student> StudentViewModelHelper::GetSortedStudents(QList<Student> students,
                                                         const IVelloraSettingsService& settings)
{
    return StudentHelper::GetSortedStudents(
        std::move(students), settings.SortByFirstName(), settings.SortByIdFirst(),
        static_cast<GenderSortingStrategy>(settings.GenderSortingStrategy()));
}

StudentViewModelComparer StudentViewModelComparer::FromSettings(const IVelloraSettingsService& settings)
{
    // Keep these arguments in step with GetSortedStudents, or a comparer would order rows
    // differently from a list sorted there.
    return StudentViewModelComparer(settings.SortByFirstName(), settings.SortByIdFirst(),
                                    static_cast<GenderSortingStrategy>(settings.GenderSortingStrategy()));
}

int StudentViewModelComparer::Compare(const Student& x, const Student& y) const
{
    return StudentHelper::Compare(x, y, m_sortByFirstName, m_sortByIdFirst, m_strategy);
}

QString GenderSortingStrategyExtensions::GetLocalizedString(int strategy)
{
    switch (static_cast<GenderSortingStrategy>(strategy)) {
    case GenderSortingStrategy::Ignore:
        return Resources::GenderSortingStrategyIgnore();
    case GenderSortingStrategy::FemaleFirst:
        return Resources::GenderSortingStrategyFemaleFirst();
    case GenderSortingStrategy::MaleFirst:
        return Resources::GenderSortingStrategyMaleFirst();
    }
    // Reached when the integer matches no enumerator, since the cast above does not check it.
    return QString();
}

} // namespace vellora
