/*
 * Keeps the program's name, version, beta flag and width source behind the IApplicationInfoService
 * interface.
 */
#pragma once

#include "contracts/iapplicationinfoservice.h"

namespace vellora {

// The program's version (from the build) and display name.
class ApplicationInfoService : public IApplicationInfoService
{
public:
    // VELLORA_VERSION must be a macro that expands to a string literal, since QStringLiteral takes
    // no runtime value.
    explicit ApplicationInfoService(QString displayName = QStringLiteral("Vellora"),
                                    QString version = QStringLiteral(VELLORA_VERSION));

    QString GetApplicationVersion() override;
    QString GetAppName() override;
    bool IsBeta() const override;
    void SetIsBeta(bool beta) override;
    std::function<double()> GetMainViewWidth() const override;
    void SetGetMainViewWidth(std::function<double()> widthSource) override;

private:
    QString m_displayName;
    QString m_version;
    bool m_isBeta = false;
    // Empty until SetGetMainViewWidth is called; calling an empty std::function throws
    // std::bad_function_call.
    std::function<double()> m_mainViewWidth;
};

} // namespace vellora
