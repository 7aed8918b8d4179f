/*
 * Describes three generations of the student record, checks and prints them, and reads birthdays
 * from stored and imported text. Each newer descriptor inherits the fields of the one before, so a
 * field added to the oldest shape appears in all three. Stored birthdays may fall back on the
 * current locale, while imported ones are matched against fixed forms only.
 */
#include "student.h"

#include "localization/resources.h"

#include <QLocale>

namespace vellora {

const RecordDescriptor<StudentUntilDataModel6>& StudentUntilDataModel6::Descriptor()
{
    static const RecordDescriptor<StudentUntilDataModel6> descriptor(
        QStringLiteral("StudentUntilDataModel6"), QStringLiteral("Student"), 0,
        FieldListBuilder<StudentUntilDataModel6>()
            .String("firstName", &StudentUntilDataModel6::firstName, NotNull)
            .String("lastName", &StudentUntilDataModel6::lastName, NotNull)
            .String("address", &StudentUntilDataModel6::address)
            .String("studentId", &StudentUntilDataModel6::studentId)
            .String("picture", &StudentUntilDataModel6::picture)
            .String("birthday", &StudentUntilDataModel6::birthday)
            .Bool("demoData", &StudentUntilDataModel6::demoData)
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<StudentUntilDataModel12>& StudentUntilDataModel12::Descriptor()
{
    // Calling the base's Descriptor() here makes sure that its static is built first, whichever of
    // the shapes is asked for first.
    static const RecordDescriptor<StudentUntilDataModel12> descriptor(
        QStringLiteral("StudentUntilDataModel12"), QStringLiteral("Student"), 0,
        FieldListBuilder<StudentUntilDataModel12>()
            .String("remark", &StudentUntilDataModel12::remark)
            .Inherit(StudentUntilDataModel6::Descriptor())
            .Build());
    return descriptor;
}

const RecordDescriptor<Student>& Student::Descriptor()
{
    static const RecordDescriptor<Student> descriptor(QStringLiteral("Student"), QStringLiteral("Student"), 1,
                                                      FieldListBuilder<Student>()
                                                          .Int("gender", &Student::gender)
                                                          .Inherit(StudentUntilDataModel12::Descriptor())
                                                          .Build());
    return descriptor;
}

std::optional<DateTime> StudentUntilDataModel6::GetBirthday() const
{
    if (!birthday || birthday->isEmpty())
        return std::nullopt;
    // The stored form first (with and without milliseconds), then what the current culture reads.
    for (const QStringView format :
         {QStringView(u"yyyy'-'MM'-'dd' 'HH':'mm':'ss'.'fff"), QStringView(u"yyyy'-'MM'-'dd' 'HH':'mm':'ss"),
          QStringView(u"yyyy'-'MM'-'dd")}) {
        // The first format that fits wins: "2012-03-15" fails the two forms with a time and is
        // taken by the last.
        if (const auto parsed = DateTime::ParseExact(*birthday, format))
            return parsed;
    }
    // A default-constructed QLocale follows the application's default locale, so the same text,
    // such as "03/04/2012", may give March or April depending on it.
    const QLocale locale;
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dateTime = locale.toDateTime(*birthday, type);
        // QLocale reads the text as local time; the kind is reset because a birthday belongs to no
        // time zone.
        if (dateTime.isValid())
            return DateTime::FromQDateTime(dateTime).SpecifyKind(DateTimeKind::Unspecified);
        const QDate date = locale.toDate(*birthday, type);
        if (date.isValid())
            return DateTime::FromQDate(date);
    }
    return std::nullopt;
}

ModelValidity StudentUntilDataModel6::IsValid() const
{
    // A failure of the base check is returned unchanged, before the names are looked at.
    ModelValidity result = Model::IsValid();
    if (!result.valid)
        return result;
    // Both names missing reports the last name, as the checks run in this order.
    if (!lastName || lastName->isEmpty())
        return {false, false, Resources::ModelInvalidStudentWithoutLastName()};
    if (!firstName || firstName->isEmpty())
        return {false, false, Resources::ModelInvalidStudentWithoutFirstName()};
    return result;
}

QString StudentUntilDataModel6::ToString() const
{
    // The blank is added even when a name is absent: only a last name "Berg" gives " Berg", and no
    // names at all give a single blank.
    return firstName.value_or(QString()) + u' ' + lastName.value_or(QString());
}

QString StudentExtensions::FullName(const Student& student)
{
    return student.firstName.value_or(QString()) + u' ' + student.lastName.value_or(QString());
}

QString StudentExtensions::Initials(const Student& student)
{
    // Each letter on its own: upper-casing the joined text turns "ß" into "SS", a third letter.
    QString initials;
    // at(0) needs a non-empty string, hence both tests. "anna" and "Berg" give "AB"; without a
    // last name the result is "A".
    if (student.firstName && !student.firstName->isEmpty())
        initials += student.firstName->at(0).toUpper();
    if (student.lastName && !student.lastName->isEmpty())
        initials += student.lastName->at(0).toUpper();
    return initials;
}

std::optional<DateTime> StudentExtensions::ParseImportedBirthday(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    for (const QStringView format :
         {QStringView(u"yyyy'-'MM'-'dd' 'HH':'mm':'ss'.'fff"), QStringView(u"yyyy'-'MM'-'dd' 'HH':'mm':'ss"),
          QStringView(u"yyyy'-'M'-'d"), QStringView(u"M'/'d'/'yyyy"), QStringView(u"d'.'M'.'yyyy")}) {
        // The separator settles the order of day and month: "3/4/2012" is 4 March, "3.4.2012" is 3
        // April.
        if (const auto parsed = DateTime::ParseExact(trimmed, format)) {
            return parsed;
        }
    }
    // A spreadsheet saves a date cell as it shows it, and its default date shows the year in two
    // digits ("03/15/12", "15.03.12"). A birthday lies in the past, so such a year is the latest
    // one of its two digits that is not after today.
    for (const QStringView format : {QStringView(u"M'/'d'/'yy"), QStringView(u"d'.'M'.'yy")}) {
        if (const auto parsed = DateTime::ParseExact(trimmed, format)) {
            // If "30" is read as 2030 and that day is still to come, the result is 1930. A date
            // equal to today is kept.
            return *parsed > DateTime::Today() ? parsed->AddYears(-100) : *parsed;
        }
    }
    return std::nullopt;
}

} // namespace vellora
