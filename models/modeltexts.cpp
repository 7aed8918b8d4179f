#include "modeltexts.h"

#include <mutex>
#include <utility>

namespace vellora::ModelTexts {

namespace {

std::mutex sourceMutex;
std::function<QString(std::string_view)>& Source()
{
    static std::function<QString(std::string_view)> source;
    return source;
}

QString BuiltIn(std::string_view key)
{
    struct Entry
    {
        std::string_view key;
        const char16_t* text;
    };
    static constexpr Entry entries[] = {
        {"ModelInvalidNotNull", u"{0} - {1} is not allowed to be empty"},
        {"ModelInvalidNoPrimaryKey", u"{0} - no primary key"},
        {"ModelInvalidStudentWithoutFirstName", u"All students need a first name"},
        {"ModelInvalidStudentWithoutLastName", u"All students need a last name"},
        {"RemarksAttending", u"Attending"},
        {"RemarksMissingNoExcuse", u"No excuse"},
        {"RemarksExcused", u"Excused"},
        {"RemarksLate", u"Late"},
        {"RemarksExcusedLate", u"Late (excused)"},
        {"ReportAttendanceAcronymMissing", u"M"},
        {"ReportAttendanceAcronymExcused", u"E"},
        {"ReportAttendanceAcronymLate", u"L"},
        {"ReportAttendanceAcronymLateExcused", u"LE"},
    };
    for (const Entry& entry : entries) {
        if (entry.key == key)
            return QString::fromUtf16(entry.text);
    }
    return QString();
}

QString Fill(QString pattern, const QString& first, const QString& second = QString())
{
    pattern.replace(QStringLiteral("{0}"), first);
    pattern.replace(QStringLiteral("{1}"), second);
    return pattern;
}

} // namespace

QString Text(std::string_view key)
{
    std::function<QString(std::string_view)> source;
    {
        std::lock_guard lock(sourceMutex);
        source = Source();
    }
    return source ? source(key) : BuiltIn(key);
}

void SetSource(std::function<QString(std::string_view key)> source)
{
    std::lock_guard lock(sourceMutex);
    Source() = std::move(source);
}

QString InvalidNotNull(const QString& typeName, const QString& propertyName)
{
    return Fill(Text("ModelInvalidNotNull"), typeName, propertyName);
}

QString InvalidNoPrimaryKey(const QString& typeName)
{
    return Fill(Text("ModelInvalidNoPrimaryKey"), typeName);
}

QString StudentWithoutFirstName()
{
    return Text("ModelInvalidStudentWithoutFirstName");
}

QString StudentWithoutLastName()
{
    return Text("ModelInvalidStudentWithoutLastName");
}

} // namespace vellora::ModelTexts
