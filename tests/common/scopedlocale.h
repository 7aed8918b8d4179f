#pragma once

#include <QLocale>
#include <QString>

// Sets the current culture for one test and restores the one before it.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QString& name)
        : m_previous(QLocale())
    {
        QLocale::setDefault(QLocale(name));
    }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_previous;
};
