// One line of a sync folder's table file, read as the restore reads it: the record of the
// table's shape for a data model version, its checks, and its column values; or the metadata entry.

#include "fuzzinput.h"

#include "common/error.h"
#include "contracts/metadata.h"
#include "core/syncfolderservice.h"
#include "core/tablemapping.h"
#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/holiday.h"
#include "models/metadata.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include <array>

namespace {

// Built on the first call, so the descriptors are not asked for during static initialization. The
// position in the list decides which byte selects a table: inserting or reordering entries changes
// what stored inputs exercise. Metadata here is a table's record type, separate from the MetaData
// read in the entry below.
const std::array<const vellora::RecordType*, 17>& Tables()
{
    using namespace vellora;
    static const std::array<const RecordType*, 17> tables{
        &Metadata::Descriptor(),        &Student::Descriptor(),        &Contact::Descriptor(),
        &Course::Descriptor(),          &CourseAncestry::Descriptor(), &CourseMembership::Descriptor(),
        &AppointmentRule::Descriptor(), &Appointment::Descriptor(),    &Attendance::Descriptor(),
        &GradingCriteria::Descriptor(), &GradingRecord::Descriptor(),  &Checklist::Descriptor(),
        &ChecklistEntry::Descriptor(),  &RemarkStatus::Descriptor(),   &AttendanceRemark::Descriptor(),
        &GradingKey::Descriptor(),      &Holiday::Descriptor(),
    };
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    fuzz::Input input(data, size);
    const std::uint8_t table = input.Byte();
    // Maps the second byte to 1 up to CurrentDataModelVersion, so version 0 never occurs. This
    // byte is taken before the branch, so metadata inputs carry it too, though they don't use it.
    const int version = 1 + input.Byte() % MetaData::CurrentDataModelVersion;
    try {
        // The 16 values from 0xF0 to 0xFF go to the metadata entry, the other 240 to the tables.
        if (table >= 0xF0) {
            if (const std::optional<MetaData> metaData =
                    MetaDataSerializerContext::Deserialize(input.Rest())) {
                (void)metaData->IsSupported();
                (void)MetaDataSerializerContext::Serialize(*metaData);
            }
            return 0;
        }
        // Byte 20 gives 20 % 17 = 3, the Course table, whose shape is then taken for the chosen
        // version.
        const RecordType& shape =
            SyncFolderService::ShapeForDataModel(*Tables()[table % Tables().size()], version);
        const SyncRecordType& reader = SyncFolderService::GetTypeInfoForImportType(shape);
        // A shape without a parse function ends the run here, since calling an empty one would
        // fail.
        if (!reader.parse) {
            return 0;
        }
        const std::unique_ptr<Model> record = reader.parse(input.Rest());
        // Column values are converted only for a record that passes its own checks.
        if (record->IsValid().valid) {
            for (int field : TableMapping::ColumnFields(shape, true)) {
                (void)TableMapping::ToColumnValue(shape.GetValue(*record, field));
            }
        }
    } catch (const Error&) {
        // Refused lines name their fault; the restore stops there.
    }
    return 0;
}
