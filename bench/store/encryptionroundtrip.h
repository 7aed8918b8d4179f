#pragma once

#include "core/dataservice.h"

#include "contracts/iencryptionservice.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <set>

namespace vellora::bench {

// The columns stored encrypted when field encryption is on, by table.
const std::map<QString, std::set<QString>>& PersonalColumns();

// Gives every personal column of the school-year database at path values to encrypt, also those
// the generator leaves empty (student numbers, birthdays, remarks of attendances and grades), with
// line breaks, quotes, umlauts, an emoji and empty texts among them; and drops the "is_e" row, so
// the database counts as plain.
void AddPersonalValues(const QString& path);

// A school year with personal values (AddPersonalValues) in a scratch folder that lives as long as
// the process, prepared at the first call.
const QString& PersonalSchoolYearPath();

struct EncryptionRoundTrip
{
    qint64 encryptMilliseconds = 0;
    qint64 decryptMilliseconds = 0;
    // "Table.column" -> number of values stored encrypted.
    std::map<QString, int> encryptedValues;
    // The first difference found, or empty.
    QString mismatch;
};

// Turns encryption on and checks that every personal value that is not null or empty is stored as
// its encrypted text, everything else unchanged, "is_e" 1 and every personal field in memory plain; then
// turns it off and checks that every row of every table equals the original and "is_e" is 0. Stops at the
// first mismatch. The store's database must be plain and the encryption service the store's own.
QCoro::Task<EncryptionRoundTrip> RunEncryptionRoundTrip(DataService& store,
                                                        const IEncryptionService& encryption);

} // namespace vellora::bench
