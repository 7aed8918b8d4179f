/*
 * Checks password encryption, its streamed forms, the salted hashes and the key derivation under
 * them, both by round trips and against independent tools. A blob is AES-256-CBC ciphertext, then
 * a 32-byte salt, then a 16-byte IV, hence the 48 and the offsets counted from the end; the text
 * form is base64 of a blob over UTF-16LE text. Python repeats the derivation through RunTool, and
 * openssl runs the cipher with the key and IV it gives. The streamed forms are crossed with the
 * whole-buffer forms, and their memory use is read from the peak the kernel keeps for the process.
 * The tool tests need /usr/bin/python3, and two of them openssl on the path.
 */
#include "common/cipherdevices.h"
#include "common/decryptionexception.h"
#include "common/error.h"
#include "platform/encryptionservice.h"
#include "platform/keyderivation.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sys/mman.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Low byte first, whatever the byte order of the machine: U+2013 becomes 13 20. A character
// outside the basic plane is two QChars and so gives four bytes.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Runs a tool of the system and returns its standard output; fails the test on a non-zero exit.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << qPrintable(program);
    process.write(input);
    // Ends the tool's standard input; openssl reads until the end of its input and would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    // EXPECT, as ASSERT cannot be used in a function that returns a value. The caller therefore
    // goes on after a failure, with whatever output there was.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

// Key and IV as the independent tool derives them: PBKDF2-HMAC-SHA1, 1000 rounds, 48 bytes.
std::pair<QByteArray, QByteArray> PythonKeyMaterial(const QString& password, const QByteArray& salt)
{
    // Password and salt travel as hex, so salts with zero bytes and non-ASCII passwords pass
    // through the command line unchanged. The first printed line holds the 32 key bytes, the
    // second the 16 IV bytes.
    const QString script =
        u"import hashlib,sys\n"
        u"d=hashlib.pbkdf2_hmac('sha1', bytes.fromhex(sys.argv[1]), bytes.fromhex(sys.argv[2]), 1000, 48)\n"
        u"print(d[:32].hex()); print(d[32:].hex())\n"_s;
    const QByteArray output =
        RunTool(u"/usr/bin/python3"_s, {u"-c"_s, script, QString::fromLatin1(password.toUtf8().toHex()),
                                        QString::fromLatin1(salt.toHex())});
    const QList<QByteArray> lines = output.trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2);
    // value() gives an empty array for a missing line, so a failed run shows up as failed
    // expectations rather than an index out of range.
    return {lines.value(0).trimmed(), lines.value(1).trimmed()};
}

class EncryptionServiceTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no test sees a service that another one
    // has used.
    EncryptionService service;
};

TEST_F(EncryptionServiceTest, BlobLengthIsPaddedCiphertextPlusSaltAndIv)
{
    struct Case
    {
        int dataLength;
        int blobLength;
    };
    // Padding adds 1 to 16 bytes, so a length that is already a whole number of blocks gains a
    // full block: 15 bytes give 16 + 48 = 64, but 16 bytes give 32 + 48 = 80.
    const Case cases[] = {{0, 64}, {1, 64}, {15, 64}, {16, 80}, {17, 80}, {100, 160}};
    for (const Case& c : cases) {
        const QByteArray data(c.dataLength, 'x');
        const QByteArray blob = service.Encrypt(u"pw"_s, data);
        EXPECT_EQ(blob.size(), c.blobLength) << c.dataLength;
        EXPECT_EQ(service.Decrypt(u"pw"_s, blob), data) << c.dataLength;
    }
}

// The same password and text must give different strings, as each call takes a fresh salt. The
// text mixes umlauts, Chinese and a surrogate pair, to catch a loss in the UTF-16 conversion.
TEST_F(EncryptionServiceTest, TextRoundTripsAndEverySaltIsNew)
{
    const QString text = u"Grüße, 先生 \U0001F600 and a tab\t"_s;
    const QString first = service.Encrypt(u"secret"_s, text);
    const QString second = service.Encrypt(u"secret"_s, text);
    EXPECT_NE(first, second);
    EXPECT_EQ(service.Decrypt(u"secret"_s, first), text);
    EXPECT_EQ(service.Decrypt(u"secret"_s, second), text);
    EXPECT_FALSE(first.contains(u'\n'));
}

// Null and empty QStrings compare equal, so these checks accept either as the result.
TEST_F(EncryptionServiceTest, EmptyPasswordOrTextGivesEmptyText)
{
    EXPECT_EQ(service.Encrypt(QString(), u"text"_s), QString());
    EXPECT_EQ(service.Encrypt(u""_s, u"text"_s), QString());
    EXPECT_EQ(service.Encrypt(u"pw"_s, u""_s), QString());
}

TEST_F(EncryptionServiceTest, StoredIvIsNotReadButSaltIs)
{
    const QByteArray data = "sixteen byte blk and more";
    QByteArray blob = service.Encrypt(u"pw"_s, data);
    QByteArray tailChanged = blob;
    // The last byte of the blob belongs to the stored IV. Decryption derives the IV again from
    // password and salt, so the change must have no effect on the result.
    tailChanged[tailChanged.size() - 1] = static_cast<char>(tailChanged.at(tailChanged.size() - 1) ^ 0x5A);
    EXPECT_EQ(service.Decrypt(u"pw"_s, tailChanged), data);

    QByteArray saltChanged = blob;
    // 25 bytes of data pad to 32 of ciphertext, so the salt starts at 80 - 48 = 32.
    const qsizetype saltStart = blob.size() - 48;
    saltChanged[saltStart] = static_cast<char>(saltChanged.at(saltStart) ^ 0x01);
    try {
        // Another salt derives another key. Either the failure is reported or, should the padding
        // fit by chance, other bytes come out; both pass, but an exception of another kind fails
        // the test.
        EXPECT_NE(service.Decrypt(u"pw"_s, saltChanged), data);
    } catch (const DecryptionException&) {
    }
}

TEST_F(EncryptionServiceTest, WrongPasswordIsReportedNeverPassedOnAsText)
{
    // Many tries, so that now and then the padding check passes by chance: the text form must
    // still refuse the garbage or, very rarely, return something other than the text.
    int decryptionErrors = 0;
    for (int i = 0; i < 200; ++i) {
        const QString encrypted = service.Encrypt(u"right"_s, u"The sync password"_s);
        try {
            EXPECT_NE(service.Decrypt(u"wrong"_s, encrypted), u"The sync password"_s);
        } catch (const DecryptionException& error) {
            EXPECT_FALSE(error.Message().isEmpty());
            ++decryptionErrors;
        }
    }
    // Random garbage ends in valid padding about once in 256 tries, so fewer than one of the 200
    // is expected to get past that check. The limit leaves room for five and keeps the test from
    // failing by bad luck.
    EXPECT_GE(decryptionErrors, 195);
}

// A damaged blob is told apart from a wrong password when the stored IV is the one the password
// derives.
TEST_F(EncryptionServiceTest, DamageUnderTheRightPasswordIsNoDecryptionFailure)
{
    // 100 bytes pad to 112, so the blob has 160 and the changed byte is at 160 - 48 - 17 = 95. In
    // CBC a flipped ciphertext byte flips the same bits of the next block's plaintext: the padding
    // byte 0x0C becomes 0x0C ^ 0x5A = 0x56, far above the largest valid value of 16.
    QByteArray blob = service.Encrypt(u"pw"_s, QByteArray(100, 'x'));
    // The last byte of the block before the last: the padding it decrypts to is never valid.
    blob[blob.size() - 48 - 17] = static_cast<char>(blob.at(blob.size() - 48 - 17) ^ 0x5A);
    EXPECT_THROW(service.Decrypt(u"pw"_s, blob), FormatError);
}

TEST_F(EncryptionServiceTest, MalformedInputFailsWithItsOwnKind)
{
    // 47 bytes are one too few for salt and IV, which is a wrong argument, as is an empty text.
    // Text that is not base64 is a format error instead, since it never becomes a blob.
    EXPECT_THROW(service.Decrypt(u"pw"_s, QByteArray(47, 'a')), ArgumentError);
    EXPECT_THROW(service.Decrypt(u"pw"_s, u""_s), ArgumentError);
    EXPECT_THROW(service.Decrypt(u"pw"_s, u"not*base64!"_s), FormatError);
    // 48 bytes: an empty ciphertext, which the cipher rejects.
    EXPECT_THROW(service.Decrypt(u"pw"_s, QByteArray(48, 'a')), DecryptionException);
    // A ciphertext that is not a whole number of blocks.
    EXPECT_THROW(service.Decrypt(u"pw"_s, QByteArray(48 + 15, 'a')), DecryptionException);
}

// A database of more than 2 GiB (many photos) once made the cipher run past its buffers because
// the size was cut to an int. The input is a mapping of zero pages, so only the results cost memory.
TEST_F(EncryptionServiceTest, BlobsBeyondTwoGibibytesRoundTrip)
{
    // 2147483653 does not fit a 32-bit int, where it would turn negative. The extra 5 bytes also
    // leave the last block partly filled.
    const qsizetype length = (qsizetype{1} << 31) + 5;
    void* zeros = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    QByteArray blob;
    {
        // fromRawData does not copy, so the array points straight into the mapping. The inner
        // scope ends its life before munmap takes the pages away.
        const QByteArray input = QByteArray::fromRawData(static_cast<const char*>(zeros), length);
        blob = service.Encrypt(u"pw"_s, input);
    }
    munmap(zeros, static_cast<size_t>(length));
    // 2^31 / 16 is 134217728 whole blocks, and the 5 bytes left over go into one more with their
    // padding.
    EXPECT_EQ(blob.size(), (length / 16 + 1) * 16 + 48);
    const QByteArray plain = service.Decrypt(u"pw"_s, blob);
    // Gives back more than 2 GiB before the result is checked.
    blob = QByteArray();
    ASSERT_EQ(plain.size(), length);
    // Looks for a byte that is not zero instead of comparing with an expected array, which would
    // need another 2 GiB.
    EXPECT_EQ(std::find_if(plain.cbegin(), plain.cend(), [](char c) { return c != 0; }), plain.cend());
}

// The streamed forms write and read the very blob of the whole-buffer forms, at lengths around the
// cipher's block and the streams' piece of 1 MiB.
TEST_F(EncryptionServiceTest, StreamedBlobsAreTheBlobsOfTheWholeBufferForms)
{
    for (const qsizetype length : {0, 1, 16, 17, (1 << 20) - 1, 1 << 20, (1 << 20) + 17, 3 << 20}) {
        SCOPED_TRACE(length);
        QByteArray data(length, Qt::Uninitialized);
        for (qsizetype i = 0; i < length; ++i) {
            // i * 31 alone repeats every 256 bytes. The shifted part changes every 512, so the
            // pattern as a whole repeats only after 128 KiB, and a block lost or moved a short way
            // shows up.
            data[i] = static_cast<char>((i * 31) ^ (i >> 9));
        }
        QBuffer plainIn(&data);
        plainIn.open(QIODevice::ReadOnly);
        QByteArray streamed;
        QBuffer blobOut(&streamed);
        blobOut.open(QIODevice::WriteOnly);
        // The count returned covers the whole blob, with salt and IV, not just the ciphertext.
        const qint64 written = service.EncryptStream(u"pw"_s, plainIn, blobOut);
        EXPECT_EQ(written, streamed.size());
        EXPECT_EQ(streamed.size(), (length / 16 + 1) * 16 + 48);
        EXPECT_EQ(service.Decrypt(u"pw"_s, streamed), data);

        // The other direction: a whole-buffer blob read by the streamed form. With each streamed
        // form paired with its whole-buffer counterpart, a mistake shared by the two streamed
        // forms cannot cancel itself out.
        QByteArray whole = service.Encrypt(u"pw"_s, data);
        QBuffer blobIn(&whole);
        blobIn.open(QIODevice::ReadOnly);
        QByteArray plain;
        QBuffer plainOut(&plain);
        plainOut.open(QIODevice::WriteOnly);
        EXPECT_EQ(service.DecryptStream(u"pw"_s, blobIn, plainOut), length);
        EXPECT_EQ(plain, data);
    }
}

TEST_F(EncryptionServiceTest, StreamedDecryptionFailsWithTheKindsOfTheWholeBufferForm)
{
    // 5000 bytes pad to 5008, so the blob has 5056. Cutting 64 from the end leaves 4992 bytes,
    // which are 312 blocks of pure 'x'; the genuine salt and IV are then put back.
    const QByteArray good = service.Encrypt(u"pw"_s, QByteArray(5000, 'x'));
    // Without its last block the data ends in a block of 'x', which is never valid padding.
    const QByteArray cutShort = good.left(good.size() - 64) + good.right(48);
    struct Case
    {
        const char* what;
        QByteArray blob;
        QString password;
        int kind; // 0 decryption, 1 format, 2 argument
    };
    // The genuine IV in the first case shows that the password is right, so the bad padding counts
    // as damage and not as a decryption failure.
    const Case cases[] = {
        {"last block missing", cutShort, u"pw"_s, 1},
        {"shorter than salt and IV", QByteArray(47, 'a'), u"pw"_s, 2},
        {"no whole block", QByteArray(48 + 15, 'a'), u"pw"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray blob = c.blob;
        QBuffer in(&blob);
        in.open(QIODevice::ReadOnly);
        QByteArray plain;
        QBuffer out(&plain);
        out.open(QIODevice::WriteOnly);
        // Stays -1 when nothing is thrown, so a call that quietly succeeds fails the comparison
        // too.
        int kind = -1;
        try {
            service.DecryptStream(c.password, in, out);
        } catch (const DecryptionException&) {
            kind = 0;
        } catch (const FormatError&) {
            kind = 1;
        } catch (const ArgumentError&) {
            kind = 2;
        }
        EXPECT_EQ(kind, c.kind);
    }
}

// Bytes made as they are read, so the source itself holds no memory.
class PatternDevice : public QIODevice
{
public:
    explicit PatternDevice(qint64 length)
        : m_length(length)
    {
        // Opened here, so a device can be read as soon as it is constructed.
        open(QIODevice::ReadOnly);
    }
    // Sequential, so a reader cannot seek in it or learn the length beforehand; it has to read
    // until nothing more comes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Cuts the last read to what is left and gives 0 after that, which read() turns into an
        // empty array.
        const qint64 count = std::min(maxSize, m_length - m_made);
        for (qint64 i = 0; i < count; ++i) {
            // The value depends on the position in the whole stream, not on the size of the reads:
            // position 10 gives 70 however the reader divides its requests. Two devices of the
            // same length therefore make the same bytes.
            data[i] = static_cast<char>((m_made + i) * 7);
        }
        m_made += count;
        return count;
    }
    // QIODevice demands this method; -1 refuses the write.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_length;
    // Bytes handed out so far, never more than m_length.
    qint64 m_made = 0;
};

// The highest resident memory of this process since the last reset, in bytes.
qint64 PeakResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Files under /proc report a size of 0, so the content is read to its end rather than by size.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // The line looks like "VmHWM:    12345 kB". Past the six characters of the label and
            // the blanks, the first word is the number, in units of 1024 bytes.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

// Writing 5 to clear_refs sets the peak back to the present resident size. False means that the
// system does not allow it, and a peak left by an earlier test would hide any growth.
bool ResetPeakResident()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A sync file or backup of hundreds of megabytes once cost twice its size in memory to encrypt or
// decrypt; streamed, it costs a few pieces whatever its size.
TEST_F(EncryptionServiceTest, StreamingAFileOfManyMegabytesKeepsMemoryBounded)
{
    if (!ResetPeakResident()) {
        GTEST_SKIP() << "this system cannot reset the peak of resident memory";
    }
    // 192 MiB is six times the growth allowed below, so holding even one full copy in memory fails
    // the test.
    constexpr qint64 Length = qint64{192} << 20;
    // The blob lies in a file, so that it does not count as resident memory of this process.
    QTemporaryFile blob;
    ASSERT_TRUE(blob.open());
    // Read after the reset, so it is close to what the process holds now. The peak can only rise
    // from here, and one later reading covers both encryption and decryption.
    const qint64 before = PeakResidentBytes();
    PatternDevice source(Length);
    service.EncryptStream(u"pw"_s, source, blob);
    ASSERT_TRUE(blob.flush());
    HashingDevice plain;
    ASSERT_TRUE(blob.seek(0));
    service.DecryptStream(u"pw"_s, blob, plain);
    const qint64 grown = PeakResidentBytes() - before;

    // A second device makes the same bytes again. Comparing length and hash avoids keeping the
    // plaintext, and this runs after the growth was measured.
    PatternDevice again(Length);
    HashingDevice expected;
    for (QByteArray piece = again.read(1 << 20); !piece.isEmpty(); piece = again.read(1 << 20)) {
        expected.write(piece);
    }
    EXPECT_EQ(plain.Length(), Length);
    EXPECT_EQ(plain.Result(), expected.Result());
    EXPECT_LT(grown, qint64{32} << 20) << "the peak grew by " << grown << " bytes";
}

TEST_F(EncryptionServiceTest, OurBlobDecryptsWithIndependentTools)
{
    const QString text = u"Kurs 7b – Übersicht"_s;
    // 19 characters are 38 bytes of UTF-16 and pad to 48, so this blob has 96: ciphertext from 0,
    // salt from 48 and IV from 80.
    const QByteArray blob = QByteArray::fromBase64(service.Encrypt(u"correct horse"_s, text).toLatin1());
    const QByteArray cipher = blob.left(blob.size() - 48);
    const QByteArray salt = blob.mid(blob.size() - 48, 32);
    const QByteArray iv = blob.right(16);
    const auto [keyHex, ivHex] = PythonKeyMaterial(u"correct horse"_s, salt);
    // The stored IV must be the derived one; telling damage from a wrong password rests on that.
    EXPECT_EQ(ivHex, iv.toHex());
    // With -K and -iv openssl takes key and IV as given and derives nothing itself, so only the
    // cipher, its padding and the text encoding are compared here.
    const QByteArray plain = RunTool(u"openssl"_s,
                                     {u"enc"_s, u"-d"_s, u"-aes-256-cbc"_s, u"-K"_s,
                                      QString::fromLatin1(keyHex), u"-iv"_s, QString::fromLatin1(ivHex)},
                                     cipher);
    EXPECT_EQ(plain, Utf16Le(text));
}

TEST_F(EncryptionServiceTest, IndependentToolsBlobDecryptsInOurs)
{
    const QString text = u"Passwort für die Sicherung"_s;
    const QByteArray salt =
        QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    // The umlaut checks that both sides derive from the UTF-8 bytes of the password.
    const auto [keyHex, ivHex] = PythonKeyMaterial(u"pässword"_s, salt);
    const QByteArray cipher = RunTool(u"openssl"_s,
                                      {u"enc"_s, u"-aes-256-cbc"_s, u"-K"_s, QString::fromLatin1(keyHex),
                                       u"-iv"_s, QString::fromLatin1(ivHex)},
                                      Utf16Le(text));
    const QByteArray blob = cipher + salt + QByteArray::fromHex(ivHex);
    EXPECT_EQ(service.Decrypt(u"pässword"_s, QString::fromLatin1(blob.toBase64())), text);
    // Salt, IV and ciphertext are the same on each run, so this outcome does not depend on chance
    // as it does with fresh salts.
    EXPECT_THROW(service.Decrypt(u"password"_s, QString::fromLatin1(blob.toBase64())), DecryptionException);
}

TEST_F(EncryptionServiceTest, HashHasSaltUnderscoreHash)
{
    EXPECT_EQ(service.GetHash(u""_s), QString());
    const QString hash = service.GetHash(u"start"_s);
    // 32 bytes of hash are 44 characters of base64, so the whole is 44 for the salt, the
    // underscore and 44 for the hash: 89. The hash starts at 45.
    ASSERT_EQ(hash.size(), 89);
    EXPECT_EQ(hash.indexOf(u'_'), 44);
    EXPECT_TRUE(service.VerifyHash(hash, u"start"_s));
    EXPECT_FALSE(service.VerifyHash(hash, u"Start"_s));
    EXPECT_EQ(service.ExtractHash(hash), hash.mid(45));
}

TEST_F(EncryptionServiceTest, HashMatchesIndependentPbkdf2OverTheSaltText)
{
    const QString script = u"import hashlib,base64,sys\n"
                           u"print(base64.b64encode(hashlib.pbkdf2_hmac('sha256', sys.argv[1].encode(), "
                           u"sys.argv[2].encode(), 1000, 32)).decode())\n"_s;
    // Not valid base64 on purpose: the salt counts as text, and its UTF-8 bytes go into the
    // derivation undecoded.
    const QString salt = u"not even base64 ☃"_s;
    const QByteArray expected =
        RunTool(u"/usr/bin/python3"_s, {u"-c"_s, script, u"geheim"_s, salt}).trimmed();
    EXPECT_EQ(service.CreateHash(u"geheim"_s, salt), QString::fromLatin1(expected));
    EXPECT_TRUE(service.VerifyHash(salt + u'_' + QString::fromLatin1(expected), u"geheim"_s));
}

TEST_F(EncryptionServiceTest, MalformedStoredHashesAreRefusedOrEmpty)
{
    struct Case
    {
        QString stored;
        QString extracted;
    };
    // Only exactly one underscore with something after it yields a hash. The last case is well
    // formed, so its hash can be extracted, but it does not match the password.
    const Case cases[] = {{u""_s, u""_s},
                          {u"nounderscore"_s, u""_s},
                          {u"a_b_c"_s, u""_s},
                          {u"salt_"_s, u""_s},
                          {u"salt_hash"_s, u"hash"_s}};
    for (const Case& c : cases) {
        EXPECT_FALSE(service.VerifyHash(c.stored, u"x"_s)) << qPrintable(c.stored);
        EXPECT_EQ(service.ExtractHash(c.stored), c.extracted) << qPrintable(c.stored);
    }
}

// The derivation must give the very bytes other installations derive: checked against OpenSSL and
// Python's hashlib on passwords around the HMAC block size (64 bytes; longer keys are hashed
// first), empty and non-ASCII passwords, salts of other lengths and outputs past one SHA block.
TEST(KeyDerivation, GivesTheBytesOfOpenSslAndPython)
{
    struct Case
    {
        const char* digest;
        QByteArray password;
        QByteArray salt;
        std::uint32_t iterations;
        int length;
    };
    const QByteArray salt32 =
        QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    // SHA-1 gives 20 bytes a block, so 48 takes three blocks with the last cut to 8, and 100 is
    // exactly five. SHA-256 gives 32, so 70 cuts its third block to 6.
    const Case cases[] = {
        {"sha1", QByteArray(), salt32, 1000, 48},
        {"sha1", u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s.toUtf8(), salt32, 1000, 48},
        {"sha1", u"pässword 😀"_s.toUtf8(), QByteArray(32, '\xff'), 1000, 48},
        {"sha1", QByteArray(64, 'k'), salt32, 1000, 48},
        {"sha1", QByteArray(65, 'k'), salt32, 1000, 48},
        {"sha1", "password", "salt", 1, 20},
        {"sha1", "password", "salt", 2, 48},
        {"sha1", "password", QByteArray(), 7, 100},
        {"sha256", "geheim", "bm90IGV2ZW4gYmFzZTY0", 1000, 32},
        {"sha256", QByteArray(65, 'k'), salt32, 3, 70},
    };
    // Takes five arguments per case and prints one line for each, so a single Python process
    // serves the whole table. The order must match the one in which the loop below appends them.
    QString script = u"import hashlib,sys\n"
                     u"a=sys.argv[1:]\n"
                     u"for i in range(0,len(a),5):\n"
                     u" print(hashlib.pbkdf2_hmac(a[i],bytes.fromhex(a[i+1]),bytes.fromhex(a[i+2]),"
                     u"int(a[i+3]),int(a[i+4])).hex())\n"_s;
    QStringList arguments{u"-c"_s, script};
    for (const Case& c : cases) {
        arguments << QString::fromLatin1(c.digest) << QString::fromLatin1(c.password.toHex())
                  << QString::fromLatin1(c.salt.toHex()) << QString::number(c.iterations)
                  << QString::number(c.length);
    }
    const QList<QByteArray> python = RunTool(u"/usr/bin/python3"_s, arguments).trimmed().split('\n');
    // Must hold before the loop, which pairs line i with case i.
    ASSERT_EQ(python.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const bool sha1 = qstrcmp(c.digest, "sha1") == 0;
        QByteArray openSsl(c.length, Qt::Uninitialized);
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.constData(), int(c.password.size()),
                                    reinterpret_cast<const unsigned char*>(c.salt.constData()),
                                    int(c.salt.size()), int(c.iterations), sha1 ? EVP_sha1() : EVP_sha256(),
                                    c.length, reinterpret_cast<unsigned char*>(openSsl.data())),
                  1);
        const QByteArray ours = sha1 ? Pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.length)
                                     : Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length);
        EXPECT_EQ(ours.toHex(), openSsl.toHex()) << "case " << i;
        EXPECT_EQ(ours.toHex(), python.value(qsizetype(i)).trimmed()) << "case " << i;
    }
    // Key and IV are the first 32 and the next 16 bytes of one 48-byte derivation.
    QByteArray key;
    QByteArray iv;
    EncryptionService().GenerateKeyMaterial(u"pässword 😀"_s, salt32, 1000, &key, &iv);
    EXPECT_EQ(key + iv, Pbkdf2HmacSha1(u"pässword 😀"_s.toUtf8(), salt32, 1000, 48));
    // Zero rounds are refused with an exception rather than giving a key that no round has worked
    // on.
    EXPECT_THROW(Pbkdf2HmacSha1("password", "salt", 0, 48), ArgumentError);
}

} // namespace
