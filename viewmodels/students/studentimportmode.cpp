/*
 * Translates between the import modes and their localized texts by comparing with the resource
 * strings of the moment, so a text is only recognised while the language it was made in is still
 * current.
 */
#include "viewmodels/students/studentimportmode.h"

#include "localization/resources.h"

namespace vellora {

QString StudentImportModeExtensions::ToLocalizedString(StudentImportMode mode)
{
    switch (mode) {
    case StudentImportMode::ByName:
        return Resources::GroupByName();
    case StudentImportMode::ByCourse:
        return Resources::GroupByCourse();
    // With no default label, a compiler can warn about a mode that is added later and not handled.
    case StudentImportMode::None:
        break;
    }
    return QString();
}

StudentImportMode StudentImportModeExtensions::ToStudentImportMode(const QString& text)
{
    if (text == Resources::GroupByCourse()) {
        return StudentImportMode::ByCourse;
    }
    if (text == Resources::GroupByName()) {
        return StudentImportMode::ByName;
    }
    return StudentImportMode::None;
}

} // namespace vellora
