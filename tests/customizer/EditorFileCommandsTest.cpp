/*
 * Runs the customizer's real editor window through its File commands and checks the bytes of the
 * pack file, the field texts, the window title and the message boxes. A test fills fields by row
 * number, or points the form at a pack, then sends WM_COMMAND to the frame. A command that opens a
 * window does not return until that window closes, so its answer has to be queued before the
 * command is sent. A save merges the fields into the pack instead of writing it afresh, and many
 * expected strings therefore spell out which old bytes survive.
 */
#include "encoding/PathCodec.h"
#include "platform/editor/StandardCommands.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"
#include "tests/savefile/SmallTmpfs.h"
#include "texts/TextTable.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

using EditorFileCommandsTest = EditorFixture;

// File > Open and File > Save As are both awaited under this title, which has to match the
// dialog's exactly.
constexpr const char* DialogTitle = "Open Velk Zobrel Language Pack File";

// Types the name into the file dialog once it opens and accepts it.
void AnswerFileDialog(const std::string& name) {
    // Only queues the answer: call it before sending the command. The name is captured by value
    // because the lambda runs from a timer, after this function has returned.
    WhenWindowOpens(QString::fromLatin1(DialogTitle), [name](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Language Pack File (*.ini)"});
        // This is the object name of the line edit inside Qt's own file dialog; a native dialog
        // has no such child, and the assertion below would stop the answer.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setText(QString::fromStdString(name));
        // Invoked by name because QFileDialog::accept is protected, and queued so that it runs
        // after this lambda, once the wait for the confirmation box below is in place.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        // An awaited window that never opens counts as a test failure, so the second wait is set
        // up only when a question is due: saving, onto a file that exists.
        if (dialog->acceptMode() != QFileDialog::AcceptSave ||
            !QFile::exists(QString::fromStdString(name))) {
            return;
        }
        // Replacing an existing file asks first, in a box with the dialog's title: answer yes.
        WhenWindowOpens(
            dialog->windowTitle(),
            [](QWidget& confirm) {
                // The file dialog bears the same title, so the class name passed below is what
                // keeps this wait from picking it.
                qobject_cast<QMessageBox*>(&confirm)->button(QMessageBox::Yes)->click();
            },
            "QMessageBox");
    });
}

// File > Save where it fails: the text of the message box it shows, which is then closed.
QString FailedSaveMessage(HWND frameWindow) {
    // Filled by reference from the queued answer, which has to run while SendMessageW below is
    // still inside the box. If no box opens, the text stays empty and the callers' checks on it
    // fail.
    QString message;
    WhenWindowOpens(QString::fromStdU16String(std::u16string(EditorFrame::ApplicationName)),
                    [&](QWidget& box) {
                        message = static_cast<QMessageBox&>(box).text();
                        static_cast<QMessageBox&>(box).accept();
                    });
    SendMessageW(frameWindow, WM_COMMAND, ID_FILE_SAVE, 0);
    return message;
}

// No answer is queued, so the save must finish without opening a window.
TEST_F(EditorFileCommandsTest, SaveWithoutTextWritesNothing) {
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
}

TEST_F(EditorFileCommandsTest, SaveAsWritesTheFieldsUnderTheTypedName) {
    FieldEdit(0)->setText(QStringLiteral("My Game"));
    FieldEdit(8)->setText(QStringLiteral("Points"));
    AnswerFileDialog(Path("korean"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    // Rows 0 and 8 become ZOBREL and SCORE; the rows left empty add no key. The typed name gets no
    // .ini appended, and the title shows it without its folder.
    EXPECT_EQ(ReadFile(Path("korean")), "[VelkZobrel]\r\nZOBREL=My Game\r\nSCORE=Points\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - korean");
}

TEST_F(EditorFileCommandsTest, SaveAsOntoAnExistingFileKeepsItsOtherContent) {
    WriteFile(Path("old.ini"), "; mine\r\n[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\n");
    FieldEdit(2)->setText(QStringLiteral("Stop"));
    AnswerFileDialog(Path("old.ini"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    // Field 1 is empty, yet START stays: only row 2 holds text, and its new key CANCEL goes to the
    // end of the section.
    EXPECT_EQ(ReadFile(Path("old.ini")),
              "; mine\r\n[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\nCANCEL=Stop\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - old.ini");
}

TEST_F(EditorFileCommandsTest, OpenFillsEveryFieldAndEmptyFieldsNeverRemoveKeys) {
    WriteFile(Path("pack.ini"), "[VelkZobrel]\r\nSTART=Go\r\n");
    FieldEdit(5)->setText(QStringLiteral("left over"));
    AnswerFileDialog(Path("pack.ini"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Go"));
    // Opening replaces the whole form, so a row whose key the pack lacks is emptied and does not
    // carry its text over into the next save.
    EXPECT_TRUE(FieldEdit(5)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - pack.ini");

    // Emptying a field that came from the pack does not delete its key: START=Go is still there
    // after the save, with PAUSE from row 3 added after it.
    FieldEdit(1)->clear();
    FieldEdit(3)->setText(QStringLiteral("Wait"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(Path("pack.ini")), "[VelkZobrel]\r\nSTART=Go\r\nPAUSE=Wait\r\n");
}

TEST_F(EditorFileCommandsTest, OpenAcceptsAMissingFileAndNewReturnsToTheDefault) {
    FieldEdit(0)->setText(QStringLiteral("gone"));
    AnswerFileDialog(Path("fresh.ini"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    // A missing file opens as an empty pack: the fields are cleared and the title takes its name.
    // The save below is what creates it.
    EXPECT_TRUE(FieldEdit(0)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - fresh.ini");

    FieldEdit(1)->setText(QStringLiteral("Go"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(Path("fresh.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");

    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_TRUE(FieldEdit(1)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    // New resets the target as well as the fields, so a following save would go to the default
    // file in the working directory and not to fresh.ini.
    EXPECT_EQ(frame->Form().CurrentPackPath(),
              QString::fromStdString(Path("VelkZobrel.ini")).toStdU16String());
}

TEST_F(EditorFileCommandsTest, CancelledDialogChangesNothing) {
    WriteFile(Path("other.ini"), "[VelkZobrel]\r\nSTART=Other\r\n");
    FieldEdit(1)->setText(QStringLiteral("Mine"));
    // Proves that the dialog came up. Without it the checks on title and field would also hold for
    // a command that did nothing.
    bool cancelled = false;
    WhenWindowOpens(QString::fromLatin1(DialogTitle), [&cancelled](QWidget& dialog) {
        // Chosen, then cancelled: the choice counts for nothing.
        static_cast<QFileDialog&>(dialog).selectFile(QStringLiteral("other.ini"));
        static_cast<QDialog&>(dialog).reject();
        cancelled = true;
    });
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_TRUE(cancelled) << "File > Open showed no dialog";
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Mine"));
}

// A value the file cannot keep (a line break set into the field by a program) is refused by
// the save, which names the field.
TEST_F(EditorFileCommandsTest, ARefusedValueIsReportedWithItsField) {
    SetWindowTextW(frame->Form().Field(8), u"Two\nlines");
    const QString message = FailedSaveMessage(frame->hwnd);
    EXPECT_TRUE(message.contains(QStringLiteral("line break"))) << message.toStdString();
    // Row 8 is stored under SCORE, but the message names it by its label, Score. The refusal comes
    // before anything is written, so no file appears.
    EXPECT_TRUE(message.contains(QStringLiteral("the field Score"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
}

TEST_F(EditorFileCommandsTest, FailedSaveIsReportedWithTheFileAndItsContentKept) {
    // Root is not bound by permission bits, so the save would succeed and no message box would
    // open.
    if (geteuid() == 0) {
        GTEST_SKIP() << "a read-only directory does not stop root";
    }
    const std::string locked = Path("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string pack = locked + "/VelkZobrel.ini";
    WriteFile(pack, "[VelkZobrel]\r\nSTART=Go\r\n");
    // Only the folder loses its write permission; the pack itself keeps its own mode. The save
    // still has to fail, so it depends on being able to write in the folder, not just on the file.
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    frame->Form().SetPackPath(QString::fromStdString(pack).toStdU16String());
    FieldEdit(1)->setText(QStringLiteral("Run"));

    const QString message = FailedSaveMessage(frame->hwnd);
    // Restored before the checks, since the temporary directory cannot be cleaned up while the
    // pack sits in a folder that refuses removals.
    chmod(locked.c_str(), 0755);
    EXPECT_TRUE(message.contains(QString::fromStdString(pack)));
    EXPECT_TRUE(message.contains(QString::fromStdString("The folder " + locked + "/ is read-only")))
        << message.toStdString();
    EXPECT_EQ(ReadFile(pack), "[VelkZobrel]\r\nSTART=Go\r\n");
}

TEST_F(EditorFileCommandsTest, MissingDirectoryIsReported) {
    const std::string pack = Path("no/such/dir/VelkZobrel.ini");
    frame->Form().SetPackPath(QString::fromStdString(pack).toStdU16String());
    FieldEdit(1)->setText(QStringLiteral("Run"));
    const QString message = FailedSaveMessage(frame->hwnd);
    EXPECT_TRUE(message.contains(QString::fromStdString(pack)));
    // The save does not create missing parent folders.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pack)));
}

TEST_F(EditorFileCommandsTest, OpenThenSaveLeavesTheFileUntouched) {
    const std::string pack = Path("pack.ini");
    // Mixes what a rewrite could normalise: \n, \r\n and bare \r line ends, both kinds of quotes,
    // an indented lower-case key, an invalid UTF-8 byte and no final line end. The literal is
    // split after \xFF because the following b would otherwise be read as another hex digit.
    const std::string bytes = "; mine\n[VelkZobrel]\r\nSTART=\"  Go  \"\r\n  next = a\xFF"
                              "b  \rSCORE='Points'";
    WriteFile(pack, bytes);
    struct stat before {};
    ASSERT_EQ(::stat(pack.c_str(), &before), 0);
    AnswerFileDialog(pack);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    // The quotes are dropped for display, while the blanks they protect are kept.
    EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("  Go  "));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    struct stat after {};
    ASSERT_EQ(::stat(pack.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(pack), bytes);
    // Equal bytes could also come from a rewrite. The same inode shows that no new file took the
    // old one's place, and the time stamp is checked for a write in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // A field the user changes is the only one rewritten, keeping its key's spelling.
    FieldEdit(9)->setText(QStringLiteral("Soon"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    // Everything up to the equals sign and the bare \r after the value stay. The blank after the
    // sign, the \xFF byte and the trailing blanks go with the old value.
    EXPECT_EQ(ReadFile(pack),
              "; mine\n[VelkZobrel]\r\nSTART=\"  Go  \"\r\n  next =Soon\rSCORE='Points'");
}

// Values longer than a field holds show their first 259 characters; saving the pack they came
// from rewrites them only once the user changes their field.
TEST_F(EditorFileCommandsTest, OpenThenSaveKeepsValuesLongerThanAFieldHolds) {
    const std::string pack = Path("long.ini");
    std::string start;
    for (int i = 0; i < 300; ++i) {
        start += static_cast<char>('a' + i % 26);
    }
    // 257 ASCII characters and then Korean: the cut falls after the first Korean character.
    const std::string score = std::string(257, 's') + "\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C";
    const std::string bytes =
        "[VelkZobrel]\r\nSTART=" + start + "\r\nSCORE=\"" + score + "\"\r\nNEXT=Soon\r\n";
    WriteFile(pack, bytes);
    AnswerFileDialog(pack);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(FieldEdit(1)->text(), QString::fromStdString(start.substr(0, 259)));
    // The value has 257 letters and three Korean characters, 260 UTF-16 units in 266 bytes. The
    // field shows 259 units: the letters and two of the Korean characters.
    EXPECT_EQ(FieldEdit(8)->text().size(), 259);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(pack), bytes);

    // Another field changed: the long values stay whole.
    FieldEdit(9)->setText(QStringLiteral("Later"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(pack),
              "[VelkZobrel]\r\nSTART=" + start + "\r\nSCORE=\"" + score + "\"\r\nNEXT=Later\r\n");

    // Saved elsewhere, a field's text is what it shows.
    AnswerFileDialog(Path("copy.ini"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    // The line end in the searched text matters: without it the full 300-character value would
    // match too.
    EXPECT_NE(ReadFile(Path("copy.ini")).find("START=" + start.substr(0, 259) + "\r\n"),
              std::string::npos);

    // The full field takes no key typed past the cut, and the value stays whole; a key that
    // replaces its last character is a change, and what the field shows is saved.
    AnswerFileDialog(pack);
    // Save As made copy.ini the current pack, so the long one has to be opened again before its
    // stored values stand behind the fields.
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    QTest::keyClick(FieldEdit(1), Qt::Key_End);
    QTest::keyClick(FieldEdit(1), Qt::Key_Z);
    ASSERT_EQ(FieldEdit(1)->text().size(), 259);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_NE(ReadFile(pack).find("START=" + start + "\r\n"), std::string::npos);
    // The last character shown is at index 258, and 258 % 26 = 24 makes it a y. Typing z in its
    // place therefore changes the text.
    QTest::keyClick(FieldEdit(1), Qt::Key_Backspace);
    QTest::keyClick(FieldEdit(1), Qt::Key_Z);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_NE(ReadFile(pack).find("START=" + start.substr(0, 258) + "z\r\n"), std::string::npos);
}

TEST_F(EditorFileCommandsTest, OpenThenSaveKeepsAFiftyMegabyteValueByteForByte) {
    const std::string pack = Path("huge.ini");
    std::string value(std::size_t{50} * 1024 * 1024, 'v');
    // A step of 4099 puts the digits at a different offset in each 4096-byte block, and they vary
    // as well: positions 0, 4099 and 8198 get 0, 9 and 8. A lost, repeated or swapped block would
    // show.
    for (std::size_t i = 0; i < value.size(); i += 4099) {
        value[i] = static_cast<char>('0' + i % 10);
    }
    const std::string head = "[VelkZobrel]\r\nZOBREL=" + value + "\r\nSTART=";
    WriteFile(pack, head + "Go\r\n");
    AnswerFileDialog(pack);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(FieldEdit(0)->text().size(), 259);
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both 50 MB strings on a mismatch.
    EXPECT_TRUE(ReadFile(pack) == head + "Go\r\n");

    FieldEdit(1)->setText(QStringLiteral("Run"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    const std::string saved = ReadFile(pack);
    // The head ends with START= and the 5 bytes are Run plus \r\n.
    EXPECT_EQ(saved.size(), head.size() + 5);
    EXPECT_TRUE(saved == head + "Run\r\n");
}

TEST_F(EditorFileCommandsTest, SaveOntoAFullDiskKeepsTheWholeOldFileAndSaysWhy) {
    const SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Problem();
    }
    const std::string pack = (disk.Path() / "VelkZobrel.ini").string();
    std::string bytes = "[VelkZobrel]\r\nSTART=Go\r\n";
    while (bytes.size() < 20000) {
        bytes += "; a comment that makes the pack large enough to need room\r\n";
    }
    WriteFile(pack, bytes);
    // Comes after the pack is written, so that a whole old file exists when the save runs out of
    // room.
    disk.Fill(4096);
    frame->Form().SetPackPath(QString::fromStdString(pack).toStdU16String());
    for (int row = 0; row < EditorForm::RowCount; ++row) {
        FieldEdit(row)->setText(QStringLiteral("text %1").arg(row));
    }
    const QString message = FailedSaveMessage(frame->hwnd);
    EXPECT_TRUE(message.contains(QString::fromStdString(pack))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(std::strerror(ENOSPC))))
        << message.toStdString();
    EXPECT_EQ(ReadFile(pack), bytes);

    // With room again, one save holds every field.
    std::filesystem::remove(disk.Path() / "fill");
    // Nothing is typed again: the failed save must have left the fields as they were and still due
    // to be written.
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    const TextTable table =
        LoadTextTable(LANG_ENGLISH, QString::fromStdString(pack).toStdU16String());
    // The game's own loader reads the pack back and adds the version to the title, so row 0
    // returns as "text 0 1.0", while row 10 returns unchanged.
    EXPECT_EQ(table[TextId::Title], u"text 0 1.0");
    EXPECT_EQ(table[TextId::Error], u"text 10");
}

TEST_F(EditorFileCommandsTest, ThePackSavedHereChangesTheGamesTexts) {
    FieldEdit(0)->setText(QStringLiteral("My Game"));
    FieldEdit(1)->setText(QStringLiteral("Go"));
    FieldEdit(8)->setText(QStringLiteral("Points"));
    FieldEdit(9)->setText(QString(300, u'x'));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);

    // Without a path the loader has to find the pack that the editor saves by default.
    const TextTable table = LoadTextTable(LANG_ENGLISH);
    EXPECT_EQ(table[TextId::Title], u"My Game 1.0");
    EXPECT_EQ(table[TextId::Start], u"Go");
    EXPECT_EQ(table[TextId::Score], u"Points: %d");
    // The 300 letters come back as 259, the length a field holds. Row 2 was left empty, so no
    // CANCEL key was written and the built-in English text shows.
    EXPECT_EQ(table[TextId::Next], std::u16string(259, u'x'));
    EXPECT_EQ(table[TextId::Cancel], u"Cancel");
}

// The editor started in a folder whose name is not UTF-8.
class EditorInRawFolderTest : public EditorFixture {
protected:
    // \xE9 lacks its continuation bytes, and \xED\xB2\x80 would spell the lone surrogate U+DC80,
    // which UTF-8 forbids.
    static constexpr const char* RawFolder = "pack\xE9-\xED\xB2\x80";
    // Set in the constructor because SetUp, which reads it, runs before the test body.
    EditorInRawFolderTest() { workingSubfolder = RawFolder; }
    // Joins plain bytes; Path() goes through QString::fromUtf8, which would replace the invalid
    // ones.
    std::string RawPath(const char* name) const {
        return directory.path().toStdString() + "/" + RawFolder + "/" + name;
    }
};

TEST_F(EditorInRawFolderTest, SaveOpenAndSaveAsWorkInTheFolderAndMessagesNameItReadably) {
    FieldEdit(1)->setText(QStringLiteral("Go"));
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(RawPath("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");

    // The file dialogs start there, and a name typed in them is a file of that folder.
    AnswerFileDialog("saved.ini");
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(RawPath("saved.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - saved.ini");

    WriteFile(RawPath("other.ini"), "[VelkZobrel]\r\nPAUSE=Halt\r\n");
    AnswerFileDialog("other.ini");
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(FieldEdit(3)->text(), QStringLiteral("Halt"));
    // Encoding the form's path has to give back the folder's exact bytes, or later saves would
    // miss the folder.
    EXPECT_EQ(texts::EncodePath(frame->Form().CurrentPackPath()), RawPath("other.ini"));

    // A folder that already holds the pack's name makes the save fail.
    ASSERT_EQ(::mkdir(RawPath("busy.ini").c_str(), 0755), 0);
    frame->Form().SetPackPath(texts::DecodePath(RawPath("busy.ini")));
    const QString message = FailedSaveMessage(frame->hwnd);
    // A raw string literal: the message is to show the odd bytes as visible \x escapes, not as the
    // bytes themselves.
    EXPECT_TRUE(message.contains(QStringLiteral(R"(pack\xE9-\xED\xB2\x80/busy.ini)")))
        << message.toStdString();
    EXPECT_FALSE(
        std::any_of(message.begin(), message.end(), [](QChar unit) { return unit.isSurrogate(); }));
}

} // namespace
