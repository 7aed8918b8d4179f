#pragma once

#include "model.h"

namespace vellora {

// A reusable remark defined by the user, offered as a toggle on a student's attendance.
class RemarkStatus : public Model
{
    VELLORA_RECORD(RemarkStatus)
public:
    std::optional<QString> title;
    // One of the icon names of RemarkStatus::IconNames, or none.
    std::optional<QString> icon;
    // Carried, stored and synchronised; never set by the program itself.
    std::optional<QString> customIcon;
    bool showInAttendance = false;
    std::optional<QString> color;
    std::optional<QString> iconSet;

    bool HasIcon() const { return icon && !icon->isEmpty(); }

    // The icon names in the order the remark editor offers them.
    static const QStringList& IconNames();
};

} // namespace vellora
