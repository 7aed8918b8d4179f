#pragma once

#include "datetime.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace vellora {

// The values of an enum, declared once beside the enum by specialising EnumValues:
//   template <> struct EnumValues<Gender> : ContiguousEnumValues<Gender, Gender::Male> {};
// or, for an enum with gaps, with a hand-written `static constexpr std::array Values{...}`.
template <typename E>
struct EnumValues;

// Every number from 0 to `Last`.
template <typename E, E Last>
requires std::is_enum_v<E>
struct ContiguousEnumValues
{
private:
    static constexpr std::size_t Size = static_cast<std::size_t>(qToUnderlying(Last)) + 1;
    template <std::size_t... I>
    static constexpr std::array<E, Size> Make(std::index_sequence<I...>)
    {
        return {static_cast<E>(I)...};
    }

public:
    static constexpr std::array<E, Size> Values = Make(std::make_index_sequence<Size>{});
};

template <>
struct EnumValues<DayOfWeek> : ContiguousEnumValues<DayOfWeek, DayOfWeek::Saturday>
{};

namespace EnumExtensions {

// A new list of all values of the enum, in ascending order of their numbers.
template <typename E>
requires std::is_enum_v<E> QList<E> AsList()
{
    QList<E> values(EnumValues<E>::Values.begin(), EnumValues<E>::Values.end());
    std::sort(values.begin(), values.end(), [](E a, E b) { return qToUnderlying(a) < qToUnderlying(b); });
    return values;
}

} // namespace EnumExtensions

} // namespace vellora
