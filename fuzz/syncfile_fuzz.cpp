// A table file of a sync folder read as the restore reads it: a block of lines at a time, with
// small chunks and line limits so that lines across chunk and block edges are met, and each line
// parsed as a record of the table's shape.

#include "fuzzinput.h"

#include "common/error.h"
#include "contracts/metadata.h"
#include "core/lineblockreader.h"
#include "core/syncfolderservice.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QBuffer>

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    fuzz::Input input(data, size);
    static const std::array<const RecordType*, 5> tables{
        &Student::Descriptor(), &Course::Descriptor(), &Appointment::Descriptor(), &Attendance::Descriptor(),
        &GradingRecord::Descriptor()};
    const RecordType& table = *tables[input.Byte() % tables.size()];
    const int version = 1 + input.Byte() % MetaData::CurrentDataModelVersion;
    const std::size_t chunk = 1 + input.Byte();
    const std::size_t maxLine = 1 + std::size_t(input.Byte()) * 16;
    const std::size_t maxLines = 1 + input.Byte() % 8;
    QByteArray bytes = input.RestBytes();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);

    const RecordType& shape = SyncFolderService::ShapeForDataModel(table, version);
    const SyncRecordType& reader = SyncFolderService::GetTypeInfoForImportType(shape);
    LineBlockReader lines(device, maxLine, chunk);
    LineBlockReader::Block block;
    QByteArray joined;
    bool first = true;
    try {
        while (lines.Next(block, maxLines, 64)) {
            for (std::string_view line : block.lines) {
                if (!first) {
                    joined += '\n';
                }
                first = false;
                joined += QByteArray(line.data(), qsizetype(line.size()));
                try {
                    if (const std::unique_ptr<Model> record = reader.parse(line)) {
                        (void)record->IsValid();
                    }
                } catch (const Error&) {
                }
            }
        }
    } catch (const FormatError&) {
        return 0; // a line above the limit
    }
    // The lines hand back the file: its line ends are "\n" or "\r\n", and a last line may have none.
    QByteArray expected = bytes;
    expected.replace("\r\n", "\n");
    if (expected.endsWith('\n')) {
        expected.chop(1);
    }
    if (joined != expected) {
        __builtin_trap();
    }
    return 0;
}
