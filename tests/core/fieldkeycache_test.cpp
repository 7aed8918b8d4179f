/*
 * Checks that the store keeps the derived keys of encrypted field values in a file, so that a
 * later open need not derive them again. The fixture fills and encrypts a small database in a
 * temporary folder, and Open closes and reopens it there as a new program start would. A counting
 * wrapper around the real cipher shows how many keys each open had to derive. Other tests read the
 * cache file's bytes, damage them or change the database's id, to see that the cache neither gives
 * keys away nor alters what can be decrypted.
 */
#include "storetestsupport.h"

#include "common/decryptionexception.h"
#include "core/databasefile.h"
#include "core/dataservice.h"
#include "fakesettings.h"
#include "platform/encryptionservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The real cipher, counting the key derivations of field values the store asks for.
class CountingEncryption final : public IEncryptionService
{
public:
    // One call derives one key and iv, so it counts as one. The real work is passed on, which
    // keeps the stored data readable by the normal cipher.
    void GenerateKeyMaterial(const QString& password, const QByteArray& salt, std::uint32_t iterations,
                             QByteArray* key, QByteArray* iv) const override
    {
        ++derivations;
        real.GenerateKeyMaterial(password, salt, iterations, key, iv);
    }
    QByteArray Encrypt(const QString& password, const QByteArray& data) const override
    {
        return real.Encrypt(password, data);
    }
    QString Encrypt(const QString& password, const QString& text) const override
    {
        return real.Encrypt(password, text);
    }
    QByteArray Decrypt(const QString& password, const QByteArray& blob) const override
    {
        return real.Decrypt(password, blob);
    }
    // Given a password instead of a ready key, this has to derive one itself, so it counts too.
    // Otherwise a store that decrypted values this way would seem to have used its cache.
    QString Decrypt(const QString& password, const QString& encryptedText) const override
    {
        ++derivations;
        return real.Decrypt(password, encryptedText);
    }
    // Not counted, because key and iv come in ready-made: this is the path a cached key can take.
    std::optional<QString> DecryptText(const QByteArray& key, const QByteArray& iv,
                                       const QByteArray& blob) const override
    {
        return real.DecryptText(key, iv, blob);
    }
    QString GetHash(const QString& text) const override { return real.GetHash(text); }
    QString ExtractHash(const QString& hashText) const override { return real.ExtractHash(hashText); }
    bool VerifyHash(const QString& hashText, const QString& text) const override
    {
        return real.VerifyHash(hashText, text);
    }
    QString CreateHash(const QString& text, const QString& saltText) const override
    {
        return real.CreateHash(text, saltText);
    }

    EncryptionService real;
    // Mutable because the counting methods are const, and atomic so that the count stays right if
    // calls come from several threads.
    mutable std::atomic<int> derivations = 0;
};

// An encrypted database of two students with a contact each (eight values), opened again and again
// in the same folder as the program does at each start.
class FieldKeyCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Open();
        for (const char* name : {"Anna", "Ben"}) {
            Student student;
            student.firstName = QString::fromUtf8(name);
            student.lastName = u"Adler"_s;
            store->InsertObject(student);
            Contact contact;
            // The contact needs the id of the stored student, so the student has to be inserted
            // first.
            contact.studentFK = student.id;
            contact.contactName = u"Mother"_s;
            contact.contactContent = u"0151"_s;
            contact.contactType = u"phone"_s;
            store->InsertObject(contact);
        }
        // The rows are written in the clear and encrypted afterwards, so the first Open of a test
        // meets values whose keys are not cached yet.
        Await(store->EncryptDatabase());
    }

    void Open()
    {
        if (store) {
            // The old store must let go of its files before a new one opens the same folder.
            Await(store->CloseConnection());
            store.reset();
        }
        // Reset after closing and before loading, so the count covers this open alone and not what
        // earlier writes derived.
        encryption.derivations = 0;
        StoreEnvironment environment;
        environment.localFolder = dir.path();
        environment.temporaryFolder = dir.path();
        environment.encryption = &encryption;
        settings.m_DatabaseHasBeenDeleted = true;
        store = std::make_unique<DataService>(settings, environment);
        Await(store->InitConnection({}));
    }

    QStringList FirstNames() const
    {
        QStringList names;
        for (const Student& s : *store->Tables().students.Get()) {
            names << s.firstName.value_or(QString());
        }
        return names;
    }

    QString CachePath() const
    {
        return QDir(dir.path()).filePath(QString::fromUtf16(DatabaseFile::FieldKeysFileName));
    }

    // Gives an empty array when the file cannot be opened, so a caller has to check for that
    // before drawing conclusions from the bytes.
    QByteArray CacheBytes() const
    {
        QFile file(CachePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeSettings settings;
    CountingEncryption encryption;
    // Declared last and therefore destroyed first, while the folder and the cipher it was given a
    // pointer to still exist.
    std::unique_ptr<DataService> store;
};

TEST_F(FieldKeyCacheTest, AnOpenDerivesOnlyTheKeysOfValuesItHasNotReadBefore)
{
    Open();
    // Two names per student and two encrypted values per contact, for two students: 2 * (2 + 2) =
    // 8.
    EXPECT_EQ(encryption.derivations, 8);
    EXPECT_EQ(FirstNames(), (QStringList{u"Anna"_s, u"Ben"_s}));
    // What the splash's bar shows while the keys are derived ends at all eight values.
    EXPECT_EQ(store->Cipher()->DecryptionProgress().done, 8);
    EXPECT_EQ(store->Cipher()->DecryptionProgress().total, 8);
    Open();
    // Everything was read by the open before, so all eight keys come from the file.
    EXPECT_EQ(encryption.derivations, 0);
    EXPECT_EQ(FirstNames(), (QStringList{u"Anna"_s, u"Ben"_s}));
    EXPECT_EQ(store->Tables().contacts.Get()->at(1).contactContent, u"0151"_s);

    // A changed row is stored with new salts: only the keys of its two names are derived.
    Student ben = store->Tables().students.Get()->at(1);
    ben.firstName = u"Benno"_s;
    store->UpdateObject(ben);
    Open();
    // Ben's last name did not change, but the whole row is encrypted anew, so it counts as well;
    // the other six keys are still found.
    EXPECT_EQ(encryption.derivations, 2);
    EXPECT_EQ(FirstNames(), (QStringList{u"Anna"_s, u"Benno"_s}));
}

// Neither a value nor a key reaches the disk in the clear.
TEST_F(FieldKeyCacheTest, TheCacheFileHoldsNoValueAndNoKeyInTheClear)
{
    Open();
    const QByteArray sealed = CacheBytes();
    // Without this check a missing file would pass all the tests for absent bytes below.
    ASSERT_FALSE(sealed.isEmpty());
    const QString password = store->EncryptionId().value_or(QString());
    // Reads the column as it is stored, past the store's decryption, to get at the Base64 text of
    // each value.
    const QStringList stored = Column(*store->Connection(), u"SELECT firstName FROM Student"_s);
    ASSERT_EQ(stored.size(), 2);
    for (const QString& text : stored) {
        // The 32 bytes of salt are followed by 16 more at the end of the blob. In a blob of 64
        // bytes, right(48) starts at byte 16 and left(32) then keeps bytes 16 to 47.
        const QByteArray blob = QByteArray::fromBase64(text.toLatin1());
        QByteArray key;
        QByteArray iv;
        encryption.real.GenerateKeyMaterial(password, blob.right(48).left(32), EncryptionService::Iterations,
                                            &key, &iv);
        EXPECT_FALSE(sealed.contains(key));
        EXPECT_FALSE(sealed.contains(iv));
        EXPECT_FALSE(sealed.contains(blob.right(48).left(32)));
    }
    for (const QString& plain : {u"Anna"_s, u"0151"_s}) {
        EXPECT_FALSE(sealed.contains(plain.toUtf8()));
        // The same text as UTF-16, two bytes per unit, since a QString written out as it lies in
        // memory would slip past the UTF-8 check: "Anna" is 8 bytes here.
        EXPECT_FALSE(
            sealed.contains(QByteArray(reinterpret_cast<const char*>(plain.utf16()), plain.size() * 2)));
    }
}

// The keys of one password never decrypt under another: a changed id fails the load as it always
// did, and a damaged file only costs the derivations again.
TEST_F(FieldKeyCacheTest, AChangedPasswordFailsAndADamagedCacheIsDerivedAgain)
{
    Open();
    QByteArray damaged = CacheBytes();
    // Flips a single bit inside the file; XOR with 1 is sure to change the byte.
    damaged[damaged.size() - 20] = char(damaged[damaged.size() - 20] ^ 0x01);
    QFile file(CachePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();
    Open();
    // One wrong bit costs all eight keys and not just one, so a damaged file is dropped as a
    // whole, yet the open succeeds and the values are right.
    EXPECT_EQ(encryption.derivations, 8);
    EXPECT_EQ(FirstNames(), (QStringList{u"Anna"_s, u"Ben"_s}));

    // The stored id serves as the password. The cache has just been filled for the old one, so the
    // load would succeed if those keys were used without regard to the password.
    store->Connection()->Execute(u"UPDATE Metadata SET content = ? WHERE title = 'id'"_s,
                                 {u"00000000-0000-0000-0000-000000000000"_s});
    EXPECT_THROW(Await(store->LoadInMemory()), DecryptionException);
}

} // namespace
} // namespace vellora::test
