/*
 * Reads small text assets from the program's resources and checks how the service decodes, splits
 * and addresses them. WaitFor drives each coroutine read to its end, and the line tests compare
 * against one shared list. A missing asset has to end in FileNotFoundError.
 */
#include "contracts/platformerrors.h"
#include "platform/resourceassetsservice.h"
#include "waitfor.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The line of two spaces belongs here: lines without a character are dropped, lines of blanks are
// kept.
const QStringList ExpectedLines{u"name;from"_s, u"Winter;2024-01-01"_s, u"  "_s, u"Sommer;2024-07-01"_s};

TEST(ResourceAssetsService, LineEndsAndEmptyLinesGiveTheSameLines)
{
    ResourceAssetsService assets;
    EXPECT_EQ(vellora::test::WaitFor(assets.ReadLinesFromFileAsync(u"Data/crlf.csv"_s)), ExpectedLines);
    EXPECT_EQ(vellora::test::WaitFor(assets.ReadLinesFromFileAsync(u"Data/lf.csv"_s)), ExpectedLines);
    // CR and LF each end a line on their own, so LF CR leaves an empty piece between a and b,
    // which is dropped.
    EXPECT_EQ(ResourceAssetsService::SplitLines(u"a\n\rb\rc\r\n"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST(ResourceAssetsService, ByteOrderMarkDecidesAndIsDropped)
{
    ResourceAssetsService assets;
    EXPECT_TRUE(
        vellora::test::WaitFor(assets.ReadTextFromFileAsync(u"Data/crlf.csv"_s)).startsWith(u"name;"_s));
    EXPECT_EQ(vellora::test::WaitFor(assets.ReadTextFromFileAsync(u"Data/utf16.txt"_s)), u"Hä\n"_s);
}

TEST(ResourceAssetsService, PathFormsAddressTheSameAsset)
{
    ResourceAssetsService assets;
    for (const QString& path :
         {u"Data/lf.csv"_s, u"Data\\lf.csv"_s, u"//Data/lf.csv"_s, u"\\Data\\lf.csv"_s}) {
        EXPECT_EQ(assets.GetUri(path), QUrl(u"qrc:/Data/lf.csv"_s)) << qPrintable(path);
        EXPECT_EQ(vellora::test::WaitFor(assets.ReadLinesFromFileAsync(path)), ExpectedLines)
            << qPrintable(path);
    }
}

// The exception of a read surfaces at co_await, so it is caught in a coroutine and handed on as a
// bool.
QCoro::Task<bool> FailsAsNotFound(QCoro::Task<QString> task)
{
    try {
        co_await task;
    } catch (const FileNotFoundError&) {
        co_return true;
    }
    co_return false;
}

TEST(ResourceAssetsService, MissingAssetFailsAsNotFound)
{
    ResourceAssetsService assets;
    EXPECT_TRUE(vellora::test::WaitFor(FailsAsNotFound(assets.ReadTextFromFileAsync(u"Data/missing.csv"_s))));
}

} // namespace
