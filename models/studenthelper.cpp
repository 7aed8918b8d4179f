#include "studenthelper.h"

#include <QLocale>

#include <iterator>
#include <numeric>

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

namespace {

// A student's names as the name order compares them. A sort makes them once for each student: made
// anew in each comparison, the joined names were most of a comparison's cost, and a sort of the
// school's students made them some ten thousand times on the GUI thread.
struct SortNames
{
    SortNames(const Student& student, bool sortByFirstName)
        : leading((sortByFirstName ? student.firstName : student.lastName).value_or(QString()))
        , trailing((sortByFirstName ? student.lastName : student.firstName).value_or(QString()))
        , joined(leading + trailing)
    {}

    QString leading;
    QString trailing;
    QString joined;
};

int CompareNames(const SortNames& x, const SortNames& y)
{
    const QCollator& collator = NameCollator();
    if (x.leading.contains(y.leading))
        return Sign(collator.compare(x.joined, y.leading.leftJustified(x.leading.size(), u' ') + y.trailing));
    if (y.leading.contains(x.leading))
        return Sign(collator.compare(x.leading.leftJustified(y.leading.size(), u' ') + x.trailing, y.joined));
    return Sign(collator.compare(x.joined, y.joined));
}

// Compare, with the names part given as a function.
template <typename ByName>
int CompareWith(const Student& x, const Student& y, bool sortByIdFirst, GenderSortingStrategy strategy,
                const ByName& byName)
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
        return byName();
    }
    const int names = byName();
    if (names != 0)
        return names;
    return xHasId ? Sign(CompareIds(*x.studentId, *y.studentId)) : 0;
}

// The students in the order of Compare, stably sorted: each student's names are made once.
template <typename Students>
Students SortedByCompare(Students& students, bool sortByFirstName, bool sortByIdFirst,
                         GenderSortingStrategy strategy)
{
    const auto at = [&students](qsizetype i) -> Student& { return *(std::begin(students) + i); };
    const auto count = static_cast<qsizetype>(students.size());
    std::vector<SortNames> names;
    names.reserve(static_cast<std::size_t>(count));
    for (const Student& student : students)
        names.emplace_back(student, sortByFirstName);
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        return CompareWith(at(x), at(y), sortByIdFirst, strategy, [&] {
                   return CompareNames(names[static_cast<std::size_t>(x)],
                                       names[static_cast<std::size_t>(y)]);
               }) < 0;
    });
    Students sorted;
    sorted.reserve(students.size());
    for (const qsizetype i : order)
        sorted.push_back(std::move(at(i)));
    return sorted;
}

} // namespace

int StudentHelper::CompareByName(const Student& x, const Student& y, bool sortByFirstName)
{
    return CompareNames(SortNames(x, sortByFirstName), SortNames(y, sortByFirstName));
}

int StudentHelper::Compare(const Student& x, const Student& y, bool sortByFirstName, bool sortByIdFirst,
                           GenderSortingStrategy strategy)
{
    return CompareWith(x, y, sortByIdFirst, strategy, [&] { return CompareByName(x, y, sortByFirstName); });
}

std::vector<Student> StudentHelper::GetSortedStudents(std::vector<Student> students, bool sortByFirstName,
                                                      bool sortByIdFirst, GenderSortingStrategy strategy)
{
    return SortedByCompare(students, sortByFirstName, sortByIdFirst, strategy);
}

QList<Student> StudentHelper::GetSortedStudents(QList<Student> students, bool sortByFirstName,
                                                bool sortByIdFirst, GenderSortingStrategy strategy)
{
    return SortedByCompare(students, sortByFirstName, sortByIdFirst, strategy);
}

} // namespace vellora
