#include "servicewindow.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace vellora {
namespace {

// The pickers

class Pickers : public ServiceWindow
{
protected:
    // Waits for the window's dialog to open, then answers it: with the path, or cancelled.
    void Answer(const QString& dialogName, const QString& path, bool folder = false)
    {
        QObject* dialog = Dialog(dialogName);
        ASSERT_NE(dialog, nullptr) << dialogName.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
        if (path.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        // What the teacher chose: the dialog's own choice is made in its popup, which a test cannot
        // reach reliably, so the choice is put in and the dialog answers as on the teacher's OK.
        dialog->setProperty(folder ? "selectedFolder" : "selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(dialog, "accepted");
        QMetaObject::invokeMethod(dialog, "close");
    }
    // A cancelled dialog gives no file; an answered one gives the file answered.
    static void ExpectPicked(const std::unique_ptr<IStorageFileWrapper>& file, const QString& answer)
    {
        if (answer.isEmpty()) {
            EXPECT_EQ(file, nullptr);
        } else {
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->Path(), answer);
        }
    }
    QStringList FiltersOf(const QString& dialogName) const
    {
        return Dialog(dialogName)->property("nameFilters").toStringList();
    }
    // The texts of the buttons the teacher sees in the open dialog's button row.
    QStringList DialogButtonTexts() const
    {
        QStringList texts;
        const std::function<void(QQuickItem*, bool)> walk = [&](QQuickItem* item, bool inButtonRow) {
            if (!item->isVisible()) {
                return;
            }
            inButtonRow = inButtonRow || item->inherits("QQuickDialogButtonBox");
            if (inButtonRow && item->inherits("QQuickAbstractButton")) {
                texts << item->property("text").toString();
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child, inButtonRow);
            }
        };
        walk(window->Window()->contentItem(), false);
        return texts;
    }
    // Opens the save dialog with one choice given as an extension, as the program's callers name it.
    QObject* OpenSaveDialog(const QString& typeName, const QString& extension)
    {
        savePicker = provider.GetRequiredService<IFileSavePickerService>().CreateFileSavePicker();
        savePicker->FileTypeChoices().emplace_back(typeName, QStringList{extension});
        savePicker->SetDefaultFileExtension(extension);
        savePicker->SetSuggestedFileName(u"Maths 7b"_s);
        saving =
            std::make_unique<Running<std::unique_ptr<IStorageFileWrapper>>>(savePicker->PickSaveFileAsync());
        QObject* dialog = Dialog(u"SaveFileDialog"_s);
        if (dialog == nullptr ||
            !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000)) {
            ADD_FAILURE() << "no save dialog";
            return nullptr;
        }
        return dialog;
    }

    std::unique_ptr<IFileSavePicker> savePicker;
    std::unique_ptr<Running<std::unique_ptr<IStorageFileWrapper>>> saving;

    QTemporaryDir files;
};

TEST_F(Pickers, TheOpenDialogOffersTheFilterAndGivesThePickedFile)
{
    Show();
    const QString path = files.filePath(u"students.csv"_s);
    QFile(path).open(QIODevice::WriteOnly);
    auto& pickers = provider.GetRequiredService<IFileOpenPickerService>();

    for (const QString& answer : {path, QString()}) {
        std::unique_ptr<IFileOpenPicker> picker = pickers.CreateFileOpenPicker();
        picker->FileTypeFilter().push_back({u"Student lists"_s, {u"*.csv"_s, u"*.txt"_s}, {}});
        Running<std::unique_ptr<IStorageFileWrapper>> picking(picker->PickSingleFileAsync());
        Answer(u"OpenFileDialog"_s, answer);
        EXPECT_EQ(FiltersOf(u"OpenFileDialog"_s), QStringList{u"Student lists (*.csv *.txt)"_s});
        ASSERT_TRUE(picking.Finish(5000));
        ExpectPicked(picking.Result(), answer);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The open dialog's current file is readable: its list draws the current entry on a pale tint
// with the highlighted text colour, which was white by default and left the name unreadable.
TEST_F(Pickers, TheOpenDialogsCurrentFileCanBeRead)
{
    Show();
    QFile(files.filePath(u"physics 9a.csv"_s)).open(QIODevice::WriteOnly);
    std::unique_ptr<IFileOpenPicker> picker =
        provider.GetRequiredService<IFileOpenPickerService>().CreateFileOpenPicker();
    picker->FileTypeFilter().push_back({u"Student lists"_s, {u"*.csv"_s}, {}});
    Running<std::unique_ptr<IStorageFileWrapper>> picking(picker->PickSingleFileAsync());
    QObject* dialog = Dialog(u"OpenFileDialog"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));

    // The current entry's name and what it is drawn on.
    QQuickItem* name = nullptr;
    QColor ground;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (item->inherits("QQuickFileDialogDelegate") && item->property("highlighted").toBool()) {
                    ground =
                        item->property("background").value<QQuickItem*>()->property("color").value<QColor>();
                    for (QQuickItem* text : item->findChildren<QQuickItem*>()) {
                        if (text->property("text").toString() == u"physics 9a.csv"_s) {
                            name = text;
                        }
                    }
                }
                for (QQuickItem* child : item->childItems()) {
                    walk(child);
                }
            };
            walk(window->Window()->contentItem());
            return name != nullptr;
        },
        5000));
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(name->property("color").value<QColor>());
    const double b = luminance(ground);
    const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(contrast, 4.5) << "the current file's name, "
                             << name->property("color").value<QColor>().name().toStdString() << " on "
                             << ground.name().toStdString();

    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(picking.Finish(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(Pickers, TheSaveDialogOffersTheChoicesInOrderWithTheSuggestedName)
{
    Show();
    auto& pickers = provider.GetRequiredService<IFileSavePickerService>();
    const QString path = files.filePath(u"kept.vellora"_s);

    for (const QString& answer : {QString(), path}) {
        std::unique_ptr<IFileSavePicker> picker = pickers.CreateFileSavePicker();
        picker->FileTypeChoices().emplace_back(u"Backup"_s, QStringList{u"*.vellora"_s});
        picker->FileTypeChoices().emplace_back(u"Sync file"_s, QStringList{u"*.vlsync"_s});
        picker->SetDefaultFileExtension(u".vellora"_s);
        picker->SetSuggestedFileName(u"backup-2026-12-17.vellora"_s);
        picker->SetSettingsIdentifier(u"BackupFileSavePicker"_s);
        Running<std::unique_ptr<IStorageFileWrapper>> picking(picker->PickSaveFileAsync());
        QObject* dialog = Dialog(u"SaveFileDialog"_s);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
        EXPECT_EQ(FiltersOf(u"SaveFileDialog"_s),
                  (QStringList{u"Backup (*.vellora)"_s, u"Sync file (*.vlsync)"_s}));
        EXPECT_EQ(dialog->property("defaultSuffix").toString(), u"vellora"_s);
        EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), u"backup-2026-12-17.vellora"_s);
        // Offered where it can be saved, also on an account without a documents folder.
        EXPECT_TRUE(QFileInfo(dialog->property("selectedFile").toUrl().toLocalFile()).dir().exists());
        Answer(u"SaveFileDialog"_s, answer);
        ASSERT_TRUE(picking.Finish(5000));
        ExpectPicked(picking.Result(), answer);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The save dialog's button says what it does, in the program's language, and a file type named by
// its extension filters the files of that type.
TEST_F(Pickers, TheSaveDialogSaysSaveAndFiltersByTheNamedType)
{
    const struct
    {
        const char* language;
        const char* save;
        const char* open;
    } cases[] = {{"en", "Save", "Open"}, {"de", "Speichern", "Öffnen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Show(QString::fromLatin1(c.language));
        QObject* dialog = OpenSaveDialog(u"Excel workbook"_s, u".xlsx"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FiltersOf(u"SaveFileDialog"_s), QStringList{u"Excel workbook (*.xlsx)"_s});
        EXPECT_EQ(dialog->property("defaultSuffix").toString(), u"xlsx"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !DialogButtonTexts().isEmpty(); }, 5000));
        const QStringList buttons = DialogButtonTexts();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.save))) << buttons.join(u", "_s).toStdString();
        EXPECT_FALSE(buttons.contains(QString::fromUtf8(c.open))) << buttons.join(u", "_s).toStdString();
        Answer(u"SaveFileDialog"_s, QString());
        ASSERT_TRUE(saving->Finish(5000));
        EXPECT_EQ(saving->Result(), nullptr);
        window.reset();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(Pickers, TheFolderDialogGivesThePickedFolder)
{
    Show();
    auto& folders = provider.GetRequiredService<IFolderPickerService>();
    for (const QString& answer : {files.path(), QString()}) {
        Running<std::unique_ptr<IStorageFolderWrapper>> picking(folders.OpenFolder());
        Answer(u"FolderDialog"_s, answer, true);
        ASSERT_TRUE(picking.Finish(5000));
        const std::unique_ptr<IStorageFolderWrapper> folder = picking.Result();
        if (answer.isEmpty()) {
            EXPECT_EQ(folder, nullptr);
        } else {
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(QDir(folder->FullPath()), QDir(answer));
        }
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The program's picture picker asks through the window's open dialog.
TEST_F(Pickers, ThePicturePickerOpensTheWindowsDialogWithThePictureTypes)
{
    Show();
    Running<std::unique_ptr<IStorageFileWrapper>> choosing(
        provider.GetRequiredService<IPicturePickerService>().ChoosePicture());
    Answer(u"OpenFileDialog"_s, QString());
    EXPECT_EQ(FiltersOf(u"OpenFileDialog"_s), QStringList{u"Images (*.png *.jpg *.jpeg *.bmp)"_s});
    ASSERT_TRUE(choosing.Finish(5000));
    EXPECT_EQ(choosing.Result(), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Before the window is made (or after it is gone) nothing could answer: no dialog, no wait.
TEST(PickersWithoutWindow, GiveNothingAtOnce)
{
    FileDialogRequests requests;
    EXPECT_FALSE(test::WaitFor(requests.PickOpenFile({u"*.csv"_s})).has_value());
    EXPECT_FALSE(test::WaitFor(requests.PickSaveFile({}, u"a.vellora"_s, u"vellora"_s)).has_value());
    EXPECT_FALSE(test::WaitFor(requests.PickFolder()).has_value());
}

// What the window's dialogs hand back: a file URL, and a name typed into the save dialog's name
// field, which comes as a bare absolute path; a cancel, a relative name or another scheme is none.
TEST(PickersWithoutWindow, TakeTheDialogsAnswerAsALocalPath)
{
    const struct
    {
        QUrl answer;
        std::optional<QString> path;
    } cases[] = {
        {QUrl::fromLocalFile(u"/home/teacher/Math 2b.xlsx"_s), u"/home/teacher/Math 2b.xlsx"_s},
        {QUrl(u"/home/teacher/Math 2b term1.xlsx"_s), u"/home/teacher/Math 2b term1.xlsx"_s},
        {QUrl(u"/home/teacher/../teacher/a.xlsx"_s), u"/home/teacher/a.xlsx"_s},
        {QUrl(), std::nullopt},
        {QUrl(u"Math 2b.xlsx"_s), std::nullopt},
        {QUrl(u"https://example.org/a.xlsx"_s), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileDialogRequests::LocalPathOf(c.answer), c.path) << c.answer.toString().toStdString();
    }
}

// The save dialog adds its suffix only to a name without any, so a name with a dot of its own (a
// course title such as "History (adv. course)") came back without the type's extension.
TEST(PickersWithoutWindow, GiveTheSavedFileTheExtensionOfItsType)
{
    const QStringList types{u".xlsx"_s, u"*.xls"_s};
    const struct
    {
        QString path;
        QString suffix;
        QString saved;
    } cases[] = {
        {u"/home/teacher/German History (1920s) (adv. course)"_s, u"xlsx"_s,
         u"/home/teacher/German History (1920s) (adv. course).xlsx"_s},
        {u"/home/teacher/Math 2b"_s, u"xlsx"_s, u"/home/teacher/Math 2b.xlsx"_s},
        {u"/home/teacher/Math 2b.xlsx"_s, u"xlsx"_s, u"/home/teacher/Math 2b.xlsx"_s},
        {u"/home/teacher/Math 2b.XLSX"_s, u"xlsx"_s, u"/home/teacher/Math 2b.XLSX"_s},
        {u"/home/teacher/old.xls"_s, u"xlsx"_s, u"/home/teacher/old.xls"_s},
        {u"/home/teacher/v1.2/notes"_s, u"xlsx"_s, u"/home/teacher/v1.2/notes.xlsx"_s},
        {u"/home/teacher/Math 2b"_s, QString(), u"/home/teacher/Math 2b"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileDialogRequests::WithTypeExtension(c.path, types, c.suffix).toStdString(),
                  c.saved.toStdString());
    }
}

} // namespace
} // namespace vellora
