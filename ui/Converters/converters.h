#pragma once

#include "common/datetime.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// Every value conversion a view needs, as C++ functions behind one QML singleton: enumerations
// to texts and icons, flags to opacities and weights, dates to texts, numbers to texts and back.
// Views pass enumeration values as their numbers. Texts come in the current language and dates
// and numbers in the current locale, read at each call.
class Converters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Converters(QObject* parent = nullptr);

    // ---- Enumerations to texts -------------------------------------------------------------

    // The text of a lesson duration choice (AppointmentRuleDuration). The custom choice (7) shows
    // the minutes of the last custom duration directly followed by "Minutes" ("45Minutes", as
    // the add-lesson dialog has always shown it); a number outside 0–7 gives "".
    Q_INVOKABLE static QString appointmentRuleDurationText(int duration, int customMinutes);
    // The text of a repetition (AppointmentRuleRepetitionEnum); "" for Unknown and other numbers.
    Q_INVOKABLE static QString appointmentRuleRepetitionText(int repetition);
    // The texts of several durations or repetitions, in their order.
    Q_INVOKABLE static QStringList appointmentRuleDurationTexts(const QList<int>& durations,
                                                                int customMinutes);
    Q_INVOKABLE static QStringList appointmentRuleRepetitionTexts(const QList<int>& repetitions);
    // Attendance status: its title, its glyph and the mark drawn over the glyph ("?", "E").
    Q_INVOKABLE static QString attendanceStatusTitle(int status);
    Q_INVOKABLE static QString attendanceStatusIcon(int status);
    Q_INVOKABLE static QString attendanceStatusModifierIcon(int status);
    Q_INVOKABLE static QString genderSortingStrategyText(int strategy);
    Q_INVOKABLE static QString gradeCalculationBehaviorText(int behavior);
    // A grading scale's whole title, its country part and the part after the country.
    Q_INVOKABLE static QString gradingSystemDisplayName(int system);
    Q_INVOKABLE static QString gradingSystemCountry(int system);
    Q_INVOKABLE static QString gradingSystemState(int system);
    // The columns of the grade chooser for a scale: 3, 4, 5 or 6.
    Q_INVOKABLE static int gradeToColumns(int system);
    // A shown grade as a screen reader says it: the dash of a student not graded yet in words,
    // which a reader read as "-" or as nothing; every other grade as it shows.
    Q_INVOKABLE static QString spokenGrade(const QString& displayGrade);
    // The name of a cloud account kind: 0 Microsoft, 1 Google (older services), 2 WebDAV,
    // 3 Google; "" for other kinds.
    Q_INVOKABLE static QString cloudProviderDisplayName(int provider);
    // The logo of a calendar provider (none for WebDAV) and of a cloud storage provider.
    Q_INVOKABLE static QUrl calendarProviderImage(int provider);
    Q_INVOKABLE static QUrl cloudProviderImage(int provider);

    // ---- Flags and layout ------------------------------------------------------------------

    // Bold (700) for true, light (300) for false.
    Q_INVOKABLE static int fontWeight(bool value);
    // Dims what is false: 1.0 for true, else the parameter read as an invariant number (0 when
    // missing or not a number). A parameter that reads as the truth value true inverts: 0 for
    // true (the number of the text "true" is 0), 1.0 for everything else.
    Q_INVOKABLE static double booleanToOpacity(const QVariant& value, const QVariant& parameter = {});
    // 1.0 when the value is the boolean true, 0.2 for anything else.
    Q_INVOKABLE static double hasGradesOpacity(const QVariant& value);
    // The left margin of a tree level, 20 a level, while active; 0 otherwise. Null counts as 0.
    Q_INVOKABLE static double levelIndentation(const QVariant& level, bool active = true);
    // A list's selection for the master list's mode (ListViewSelectionMode): true only for
    // Multiple (2).
    Q_INVOKABLE static bool isMultiSelection(int listViewSelectionMode);
    // The background of a seat: light grey when selected, white otherwise.
    Q_INVOKABLE static QColor selectionColor(bool selected);
    // Whether the value's text equals the parameter exactly; false for a null value.
    Q_INVOKABLE static bool stringIsEqualToParameter(const QVariant& value, const QString& parameter);
    // A colour text ("#RRGGBB", "#AARRGGBB", a colour name). A text that does not parse gives the
    // fallback colour and is logged, so the view still shows something and loads.
    Q_INVOKABLE static QColor stringToColor(const QString& text);
    static QColor FallbackColor();
    // Black or white, whichever reads better on the colour text; black on a text that does not
    // parse, which the tiles draw white.
    Q_INVOKABLE static QColor readableTextColor(const QString& background);
    // A course colour for text on the light surfaces: darkened until it reads (4.5:1).
    Q_INVOKABLE static QColor textColorOnLight(const QString& color);
    // An embedded picture by its path or URL ("qrc:/…", ":/…"); an empty URL for an empty text.
    Q_INVOKABLE static QUrl imageSource(const QString& text);

    // ---- Dates -----------------------------------------------------------------------------

    // "5. Mar" when abbreviated, else "5. March 2024", with the locale's month names; "" for an
    // invalid date.
    Q_INVOKABLE static QString dayText(QDate date, bool abbreviate);
    // The name of the date's day of the week, abbreviated on request; "" for an invalid date.
    Q_INVOKABLE static QString weekDayText(QDate date, bool abbreviate);
    // The names of the seven days of the week, Monday first, abbreviated on request: what a text
    // that shows one of them is measured against.
    Q_INVOKABLE static QStringList weekDayTexts(bool abbreviate);
    // A date in the locale's short form ("3/5/24", "05.03.24"); "" for an invalid date.
    Q_INVOKABLE static QString dateText(QDate date);
    // A date as it is typed in the current language ("24.12.2026", "12/24/2026"); "" for an
    // invalid date.
    Q_INVOKABLE static QString shortDateText(QDate date);
    // A typed date read in the current language (DateTimeExtensions::ParseDate); undefined (an
    // invalid QVariant) for a text that is no date, so a typo never becomes a date.
    Q_INVOKABLE static QVariant parseDateText(const QString& text);
    // A month of a year as a calendar title ("March 2024", "März 2024").
    Q_INVOKABLE static QString monthText(int year, int month);
    // A time of day given in minutes since midnight, in the locale's short form.
    Q_INVOKABLE static QString timeText(int minutes);
    // A typed time of day (DateTimeExtensions::ParseTime) in minutes since midnight; -1 for a text
    // that is no time.
    Q_INVOKABLE static int parseTimeText(const QString& text);
    // The numbers 0 .. count-1 as a clock shows them ("00", "05", "59"), for the time picker's wheels.
    Q_INVOKABLE static QStringList clockNumberTexts(int count);
    // The minutes since midnight of a date-time; -1 for an invalid one.
    Q_INVOKABLE static int timeOfDayMinutes(const QDateTime& dateTime);

    // A stored date-time as the date pickers take it: the same clock time with the offset of the
    // local zone at that date (zero for UTC). A date whose offset would carry it before year 1 or
    // past the last representable day gives the default (0001-01-01 00:00 +00:00).
    static QDateTime DateTimeToDateTimeOffset(const DateTime& value);
    // The way back: the clock date and time, offset dropped, of unspecified kind. An invalid value
    // or one before year 1 gives the default date (0001-01-01), never a date of the year −1.
    static DateTime DateTimeOffsetToDateTime(const QDateTime& value);

    // ---- Numbers ---------------------------------------------------------------------------

    // The shortest text that reads back as the same float, in the locale's number format.
    Q_INVOKABLE static QString floatText(float value);
    // A grade or points entry read in the locale's number format: sign, decimal separator and
    // exponent allowed, group separators not. Undefined (an invalid QVariant) when the text does
    // not parse, so a typo is reported and never stored as 0.
    Q_INVOKABLE static QVariant parseFloatText(const QString& text);
};

} // namespace vellora
