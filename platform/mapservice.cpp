#include "mapservice.h"

#include "uriencoding.h"

using namespace Qt::StringLiterals;

namespace vellora {

MapService::MapService(ILauncherService& launcher, QByteArray searchUri)
    : m_launcher(launcher)
    , m_searchUri(std::move(searchUri))
{}

QUrl MapService::SearchUri(const QString& address) const
{
    QString oneLine = address;
    oneLine.replace(u"\r\n"_s, u","_s);
    oneLine.replace(u'\n', u',');
    return UriEncoding::Make(m_searchUri + UriEncoding::Encode(oneLine, ","));
}

QCoro::Task<void> MapService::Search(QString address)
{
    // The launcher's answer is not needed: the map either opens or the user sees nothing to do.
    co_await m_launcher.LaunchUriAsync(SearchUri(address));
}

} // namespace vellora
