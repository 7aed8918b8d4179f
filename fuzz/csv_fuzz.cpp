// A student list as a teacher hands it over: bytes in any encoding, a delimiter guessed from the
// header, quoted fields over several lines.

#include "fuzzinput.h"

#include "common/csvparserservice.h"
#include "common/error.h"
#include "viewmodels/students/studentcsvimport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vellora::fuzz::Input input(data, size);
    const std::uint8_t options = input.Byte();
    const QString text = vellora::StudentCsvImport::DecodeText(input.RestBytes());
    vellora::CSVParserService parser;
    parser.SetDelimiter(vellora::ICSVParserService::DetectDelimiter(text));
    parser.SetHasHeaderRow((options & 1) == 0);
    if (options & 2) {
        parser.SetQuoteCharacter(u'\'');
    }
    try {
        const vellora::CsvParseResult parsed = parser.ParseText(text);
        (void)vellora::StudentCsvImport::RowsOf(parsed);
    } catch (const vellora::Error&) {
        // A malformed list is refused with a message: what the fuzzer looks for lies elsewhere.
    }
    return 0;
}
