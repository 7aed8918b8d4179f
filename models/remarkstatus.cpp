/*
 * Describes the fields of RemarkStatus for storage and JSON, and supplies the list of icon names.
 * Both are function-local statics, built at the first call and then shared by reference.
 */
#include "remarkstatus.h"

#include <QStringList>

namespace vellora {

const RecordDescriptor<RemarkStatus>& RemarkStatus::Descriptor()
{
    // The quoted field names serve as JSON keys, so renaming one makes existing records lose that
    // value on reading. HasIcon is calculated from icon: an absent or empty name gives false.
    static const RecordDescriptor<RemarkStatus> descriptor(
        QStringLiteral("RemarkStatus"), QStringLiteral("RemarkStatus"), 10,
        FieldListBuilder<RemarkStatus>()
            .String("title", &RemarkStatus::title, NotNull)
            .String("icon", &RemarkStatus::icon)
            .String("customIcon", &RemarkStatus::customIcon)
            .Bool("showInAttendance", &RemarkStatus::showInAttendance, NotNull)
            .String("color", &RemarkStatus::color)
            .String("iconSet", &RemarkStatus::iconSet)
            .ComputedValue("HasIcon", FieldKind::Bool,
                           [](const RemarkStatus& r) { return FieldValue(r.HasIcon()); })
            .Id()
            .Build());
    return descriptor;
}

const QStringList& RemarkStatus::IconNames()
{
    // Records keep the name and not its position, so entries can be reordered, while a renamed
    // entry no longer matches what is already saved.
    static const QStringList names{
        QStringLiteral("star"),        QStringLiteral("check"),     QStringLiteral("plus"),
        QStringLiteral("minus"),       QStringLiteral("plusminus"), QStringLiteral("question"),
        QStringLiteral("exclamation"), QStringLiteral("smiley"),    QStringLiteral("marker"),
        QStringLiteral("like"),        QStringLiteral("unlike"),    QStringLiteral("likeunlike"),
        QStringLiteral("persongo"),    QStringLiteral("info"),      QStringLiteral("warning"),
        QStringLiteral("talking"),     QStringLiteral("cellphone"), QStringLiteral("sport"),
        QStringLiteral("music"),       QStringLiteral("art"),
    };
    return names;
}

} // namespace vellora
