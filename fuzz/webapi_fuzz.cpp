// The JSON answers of the calendar, OneNote and SharePoint services, each read into its type, then
// written again as the calendar cache keeps them and read back.

#include "fuzzinput.h"

#include "common/error.h"
#include "contracts/googlecalendar.h"
#include "contracts/onenote.h"
#include "contracts/outlookcalendar.h"
#include "contracts/sharepoint.h"
#include "contracts/webapijson.h"

#include <array>

namespace {

// One instantiation per type, all with the same signature, so that they fit one table of function
// pointers. Errors are not caught here but pass to the fuzz entry.
template <class T>
void ReadAndWrite(std::string_view text)
{
    using namespace vellora;
    std::optional<T> object = WebApiJson::Deserialize<T>(text);
    // Text that yields no object ends here, as there is nothing to write.
    if (!object) {
        return;
    }
    // Serializes the object just read, not the input text, so the second read sees the program's
    // own output.
    const std::string written = WebApiJson::Serialize(*object);
    (void)WebApiJson::Deserialize<T>(written);
}

using Reader = void (*)(std::string_view);

// Keep the count equal to the number of entries: one too many does not compile, while one too few
// leaves a null pointer at the end that a choice byte could call. New types belong at the end,
// though any change of the count shifts the modulo for some bytes.
constexpr std::array<Reader, 28> Readers{
    &ReadAndWrite<vellora::GoogleCalendarDateTime>,
    &ReadAndWrite<vellora::GoogleCalendarEvent>,
    &ReadAndWrite<vellora::GoogleCalendarEvents>,
    &ReadAndWrite<vellora::GoogleCalendarList>,
    &ReadAndWrite<vellora::GoogleCalendarLists>,
    &ReadAndWrite<vellora::OutlookCalendar>,
    &ReadAndWrite<vellora::OutlookCalendars>,
    &ReadAndWrite<vellora::OutlookDateTime>,
    &ReadAndWrite<vellora::OutlookLocation>,
    &ReadAndWrite<vellora::OutlookEvent>,
    &ReadAndWrite<vellora::OutlookCalendarView>,
    &ReadAndWrite<vellora::OneNoteLink>,
    &ReadAndWrite<vellora::OneNoteSection>,
    &ReadAndWrite<vellora::OneNoteSectionGroup>,
    &ReadAndWrite<vellora::Notebook>,
    &ReadAndWrite<vellora::Notebooks>,
    &ReadAndWrite<vellora::OneNotePageLinks>,
    &ReadAndWrite<vellora::OneNotePage>,
    &ReadAndWrite<vellora::PagePreviewLinks>,
    &ReadAndWrite<vellora::PagePreview>,
    &ReadAndWrite<vellora::Pages>,
    &ReadAndWrite<vellora::Sections>,
    &ReadAndWrite<vellora::Organization>,
    &ReadAndWrite<vellora::Root>,
    &ReadAndWrite<vellora::SiteCollection>,
    &ReadAndWrite<vellora::Site>,
    &ReadAndWrite<vellora::Team>,
    &ReadAndWrite<vellora::Teams>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vellora::fuzz::Input input(data, size);
    // Byte 30 gives 30 % 28 = 2, the reader for GoogleCalendarEvents. An empty input yields byte 0
    // and so runs the first reader on empty text.
    const Reader read = Readers[input.Byte() % Readers.size()];
    try {
        // The view points into the fuzzer's buffer without a copy and holds only during this call.
        read(input.Rest());
    } catch (const vellora::Error&) {
    }
    return 0;
}
