/*
 * Keeps the title, the colour and the save command of a course form in step with one another. A
 * changed title makes the save command ask again whether it may run. A colour, given directly or
 * by its position, sets the enum value and the stored text together under one signal.
 */
#include "viewmodels/courses/courseformviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "localization/resources.h"

#include <array>

namespace vellora {

namespace {

// The name of each palette colour, in value order.
constexpr std::array<TextKey, CourseColorExtensions::Count> ColorNames{
    TextKey::CourseColorLightBlue,   TextKey::CourseColorBlue,           TextKey::CourseColorLightGreen,
    TextKey::CourseColorGreen,       TextKey::CourseColorLightTurquoise, TextKey::CourseColorTurquoise,
    TextKey::CourseColorLightOrange, TextKey::CourseColorOrange,         TextKey::CourseColorLightPurple,
    TextKey::CourseColorPurple,      TextKey::CourseColorLightRed,       TextKey::CourseColorRed,
    TextKey::CourseColorPink,        TextKey::CourseColorRaspberry,      TextKey::CourseColorGray,
    TextKey::CourseColorDarkGray,
};

} // namespace

QStringList CourseFormViewModel::CourseColorNames()
{
    QStringList names;
    for (const vellora::CourseColor color : CourseColorExtensions::All()) {
        // The colour's value is its position in ColorNames, so the table must keep the order of
        // the enum; at() throws for a value beyond the table.
        names << Resources::Text(ColorNames.at(static_cast<std::size_t>(color)));
    }
    return names;
}

CourseFormViewModel::CourseFormViewModel(std::function<QCoro::Task<void>()> save,
                                         std::function<bool()> canSave, QObject* parent)
    : QObject(parent)
    , m_save(new Command(std::move(save), std::move(canSave), this))
{}

void CourseFormViewModel::SetTitle(const QString& title)
{
    // The save condition may depend on the title, so the command is asked again, but only after a
    // reported change.
    if (AssignAndNotify(m_title, title, this, &CourseFormViewModel::titleChanged)) {
        m_save->raiseCanExecuteChanged();
    }
}

void CourseFormViewModel::SetCourseColor(vellora::CourseColor color)
{
    // Both members change before the signal, because courseColor and color share
    // courseColorChanged.
    m_courseColor = color;
    m_color = CourseColorExtensions::StoredText(color);
    Q_EMIT courseColorChanged();
}

void CourseFormViewModel::SetCourseColorIndex(int index)
{
    // An index without a colour leaves the form unchanged and raises no signal.
    if (const std::optional<vellora::CourseColor> color = CourseColorExtensions::FromIndex(index)) {
        SetCourseColor(*color);
    }
}

} // namespace vellora
