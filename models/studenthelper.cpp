#include "studenthelper.h"

#include <QLocale>

namespace vellora {

namespace {

// Created once, on first use, under the culture of that moment, as the lists expect a stable order.
// QCollator opens its ICU collator lazily, at its first comparison, and that is not safe on two
// threads at once; the lists sort on workers and the GUI thread alike, and two first comparisons
// opened two collators, one lost and either closable under the other thread. So the collator is
// opened here, inside the static's thread-safe initialisation.
const QCollator& NameCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.compare(QStringLiteral("a"), QStringLiteral("b"));
        return c;
    }();
    return collator;
}

int CompareIds(const QString& x, const QString& y)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator.compare(x, y);
}

bool HasId(const Student& student)
{
    return student.studentId && !student.studentId->isEmpty();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int StudentHelper::CompareByName(const Student& x, const Student& y, bool sortByFirstName)
{
    const QString xLeading = (sortByFirstName ? x.firstName : x.lastName).value_or(QString());
    const QString xTrailing = (sortByFirstName ? x.lastName : x.firstName).value_or(QString());
    const QString yLeading = (sortByFirstName ? y.firstName : y.lastName).value_or(QString());
    const QString yTrailing = (sortByFirstName ? y.lastName : y.firstName).value_or(QString());
    const QCollator& collator = NameCollator();
    if (xLeading.contains(yLeading))
        return Sign(collator.compare(xLeading + xTrailing,
                                     yLeading.leftJustified(xLeading.size(), u' ') + yTrailing));
    if (yLeading.contains(xLeading))
        return Sign(collator.compare(xLeading.leftJustified(yLeading.size(), u' ') + xTrailing,
                                     yLeading + yTrailing));
    return Sign(collator.compare(xLeading + xTrailing, yLeading + yTrailing));
}

int StudentHelper::Compare(const Student& x, const Student& y, bool sortByFirstName, bool sortByIdFirst,
                           GenderSortingStrategy strategy)
{
    if (strategy != GenderSortingStrategy::Ignore) {
        const bool xHas = x.gender != 0;
        const bool yHas = y.gender != 0;
        if (xHas != yHas)
            return xHas ? -1 : 1;
        if (xHas && x.gender != y.gender) {
            if (strategy == GenderSortingStrategy::FemaleFirst)
                return x.gender < y.gender ? -1 : 1;
            if (strategy == GenderSortingStrategy::MaleFirst)
                return x.gender > y.gender ? -1 : 1;
        }
    }
    const bool xHasId = HasId(x);
    const bool yHasId = HasId(y);
    if (xHasId != yHasId)
        return xHasId ? -1 : 1;
    if (sortByIdFirst) {
        if (xHasId) {
            const int byId = CompareIds(*x.studentId, *y.studentId);
            if (byId != 0)
                return Sign(byId);
        }
        return CompareByName(x, y, sortByFirstName);
    }
    const int byName = CompareByName(x, y, sortByFirstName);
    if (byName != 0)
        return byName;
    return xHasId ? Sign(CompareIds(*x.studentId, *y.studentId)) : 0;
}

std::vector<Student> StudentHelper::GetSortedStudents(std::vector<Student> students, bool sortByFirstName,
                                                      bool sortByIdFirst, GenderSortingStrategy strategy)
{
    std::stable_sort(students.begin(), students.end(),
                     StudentComparer(strategy, sortByFirstName, sortByIdFirst));
    return students;
}

} // namespace vellora
