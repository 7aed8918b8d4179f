// Field encryption of a school year made by the benchmarks' generator: every personal field is
// stored encrypted and comes back exactly, every other value of every table stays as it was, and
// "is_e" follows. A small year keeps the suite fast; bench_encryption runs the full one.

#include "encryptionroundtrip.h"
#include "fakesettings.h"
#include "schoolyear.h"
#include "storetestsupport.h"

#include "core/dataservice.h"
#include "platform/encryptionservice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

TEST(SchoolYearEncryption, RoundTripsEveryFieldAndTheFlag)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(u"db"_s);
    Await(bench::GenerateSchoolYear(path, {3, 25, 2, 10, 5}));
    bench::AddPersonalValues(path);

    test::FakeSettings settings;
    settings.m_DatabaseHasBeenDeleted = true;
    settings.m_DataModelVersion = 18;
    EncryptionService encryption;
    DataService store(settings, bench::SchoolYearEnvironment(folder.path(), &encryption));
    Await(store.InitConnection({}));

    const bench::EncryptionRoundTrip result = Await(bench::RunEncryptionRoundTrip(store, encryption));
    EXPECT_EQ(result.mismatch, QString());
    // Every personal column had values to encrypt.
    for (const auto& [table, columns] : bench::PersonalColumns()) {
        for (const QString& column : columns) {
            EXPECT_GT(result.encryptedValues.count(table + u'.' + column), 0u)
                << (table + u'.' + column).toStdString();
        }
    }
    Await(store.CloseConnection());
}

} // namespace
} // namespace vellora
