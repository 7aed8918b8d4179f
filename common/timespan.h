/*
 * Keeps a span of time as one signed 64-bit tick count and converts it to and from days, hours,
 * minutes, seconds and milliseconds. Constructors and factories turn their input into ticks;
 * arithmetic and comparison then work on that number alone. The part getters cut the count into
 * clock fields, while the Total getters express the whole span in one unit.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace vellora {

// A duration in ticks of 100 ns. Stored and wire forms need tick precision, which std::chrono
// durations of Qt types do not carry through text.
class TimeSpan
{
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks)
        : m_ticks(ticks)
    {}
    // The parts are summed without a range check: (0, 90, 0) is accepted and reads back as 1 hour
    // and 30 minutes.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : m_ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond)
    {}
    // With four or five numbers the first is days, with three it is hours: (1, 2, 3) is 1 h 2 min
    // 3 s, but (1, 2, 3, 4) is 1 day 2 h 3 min 4 s.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                  seconds * TicksPerSecond + milliseconds * TicksPerMillisecond)
    {}

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr std::int64_t Ticks() const { return m_ticks; }
    // Integer division and remainder cut towards zero, so a negative span has negative or zero
    // parts: minus 90 minutes gives Hours() -1 and Minutes() -30. Code that prints the parts must
    // deal with those signs.
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }
    // The cast comes before the division to keep the fraction: 36 hours give 1.5, where Days()
    // gives 1.
    constexpr double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_ticks + other.m_ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-m_ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other)
    {
        m_ticks += other.m_ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other)
    {
        m_ticks -= other.m_ticks;
        return *this;
    }
    // Defaulting this operator supplies == as well; both compare m_ticks.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant form "[-][d.]hh:mm:ss[.fffffff]"; the fraction only when it is not zero.
    QString ToString() const;
    // Reads the constant form and its shorter variants ("hh:mm", "d", "d.hh:mm:ss.f").
    static std::optional<TimeSpan> Parse(QStringView text);

private:
    std::int64_t m_ticks = 0;
};

} // namespace vellora
