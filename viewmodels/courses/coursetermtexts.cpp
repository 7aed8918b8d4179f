/*
 * Builds the display texts of a course from what the store reports about its days and terms,
 * keeping nothing between calls.
 */
#include "viewmodels/courses/coursetermtexts.h"

#include "common/datetimeextensions.h"
#include "contracts/icoursestore.h"
#include "localization/resources.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vellora::CourseTermTexts {

QString PeriodText(const ICourseStore& data, const vellora::Course& course)
{
    std::optional<DateTime> first;
    std::optional<DateTime> last;
    data.GetPeriod(course, first, last);
    QString text = first ? DateTimeExtensions::ToDayStringLong(*first, false) : QString();
    // The dash needs both days: with a last day alone the text is that day, with neither it stays
    // empty.
    if (last) {
        if (!text.isEmpty()) {
            text += u" - "_s;
        }
        text += DateTimeExtensions::ToDayStringLong(*last, false);
    }
    return text;
}

QString TermTitleText(const ICourseStore& data, const vellora::Course& course)
{
    return data.IsLastTerm(course) ? Resources::CourseTermCurrent() : PeriodText(data, course);
}

} // namespace vellora::CourseTermTexts
