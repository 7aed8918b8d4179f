#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// Places a translated text into a view: `text: Tr.text("Minutes")`. The call has no notifying
// dependency, so the binding is evaluated once, when the item is created: a view built after a
// language switch shows the new language, one built before keeps its texts.
class Tr : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Tr(QObject* parent = nullptr);

    // The German text when the language is exactly "de" and the key has one, else the English
    // text, else "" (also for an empty or missing key). Never null.
    Q_INVOKABLE static QString text(const QString& key);
};

} // namespace vellora
