#pragma once

#include "contracts/ilauncherservice.h"
#include "contracts/imapservice.h"

namespace vellora {

// Shows an address in a map through the launcher.
class MapService : public IMapService
{
public:
    // The desktop has no map application of its own; the search opens in the web browser.
    static constexpr char DefaultSearchUri[] = "https://www.openstreetmap.org/search?query=";

    explicit MapService(ILauncherService& launcher, QByteArray searchUri = DefaultSearchUri);

    QCoro::Task<void> Search(QString address) override;

    // The URI that shows the address: line breaks become commas, the rest is percent-encoded.
    QUrl SearchUri(const QString& address) const;

private:
    ILauncherService& m_launcher;
    QByteArray m_searchUri;
};

} // namespace vellora
