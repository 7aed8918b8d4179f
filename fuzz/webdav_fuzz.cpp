// A WebDAV server's PROPFIND answer, and the member names the folder listing takes from it.

#include "fuzzinput.h"

#include "common/error.h"
#include "core/cloud/webdavclient.h"
#include "core/cloud/webdavservice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const vellora::WebDavResource& resource : vellora::WebDavClient::ParseMultistatus(xml)) {
            (void)vellora::WebDavService::NameOf(resource);
            (void)vellora::WebDavClient::LastSegmentName(resource.Href);
        }
    } catch (const vellora::Error&) {
    }
    return 0;
}
