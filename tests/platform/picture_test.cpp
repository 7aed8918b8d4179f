/*
 * Checks how pictures are scaled, decoded and picked, with inputs made in memory. The asynchronous
 * calls go through Await, which hands back the result or lets the error out, so failures can be
 * tested like ordinary exceptions. Size limits are tried with normal pictures and with a PNG whose
 * header is rewritten by hand. For picking, a fake service hands out a picker that notes the
 * filter it was given and then cancels.
 */
#include "await.h"
#include "encodedpicture.h"

#include "platform/base64imagesourceservice.h"
#include "platform/localfilewrapper.h"
#include "platform/picturedecoder.h"
#include "platform/picturepickerservice.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vellora::test::Await;
using vellora::test::EncodedPicture;

namespace vellora {
namespace {

// The checksum of PNG chunks, so a crafted header passes as valid.
quint32 Crc32(const QByteArray& bytes)
{
    // CRC-32 as PNG uses it, worked out bit by bit: it starts with all ones and is inverted at the
    // end. Slow but short, which is enough for a few bytes.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: 0xEA would otherwise widen to 0xFFFFFFEA and
        // disturb the upper bits.
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is applied only when the
            // lowest bit is set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

struct ThumbnailCase
{
    int width;
    int height;
    const char* format;
    QSize expected;
};

class Thumbnail : public ::testing::TestWithParam<ThumbnailCase>
{};

TEST_P(Thumbnail, ScalesDownToTheLimitAndNeverEnlarges)
{
    const ThumbnailCase& c = GetParam();
    // The buffer reads from these bytes without owning them, so they must outlive it.
    QByteArray bytes = EncodedPicture(c.width, c.height, c.format);
    QBuffer picture(&bytes);
    picture.open(QIODevice::ReadOnly);
    PicturePickerService service;

    auto thumbnail = Await(service.CreateThumbnaiImage(picture, 140));
    ASSERT_EQ(thumbnail->pos(), 0);
    // Made on the worker, handed to this thread, where its caller parents or deletes it.
    EXPECT_EQ(thumbnail->thread(), QThread::currentThread());
    const QByteArray png = thumbnail->readAll();
    // The thumbnail is PNG whatever the input was; the JPG and BMP cases depend on this line.
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), c.expected);
}

// The longer side decides: 1400 × 700 is scaled by 0.1 to 140 × 70. For 2000 × 10 the height would
// be 0.7 and must come out as 1, since a picture cannot have height 0.
INSTANTIATE_TEST_SUITE_P(Sizes, Thumbnail,
                         ::testing::Values(ThumbnailCase{1400, 700, "PNG", QSize(140, 70)},
                                           ThumbnailCase{700, 1400, "JPG", QSize(70, 140)},
                                           ThumbnailCase{100, 80, "PNG", QSize(100, 80)},
                                           ThumbnailCase{100, 50, "BMP", QSize(100, 50)},
                                           ThumbnailCase{140, 140, "PNG", QSize(140, 140)},
                                           ThumbnailCase{2000, 10, "PNG", QSize(140, 1)}));

TEST(Pictures, BytesThatAreNoPictureFail)
{
    QByteArray bytes("certainly not a picture");
    QBuffer picture(&bytes);
    picture.open(QIODevice::ReadOnly);
    PicturePickerService service;
    EXPECT_THROW(Await(service.CreateThumbnaiImage(picture, 140)), ImageDecodeError);
}

TEST(Pictures, APictureBeyondTheSizeBoundIsRefusedBeforeDecoding)
{
    // A valid PNG header claiming 60000 × 60000 pixels: 3.6 billion pixels, which would need 14 GB.
    QByteArray png = EncodedPicture(1, 1, "PNG");
    // 60000 is 0xEA60, written as four bytes with the highest first, once for the width and once
    // for the height.
    const char huge[] = {0, 0, char(0xEA), 0x60, 0, 0, char(0xEA), 0x60};
    // Width and height start at byte 16, after the 8-byte signature and the 4-byte length and
    // 4-byte type of the first chunk.
    png.replace(16, 8, QByteArray(huge, 8));
    // The checksum covers the type and the 13 data bytes, 17 in all from byte 12, and is stored
    // right behind them at byte 29, highest byte first.
    const quint32 crc = Crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    }
    QBuffer buffer(&png);
    QImageReader reader(&buffer);
    // Shows that the altered header is read as valid, so the refusal below comes from the size and
    // not from a broken file.
    ASSERT_EQ(reader.size(), QSize(60000, 60000));
    try {
        PictureDecoder::Decode(png);
        FAIL() << "a picture of 3.6 billion pixels was decoded";
    } catch (const ImageDecodeError& error) {
        // The pixel data is still that of a 1 × 1 picture, so decoding would fail anyway. Only the
        // message tells an early refusal from that.
        EXPECT_TRUE(error.Message().contains(u"too large"_s)) << error.Message().toStdString();
    }
}

TEST(Pictures, Base64PicturesDecodeOnAWorker)
{
    Base64ImageSourceService service;
    // Null and empty text both mean no picture and give a null image, not an error.
    EXPECT_TRUE(Await(service.ConvertAsync(QString())).isNull());
    EXPECT_TRUE(Await(service.ConvertAsync(u""_s)).isNull());
    const QString base64 = QString::fromLatin1(EncodedPicture(30, 20, "PNG").toBase64());
    EXPECT_EQ(Await(service.ConvertAsync(base64)).size(), QSize(30, 20));
    EXPECT_THROW(Await(service.ConvertAsync(u"not base64!"_s)), FormatError);
    // "abc" survives the Base64 step and fails only as a picture, hence a different error from the
    // line above.
    EXPECT_THROW(Await(service.ConvertAsync(QString::fromLatin1(QByteArray("abc").toBase64()))),
                 ImageDecodeError);
}

class FakePicker : public IFileOpenPicker
{
public:
    // The list belongs to the fake service, because the picker itself is owned by the code under
    // test and is gone when the test looks.
    explicit FakePicker(std::vector<FilePickerFileType>* shown)
        : m_shown(shown)
    {}
    // Returned by reference, so the caller fills in the filter before it opens the picker.
    std::vector<FilePickerFileType>& FileTypeFilter() override { return m_filter; }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSingleFileAsync(QMap<QString, QString>) override
    {
        *m_shown = m_filter;
        co_return std::unique_ptr<IStorageFileWrapper>(); // the user cancels
    }

private:
    std::vector<FilePickerFileType>* m_shown;
    std::vector<FilePickerFileType> m_filter;
};

class FakePickerService : public IFileOpenPickerService
{
public:
    std::unique_ptr<IFileOpenPicker> CreateFileOpenPicker() override
    {
        return std::make_unique<FakePicker>(&shown);
    }
    std::vector<FilePickerFileType> shown;
};

TEST(Pictures, ChoosePictureOffersTheFourPicturePatternsAndACancelGivesNothing)
{
    FakePickerService pickers;
    PicturePickerService service(&pickers);
    EXPECT_TRUE(Await(service.IsAvailable()));
    EXPECT_EQ(Await(service.ChoosePicture()), nullptr);
    // One entry proves that the picker was opened, so the null result came from the cancel and not
    // from giving up early.
    ASSERT_EQ(pickers.shown.size(), 1u);
    EXPECT_EQ(pickers.shown[0].Name, u"Images"_s);
    EXPECT_EQ(pickers.shown[0].Patterns, (QStringList{u"*.png"_s, u"*.jpg"_s, u"*.jpeg"_s, u"*.bmp"_s}));
    EXPECT_THROW(Await(service.ChooseAndCropPicture(140, 140)), NotImplementedError);

    // Without a picker service, choosing gives nothing instead of failing.
    PicturePickerService withoutWindow;
    EXPECT_EQ(Await(withoutWindow.ChoosePicture()), nullptr);
}

} // namespace
} // namespace vellora
