/*
 * Answers questions about the running program from the name and version given at construction and
 * from two values set later, the beta flag and the width source.
 */
#include "applicationinfoservice.h"

#include <QStringList>
#include <QVersionNumber>

using namespace Qt::StringLiterals;

namespace vellora {

ApplicationInfoService::ApplicationInfoService(QString displayName, QString version)
    : m_displayName(std::move(displayName))
    , m_version(std::move(version))
{}

QString ApplicationInfoService::GetApplicationVersion()
{
    // Always four parts (major.minor.build.revision): stored settings and sync metadata compare them.
    const QVersionNumber number = QVersionNumber::fromString(m_version);
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        parts.append(QString::number(number.segmentAt(i)));
    }
    return parts.join(u'.');
}

QString ApplicationInfoService::GetAppName()
{
    return m_isBeta ? m_displayName + u" Beta"_s : m_displayName;
}

bool ApplicationInfoService::IsBeta() const
{
    return m_isBeta;
}

void ApplicationInfoService::SetIsBeta(bool beta)
{
    m_isBeta = beta;
}

std::function<double()> ApplicationInfoService::GetMainViewWidth() const
{
    // Hands out a copy, so a source set later does not reach callers that kept an earlier one.
    return m_mainViewWidth;
}

void ApplicationInfoService::SetGetMainViewWidth(std::function<double()> widthSource)
{
    m_mainViewWidth = std::move(widthSource);
}

} // namespace vellora
