#pragma once

#include "contracts/idialogcontrolfactory.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace vellora {

// The dialog contents by template name. Each name maps to the QML control it builds; every
// registered name also answers to its variants ("AddCourseControl" to AddCourseDataTemplate,
// AddCourseTemplate and AddCourseView), and a lookup tries the "Control" and "View" forms of a
// "Template" name. The program's features name the control's QML file for each dialog they open, so
// the program knows at build time which contents exist.
class DialogControlFactory final : public IDialogControlFactory
{
public:
    struct Registration
    {
        Registration(QString name, QString control)
            : Name(std::move(name))
            , Control(std::move(control))
        {}

        QString Name;
        QString Control;
    };
    // The registered names of the program and the controls they build, in registration order.
    static const std::vector<Registration>& ProgramTemplates();

    // A dialog a feature opens: the template name its callers show, and its control's file in the UI
    // module.
    struct Dialog
    {
        QString Template;
        QString File;
    };

    // Finds the QML file of a control by its type name; an empty address for a control not built.
    using Locator = std::function<QUrl(const QString& control)>;

    // The program's table with the files of the features' dialogs; a control no feature names is not
    // built. Raises InvalidOperationError for a template the table does not know or a control named
    // with two files.
    explicit DialogControlFactory(const std::vector<Dialog>& dialogs);
    explicit DialogControlFactory(Locator locate);
    DialogControlFactory(Locator locate, const std::vector<Registration>& registrations);

    QUrl CreateControl(const QString& templateName) const override;
    QStringList Names() const override { return m_order; }
    // The control a name builds; empty when the name is unknown.
    QString ControlOf(const QString& templateName) const;

private:
    void Add(const QString& name, const QString& control);
    void RegisterTemplateVariations();

    Locator m_locate;
    QHash<QString, QString> m_controls;
    QStringList m_order;
};

} // namespace vellora
