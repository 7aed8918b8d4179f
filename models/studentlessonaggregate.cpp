/*
 * Joins a lesson's remark and its iconless status titles into one line of text.
 */
#include "studentlessonaggregate.h"

namespace vellora {

QString StudentLessonAggregate::MakeRemarkText(const std::optional<QString>& remark,
                                               const std::vector<RemarkStatus>& statuses)
{
    QString text = remark.value_or(QString());
    bool firstTitle = true;
    for (const RemarkStatus& status : statuses) {
        if (status.HasIcon())
            continue;
        // The flag matters when the first title is empty: the next one still gets its separator,
        // so "" then "A" gives " | A".
        if (!firstTitle || !text.isEmpty())
            text += QStringLiteral(" | ");
        firstTitle = false;
        text += status.title.value_or(QString());
    }
    return text;
}

} // namespace vellora
