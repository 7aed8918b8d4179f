#pragma once

#include "viewmodels/common/command.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vellora::gallery {

// A command for gallery pages and QML tests: it only counts its runs and keeps the last
// parameter; `executable` says whether it can run.
class DemoCommand : public Command
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool executable READ executable WRITE setExecutable NOTIFY executableChanged)
    Q_PROPERTY(int runs READ runs NOTIFY ran)
    Q_PROPERTY(QVariant lastParameter READ lastParameter NOTIFY ran)

public:
    explicit DemoCommand(QObject* parent = nullptr);

    bool executable() const { return m_executable; }
    void setExecutable(bool executable);
    int runs() const { return m_runs; }
    QVariant lastParameter() const { return m_lastParameter; }

signals:
    void executableChanged();
    void ran();

private:
    bool m_executable = true;
    int m_runs = 0;
    QVariant m_lastParameter;
};

} // namespace vellora::gallery
