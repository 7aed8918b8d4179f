/*
 * Ties QML names to view-model classes through empty structs, which are not what QML hands out: a
 * property typed Command in QML holds a vellora::Command. Apart from ResponsiveLayout, the types
 * can be named in QML but not declared there, so their instances come from C++. A further type
 * needs its header included above, since QML_FOREIGN works on the complete class.
 */
#pragma once

#include "viewmodels/addcourseviewmodel.h"
#include "viewmodels/command.h"
#include "viewmodels/contentdialogmodel.h"
#include "viewmodels/courseviewmodel.h"
#include "viewmodels/editcourseviewmodel.h"
#include "viewmodels/menuitemviewmodel.h"
#include "viewmodels/responsivelayout.h"
#include "viewmodels/toastlistmodel.h"

#include <QtQml/qqml.h>

// The view-model types that QML names, registered here because the view models need Qt Core only.
namespace vellora::qmltypes {

// Has no QML_UNCREATABLE, so a QML document can declare one of its own; for that the registered
// class has to stay default constructible.
struct ResponsiveLayoutForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ResponsiveLayout)
    QML_NAMED_ELEMENT(ResponsiveLayout)
};

struct CommandForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::Command)
    QML_NAMED_ELEMENT(Command)
    QML_UNCREATABLE("A command belongs to its view model.")
};

struct MenuItemViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::MenuItemViewModel)
    QML_NAMED_ELEMENT(MenuItemViewModel)
    QML_UNCREATABLE("Menus are built by their view models.")
};

struct ToastListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ToastListModel)
    QML_NAMED_ELEMENT(ToastListModel)
    QML_UNCREATABLE("The toast list belongs to the toast service.")
};

struct ContentDialogModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ContentDialogModel)
    QML_NAMED_ELEMENT(ContentDialogModel)
    QML_UNCREATABLE("Dialogs are opened by the dialog service.")
};

struct CourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseViewModel)
    QML_NAMED_ELEMENT(CourseViewModel)
    QML_UNCREATABLE("Courses are wrapped by the pages that list them.")
};

struct AddCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddCourseViewModel)
    QML_NAMED_ELEMENT(AddCourseViewModel)
    QML_UNCREATABLE("The add-course dialog is opened by the shell.")
};

struct EditCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditCourseViewModel)
    QML_NAMED_ELEMENT(EditCourseViewModel)
    QML_UNCREATABLE("The edit-course dialog is opened by its course.")
};

} // namespace vellora::qmltypes
