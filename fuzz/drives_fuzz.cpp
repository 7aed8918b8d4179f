// A page of a cloud drive's folder listing (OneDrive "value", Google Drive v2 "items", v3 "files"),
// read as the drive clients read it: each entry as a file, sorted, with the continuation.

#include "fuzzinput.h"

#include "common/error.h"
#include "core/cloud/cloudservice.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// JSON member names of one drive: list is looked up on the page itself, the other three reach the
// base class through the overrides of ListingReader.
struct Drive
{
    const char* list;
    const char* modified;
    const char* name;
    const char* size;
};

constexpr std::array<Drive, 3> Drives{{
    {"value", "lastModifiedDateTime", "name", "size"},
    {"items", "modifiedDate", "title", "fileSize"},
    {"files", "modifiedTime", "name", "size"},
}};

class ListingReader final : public vellora::CloudService
{
public:
    // Keeps a reference, so the Drive must outlive the reader; the entries of Drives live as long
    // as the program.
    explicit ListingReader(const Drive& drive)
        : m_drive(drive)
    {}

protected:
    std::string GetModifiedDateTimePropertyName() const override { return m_drive.modified; }
    std::string GetNamePropertyName() const override { return m_drive.name; }
    std::string GetSizePropertyName() const override { return m_drive.size; }

private:
    const Drive& m_drive;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    fuzz::Input input(data, size);
    // The first byte picks the drive, the rest is the page: byte 4 gives 4 % 3 = 1, the "items"
    // listing.
    const Drive& drive = Drives[input.Byte() % Drives.size()];
    const ListingReader reader(drive);
    try {
        const nlohmann::json page = ParseJsonBody(input.RestBytes());
        const nlohmann::json& list = RequiredMember(page, drive.list);
        std::vector<nlohmann::json> elements;
        // A list member that is not an array leaves elements empty, and the sorting then runs on
        // no entries.
        if (list.is_array()) {
            elements.assign(list.begin(), list.end());
        }
        for (const CloudFile& file :
             reader.ToSortedCloudFiles(elements, QStringLiteral(".vlsync"), QString())) {
            (void)file;
        }
        // Tried on the page whichever drive was chosen. The contains check matters because at()
        // throws the JSON library's own exception for a missing key.
        for (const char* member : {"nextPageToken", "@odata.nextLink", "id", "downloadUrl", "uploadUrl"}) {
            if (page.is_object() && page.contains(member)) {
                (void)JsonText(page.at(member));
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
