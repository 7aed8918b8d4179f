/*
 * Turns the plain values a QML view holds, such as enumeration numbers, flags, dates and typed
 * text, into display texts, picture URLs, colours and sizes, and reads typed dates, times and
 * numbers back. The conversions are static and keep no state between calls, so they can be called
 * in any order. Enumeration numbers are either matched in a switch, where an unknown one gives an
 * empty result, or cast and passed to the model's own extension functions. Calendar texts go
 * mostly through DateTimeExtensions. The parsers report failure in the result itself, an invalid
 * QVariant or -1, which a caller must test before using the value.
 */
#include "converters.h"

#include "common/datetimeextensions.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "models/coursecolor.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/grading/choosegradeviewmodels.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcConverters, "vellora.ui.converters")

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString Text(TextKey key)
{
    return Resources::Text(key);
}

// The file name is appended as it stands, so it must be plain Latin-1 and match the name in the
// resource exactly.
QString AssetUrl(const char* file)
{
    return QStringLiteral("qrc:/Vellora/UI/Assets/") + QLatin1StringView(file);
}

// Turns an offset in seconds into the unit of DateTime::Ticks(): one hour, 3600 s, is
// 36,000,000,000 ticks, which needs 64 bits.
constexpr std::int64_t TicksPerSecond = 10'000'000;

} // namespace

Converters::Converters(QObject* parent)
    : QObject(parent)
{}

QString Converters::appointmentRuleDurationText(int duration, int customMinutes)
{
    switch (duration) {
    case 0:
        return Text(TextKey::AppointmentDurationNone);
    case 1:
        return Text(TextKey::AppointmentDurationThirtyMinutes);
    case 2:
        return Text(TextKey::AppointmentDurationFourtyFiveMinutes);
    case 3:
        return Text(TextKey::AppointmentDurationOneHour);
    case 4:
        return Text(TextKey::AppointmentDurationNinetyMinutes);
    case 5:
        return Text(TextKey::AppointmentDurationTwoHours);
    case 6:
        return Text(TextKey::AppointmentDurationDay);
    case 7:
        return QString::number(customMinutes) + Text(TextKey::Minutes);
    default:
        return QString();
    }
}

// Gives one text per entry, an empty one for an unknown number, so an index into the result is
// also the index into the durations.
QStringList Converters::appointmentRuleDurationTexts(const QList<int>& durations, int customMinutes)
{
    QStringList texts;
    for (const int duration : durations) {
        texts.append(appointmentRuleDurationText(duration, customMinutes));
    }
    return texts;
}

QStringList Converters::appointmentRuleRepetitionTexts(const QList<int>& repetitions)
{
    QStringList texts;
    for (const int repetition : repetitions) {
        texts.append(appointmentRuleRepetitionText(repetition));
    }
    return texts;
}

QString Converters::appointmentRuleRepetitionText(int repetition)
{
    // The numbers start at 1 here, unlike the durations, so 0 falls to the default and gives an
    // empty text.
    switch (repetition) {
    case 1:
        return Text(TextKey::AppointmentRuleRepitionOnce);
    case 2:
        return Text(TextKey::AppointmentRuleRepitionEveryDay);
    case 3:
        return Text(TextKey::AppointmentRuleRepitionEveryWorkDay);
    case 4:
        return Text(TextKey::AppointmentRuleRepitionEveryWeek);
    case 5:
        return Text(TextKey::AppointmentRuleRepitionEveryTwoWeeks);
    case 6:
        return Text(TextKey::AppointmentRuleRepitionEveryThreeWeeks);
    case 7:
        return Text(TextKey::AppointmentRuleRepitionEveryFourWeeks);
    case 8:
        return Text(TextKey::AppointmentRuleRepitionEveryMonth);
    case 9:
        return Text(TextKey::AppointmentRuleRepitionEveryYear);
    default:
        return QString();
    }
}

QString Converters::attendanceStatusTitle(int status)
{
    return AttendanceStatusExtensions::GetTitle(static_cast<AttendanceStatusEnum>(status));
}

QString Converters::attendanceStatusIcon(int status)
{
    return AttendanceStatusExtensions::GetIcon(static_cast<AttendanceStatusEnum>(status));
}

QString Converters::attendanceStatusModifierIcon(int status)
{
    return AttendanceStatusExtensions::GetModifierIcon(static_cast<AttendanceStatusEnum>(status));
}

QString Converters::genderSortingStrategyText(int strategy)
{
    switch (strategy) {
    case 0:
        return Text(TextKey::GenderSortingStrategyIgnore);
    case 1:
        return Text(TextKey::GenderSortingStrategyFemaleFirst);
    case 2:
        return Text(TextKey::GenderSortingStrategyMaleFirst);
    default:
        return QString();
    }
}

QString Converters::gradeCalculationBehaviorText(int behavior)
{
    return GradeCalculationBehaviorExtensions::GetLocalizedString(
        static_cast<GradeCalculationBehavior>(behavior));
}

QString Converters::gradingSystemDisplayName(int system)
{
    return GradingSystemExtensions::GetTitle(static_cast<GradingSystemEnum>(system));
}

QString Converters::gradingSystemCountry(int system)
{
    return GradingSystemExtensions::GetCountry(static_cast<GradingSystemEnum>(system));
}

QString Converters::gradingSystemState(int system)
{
    return GradingSystemExtensions::GetState(static_cast<GradingSystemEnum>(system));
}

int Converters::gradeToColumns(int system)
{
    return ChooseGradeViewModel::ColumnsOf(static_cast<GradingSystemEnum>(system));
}

QString Converters::spokenGrade(const QString& displayGrade)
{
    // The ungraded case is recognised by its text alone, so the view must pass the placeholder
    // exactly as Resources gives it; with a space added it would come back unchanged.
    return displayGrade == Resources::NotGradedYet() ? Resources::NotGradedYetSpoken() : displayGrade;
}

QString Converters::cloudProviderDisplayName(int provider)
{
    switch (provider) {
    case 0:
        return Text(TextKey::MicrosoftAccount);
    case 1:
        return Text(TextKey::GoogleAccount);
    case 2:
        return Text(TextKey::WebDavAccount);
    case 3:
        return Text(TextKey::NewGoogleAccount);
    default:
        return QString();
    }
}

QUrl Converters::calendarProviderImage(int provider)
{
    switch (provider) {
    case 0:
        return QUrl(AssetUrl("Microsoft-Logo.png"));
    // Kinds 1 and 3 are both Google accounts and share one picture. Kind 2 has no case here and
    // ends in the default's empty URL.
    case 1:
    case 3:
        return QUrl(AssetUrl("GoogleCalendar.png"));
    default:
        return QUrl();
    }
}

QUrl Converters::cloudProviderImage(int provider)
{
    switch (provider) {
    case 0:
        return QUrl(AssetUrl("Microsoft-Logo.png"));
    case 1:
    case 3:
        return QUrl(AssetUrl("GoogleDrive.png"));
    case 2:
        return QUrl(AssetUrl("CloudDark.png"));
    default:
        return QUrl();
    }
}

int Converters::fontWeight(bool value)
{
    return value ? 700 : 300;
}

double Converters::booleanToOpacity(const QVariant& value, const QVariant& parameter)
{
    double opacity = 0;
    bool inverse = false;
    if (parameter.isValid() && !parameter.isNull()) {
        if (parameter.typeId() == QMetaType::Bool) {
            opacity = parameter.toBool() ? 1 : 0;
        } else {
            const QString text = parameter.toString();
            bool ok = false;
            // The C locale reads "0.5" the same in every language; the user's locale could expect
            // a comma there. A text that is no number leaves the opacity at 0.
            const double number = QLocale::c().toDouble(text.trimmed(), &ok);
            opacity = ok ? number : 0;
        }
        const QString truth = parameter.toString().trimmed();
        inverse = truth.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0;
    }
    // Only a real boolean counts as true: the number 1 or the text "true" is treated as false.
    // With the parameter "0.3", true gives 1.0 and false gives 0.3; with the text "true", true
    // gives 0 and false gives 1.0.
    const bool isTrue = value.typeId() == QMetaType::Bool && value.toBool();
    if (inverse)
        return isTrue ? opacity : 1.0;
    return isTrue ? 1.0 : opacity;
}

double Converters::hasGradesOpacity(const QVariant& value)
{
    // The type is tested first because toBool() would also accept non-zero numbers and many texts.
    return value.typeId() == QMetaType::Bool && value.toBool() ? 1.0 : 0.2;
}

double Converters::levelIndentation(const QVariant& level, bool active)
{
    if (!active)
        return 0;
    // Level 3 gives 60. A value that does not convert to a whole number gives 0, as toInt() does
    // on failure.
    return level.isNull() ? 0 : level.toInt() * 20.0;
}

bool Converters::isMultiSelection(int listViewSelectionMode)
{
    return listViewSelectionMode == 2;
}

QColor Converters::selectionColor(bool selected)
{
    return selected ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white);
}

bool Converters::stringIsEqualToParameter(const QVariant& value, const QString& parameter)
{
    // Without this test a null value would turn into an empty text and equal an empty parameter.
    if (!value.isValid() || value.isNull())
        return false;
    return value.toString() == parameter;
}

QColor Converters::FallbackColor()
{
    return QColor(0x80, 0x80, 0x80);
}

QColor Converters::stringToColor(const QString& text)
{
    // Spaces around the text are dropped before parsing. An empty text is not a colour either, so
    // it also ends in the warning and the grey.
    const QColor colour = QColor::fromString(text.trimmed());
    if (colour.isValid())
        return colour;
    qCWarning(lcConverters) << "Not a colour, shown in grey instead:" << text;
    return FallbackColor();
}

QColor Converters::readableTextColor(const QString& background)
{
    return QColor::fromString(CourseColorExtensions::ReadableTextColor(background));
}

QColor Converters::textColorOnLight(const QString& color)
{
    return QColor::fromString(CourseColorExtensions::TextColorOnLight(color));
}

QUrl Converters::imageSource(const QString& text)
{
    if (text.isEmpty())
        return QUrl();
    // QUrl needs a scheme, which a resource path lacks: ":/a.png" becomes "qrc:/a.png". Other
    // texts are taken as URLs unchanged.
    if (text.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + text);
    return QUrl(text);
}

QString Converters::dayText(QDate date, bool abbreviate)
{
    // An invalid QDate reports 0 for its year, month and day, which must not reach the DateTime
    // below.
    if (!date.isValid())
        return QString();
    // The forms and month names of the view models' texts ("5. Mär", not Qt's "5. März").
    const DateTime day(date.year(), date.month(), date.day());
    return abbreviate ? DateTimeExtensions::ToDayString(day, true)
                      : DateTimeExtensions::ToDayStringLong(day, false);
}

QString Converters::weekDayText(QDate date, bool abbreviate)
{
    if (!date.isValid())
        return QString();
    return DateTimeExtensions::DayOfWeekToString(DateTime(date.year(), date.month(), date.day()), abbreviate);
}

QStringList Converters::weekDayTexts(bool abbreviate)
{
    QStringList names;
    // The order is written out, so the list starts on Monday even where the locale's week starts
    // on another day.
    for (const DayOfWeek day :
         {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday, DayOfWeek::Thursday, DayOfWeek::Friday,
          DayOfWeek::Saturday, DayOfWeek::Sunday}) {
        names << DateTimeExtensions::DayOfWeekToString(day, abbreviate);
    }
    return names;
}

QString Converters::dateText(QDate date)
{
    if (!date.isValid()) {
        return {};
    }
    // The day as the agenda and the lesson page name it, with the whole year: "Tue, 3. Mar 2026",
    // "Di, 3. Mär 2026". A two-digit year alone is easily misread in a plan that spans years.
    const DateTime day(date.year(), date.month(), date.day());
    return DateTimeExtensions::ToWeekdayDayStringLong(day, true);
}

QString Converters::shortDateText(QDate date)
{
    return DateTimeExtensions::ToNumericDate(date);
}

QVariant Converters::parseDateText(const QString& text)
{
    const std::optional<QDate> date = DateTimeExtensions::ParseDate(text);
    return date ? QVariant(*date) : QVariant();
}

QString Converters::monthText(int year, int month)
{
    // The standalone form is the one for a month name without a day, which differs from the form
    // inside a date in some languages. The year goes through QString::number because the locale
    // could put a group separator into it, as in "2,024".
    return QLocale().standaloneMonthName(month, QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(year);
}

QString Converters::timeText(int minutes)
{
    // Keeps the time within one day, since QTime is invalid outside it: 615 gives 10:15, -5 gives
    // 00:00 and 1500 gives 23:59.
    const int clamped = std::clamp(minutes, 0, 24 * 60 - 1);
    return DateTimeExtensions::ToTimeString(QTime(clamped / 60, clamped % 60));
}

int Converters::parseTimeText(const QString& text)
{
    const std::optional<QTime> time = DateTimeExtensions::ParseTime(text);
    // "10:15" gives 615. Midnight gives 0, a proper result, so callers must test for -1 and not
    // for zero.
    return time ? time->hour() * 60 + time->minute() : -1;
}

QStringList Converters::clockNumberTexts(int count)
{
    QStringList texts;
    // A negative count reserves nothing, and the loop below then leaves the list empty.
    texts.reserve(std::max(count, 0));
    // Two is the least width, not a limit: 5 becomes "05", while 100 stays "100".
    for (int number = 0; number < count; ++number)
        texts.append(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    return texts;
}

int Converters::timeOfDayMinutes(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return -1;
    // This is the clock time in the value's own zone or offset, with no conversion to local time.
    // Seconds are dropped, so 10:15:59 gives 615.
    const QTime time = dateTime.time();
    return time.hour() * 60 + time.minute();
}

QDateTime Converters::DateTimeToDateTimeOffset(const DateTime& value)
{
    const QDateTime fallback(QDate(1, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 0);
    const QDate date(value.Year(), value.Month(), value.Day());
    // QTime holds whole milliseconds, so finer ticks of the value are lost in the result.
    const QTime time(value.Hour(), value.Minute(), value.Second(), value.Millisecond());
    int offset = 0;
    // Both local and unspecified kinds are read as local clock time. The offset is looked up for
    // that very date, so summer and winter dates can differ.
    if (value.Kind() != DateTimeKind::Utc)
        offset = QTimeZone::systemTimeZone().offsetFromUtc(QDateTime(date, time, Qt::LocalTime));
    // The instant in UTC must exist too: a clock time east of UTC on the first day lies before
    // year 1, one west of UTC on the last day after the last tick.
    const std::int64_t utcTicks = value.Ticks() - static_cast<std::int64_t>(offset) * TicksPerSecond;
    // Midnight of 0001-01-01 at one hour east of UTC gives 0 - 36,000,000,000 ticks, below zero,
    // and so the fallback. Both ends of the range are themselves still allowed.
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks)
        return fallback;
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

DateTime Converters::DateTimeOffsetToDateTime(const QDateTime& value)
{
    // Years after 9999 give the default date as well. The check comes before the DateTime is built
    // from the fields.
    if (!value.isValid() || value.date().year() < 1 || value.date().year() > 9999)
        return DateTime();
    const QDate date = value.date();
    const QTime time = value.time();
    // The fields are copied as the value's own clock shows them: 10:00 at +02:00 stays 10:00.
    return DateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                    time.msec(), DateTimeKind::Unspecified);
}

QString Converters::floatText(float value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QVariant Converters::parseFloatText(const QString& text)
{
    QLocale locale;
    // Without this option a locale that groups with a point would read "1.234" as 1234. The option
    // is set on this local copy only, not on the application's default locale.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const float value = locale.toFloat(text.trimmed(), &ok);
    // QLocale also accepts texts such as "inf" and "nan" as numbers, so a successful parse alone
    // does not make the value a usable grade.
    if (!ok || !std::isfinite(value))
        return QVariant();
    return QVariant(value);
}

} // namespace vellora
