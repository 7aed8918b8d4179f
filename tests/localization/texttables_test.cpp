/*
 * Checks the text tables themselves: that English and German match key for key and placeholder for
 * placeholder, that keys named elsewhere exist, and that texts used as data have their exact
 * wording. Most tests fetch both tables directly, so they do not depend on the language in use.
 * Two of them read files whose locations the build supplies as macros, and count the keys they
 * checked so that an empty input cannot pass. The parameterized suite compares single texts.
 */
#include "languagefixture.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "localization/resourcesinstance.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The set of placeholder numbers of a text; anything in braces that is not "{0}".."{4}" is
// reported as itself, so that a stray brace shows up as a difference too.
QSet<QString> Placeholders(const QString& text)
{
    // A whole group is tried before a single brace. "{0} of {1" therefore gives "{0}" and the
    // stray "{", where the other order would report nothing but single braces.
    static const QRegularExpression braces(u"\\{[^{}]*\\}|[{}]"_s);
    // A set, because a translation may reorder or repeat its placeholders: "{1} {0} {1}" equals
    // "{0} {1}".
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : braces.globalMatch(text))
        found.insert(match.captured());
    return found;
}

TEST(TextTables, BothLanguagesHoldTheSameKeysWithTheSamePlaceholders)
{
    const QHash<QString, QString> english = ResourcesInstance::GetResourceDictionary_en();
    const QHash<QString, QString> german = ResourcesInstance::GetResourceDictionary_de();
    // Equal sizes, together with the check below that German has every English key, prove that the
    // key sets are the same; a key found only in German shows up here.
    EXPECT_EQ(english.size(), TextKeyCount);
    EXPECT_EQ(german.size(), TextKeyCount);

    static const QRegularExpression placeholder(u"^\\{[0-4]\\}$"_s);
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QString& key = it.key();
        // Stops at a missing key, as value() would give an empty text for it and the checks after
        // it would fail for the wrong reason.
        ASSERT_TRUE(german.contains(key)) << key.toStdString() << " has no German text";
        EXPECT_FALSE(it.value().isEmpty()) << key.toStdString() << " has an empty English text";
        EXPECT_FALSE(german.value(key).isEmpty()) << key.toStdString() << " has an empty German text";
        const QSet<QString> inEnglish = Placeholders(it.value());
        EXPECT_EQ(inEnglish, Placeholders(german.value(key))) << key.toStdString();
        // Looking at the English set is enough, since the German one was just compared with it. A
        // placeholder such as "{5}" or "{name}" in both languages passes that comparison and fails
        // only here.
        for (const QString& found : inEnglish)
            EXPECT_TRUE(placeholder.match(found).hasMatch())
                << key.toStdString() << " holds " << found.toStdString();
    }
}

TEST(TextTables, EveryKeyThatOtherPartsNameIsInTheTables)
{
    // The macro must be a string literal, since QStringLiteral takes nothing else.
    QFile file(QStringLiteral(VELLORA_KEYS_USED_ELSEWHERE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QHash<QString, QString> english = ResourcesInstance::GetResourceDictionary_en();
    const QHash<QString, QString> german = ResourcesInstance::GetResourceDictionary_de();
    int checked = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Trimming also removes a carriage return at the end of a line, which would make the key
        // unknown.
        const QString key = line.trimmed();
        // Blank lines and those starting with "#" hold no key.
        if (key.isEmpty() || key.startsWith(u'#'))
            continue;
        ++checked;
        EXPECT_TRUE(english.contains(key) && german.contains(key)) << key.toStdString();
    }
    // A cut-off or empty list would otherwise pass without a single check.
    EXPECT_GT(checked, 400);
}

// Every key a view asks for by name, read from the views themselves: a key missing from a table
// shows the key itself to the teacher, and an icon button without its text has no tooltip and no
// accessible name.
TEST(TextTables, EveryKeyThatAViewAsksForIsInBothTables)
{
    const QHash<QString, QString> english = ResourcesInstance::GetResourceDictionary_en();
    const QHash<QString, QString> german = ResourcesInstance::GetResourceDictionary_de();
    // The arguments of Tr.text(...) without nested calls; each quoted text in them is a key, so a
    // choice between two keys counts both.
    static const QRegularExpression call(u"\\bTr\\.text\\(([^()]*)\\)"_s);
    // Text with a backslash in it is not matched, so only plain quoted words are taken as keys.
    static const QRegularExpression quoted(u"\"([^\"\\\\]*)\""_s);
    int checked = 0;
    for (const QString& folder : {u"ui"_s, u"app"_s}) {
        // Searches subfolders as well, so a view in a new subfolder is covered without a change
        // here.
        QDirIterator files(QStringLiteral(VELLORA_SOURCE_DIR) + u'/' + folder, {u"*.qml"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // Two passes: the outer match takes the argument text of one call, the inner one each
            // quoted word in it. Tr.text(open ? "Cancel" : "Yes") gives two keys to check.
            for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
                for (const QRegularExpressionMatch& key : quoted.globalMatch(match.captured(1))) {
                    // Counts uses, not different keys; a key used in three places counts three
                    // times.
                    ++checked;
                    // Not fatal, so one run lists all missing keys with the file that asks for
                    // them.
                    EXPECT_TRUE(english.contains(key.captured(1)))
                        << key.captured(1).toStdString() << " of " << path.toStdString()
                        << " has no English text";
                    EXPECT_TRUE(german.contains(key.captured(1)))
                        << key.captured(1).toStdString() << " of " << path.toStdString()
                        << " has no German text";
                }
            }
        }
    }
    // The views were found and read.
    EXPECT_GT(checked, 400);
}

TEST(TextTables, MapsAreBuiltOnceAndKeptPerInstance)
{
    const ResourcesInstance& shared = ResourcesInstance::Instance();
    // Held by reference, because the next line compares addresses: a second call must return the
    // same map, not an equal one built again.
    const QHash<QString, QString>& first = shared.ResourcesDictionary_de();
    EXPECT_EQ(&first, &shared.ResourcesDictionary_de());
    // The two access points are separate objects, so the promise of a single map holds for each of
    // them and not across both.
    EXPECT_NE(&ResourcesInstance::Instance(), &LocalizedStrings::ResourcesInstance());
    EXPECT_EQ(first.value(u"Cancel"_s), u"Abbrechen"_s);
}

// Texts that other code stores, writes into files or compares, checked letter by letter in both
// languages; a slip here changes data, not just what is shown.
struct StoredText
{
    // The key's number doubles as its position in TextKeyNames, which gives the name the tables
    // are searched by.
    TextKey key;
    // Points to a literal, which lives as long as the program, so copying a case is harmless.
    const char16_t* english;
    const char16_t* german;
};

// Shows the key's name in failure messages instead of the raw bytes of the struct.
void PrintTo(const StoredText& text, std::ostream* out)
{
    *out << QStringView(TextKeyNames[static_cast<int>(text.key)]).toString().toStdString();
}

// Needs no language fixture, because it reads each table by itself.
class TextTablesStored : public ::testing::TestWithParam<StoredText>
{};

TEST_P(TextTablesStored, HoldsTheExactText)
{
    const StoredText& text = GetParam();
    const QString name = QStringView(TextKeyNames[static_cast<int>(text.key)]).toString();
    // A key that is not in the table gives an empty text and fails too, as no expected text is
    // empty.
    EXPECT_EQ(ResourcesInstance::GetResourceDictionary_en().value(name), QString::fromUtf16(text.english));
    EXPECT_EQ(ResourcesInstance::GetResourceDictionary_de().value(name), QString::fromUtf16(text.german));
}

// Blanks, quotes and line breaks belong to the texts: the two blanks after "Material" and the
// quotes around the upload message are expected as they stand. Acronyms differ by language, "M"
// against "F", so data written in one language does not match the other.
INSTANTIATE_TEST_SUITE_P(
    DataTexts, TextTablesStored,
    ::testing::Values(StoredText{TextKey::Anonymized, u"anonymized", u"anonymisiert"},
                      StoredText{TextKey::GradesOverview, u"Grades overview", u"Notenübersicht"},
                      StoredText{TextKey::ReportAttendanceAcronymMissing, u"M", u"F"},
                      StoredText{TextKey::ReportAttendanceAcronymLate, u"L", u"V"},
                      StoredText{TextKey::ReportAttendanceAcronymLateExcused, u"LE", u"VE"},
                      StoredText{TextKey::CSVImportStudentFirstName, u"firstname", u"vorname"},
                      StoredText{TextKey::CSVImportStudentId, u"id", u"schul-id"},
                      StoredText{TextKey::ContactPresetStudent, u"Student", u"Schüler"},
                      StoredText{TextKey::FinalScore, u"Final score", u"Endnote"},
                      StoredText{TextKey::Participation, u"Class Participation", u"Allgemeiner Teil"},
                      StoredText{TextKey::OralParticipation, u"Oral", u"Unterrichtsbeteiligung"},
                      StoredText{TextKey::WrittenExams, u"Written exam", u"Arbeiten"},
                      StoredText{TextKey::NewGradeName, u"Grade for {0}", u"Note in {0}"},
                      StoredText{TextKey::FirstNameWatermark, u"The first name is required...",
                                 u"Der Vorname wird benötigt..."},
                      StoredText{TextKey::SyncErrorDataNotValid, u"Invalid data: \"{0}\" : \"{1}\"",
                                 u"Ungültige Daten: \"{0}\" : \"{1}\""},
                      StoredText{TextKey::SyncUploadModelInvalidMessage,
                                 u"\"You have to fix the following data problem before continuing:\n\n {0}\"",
                                 u"\"Folgender Fehler in den Daten muss korrigiert werden, bevor ein Upload "
                                 u"möglich ist:\n\n {0}\""},
                      StoredText{TextKey::NotificationNoMaterial, u"{0} did not bring material {1}x in {2}.",
                                 u"{0} hatte {1}x kein Material  in {2} dabei."}));

} // namespace
} // namespace vellora
