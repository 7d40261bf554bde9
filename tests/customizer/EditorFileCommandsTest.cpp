#include "platform/editor/StandardCommands.h"
#include "platform/windows/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"
#include "texts/TextTable.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

namespace {

using EditorFileCommandsTest = EditorFixture;

constexpr const char* DialogTitle = "Open Velk Zobrel Language Pack File";

// Types the name into the file dialog once it opens and accepts it.
void AnswerFileDialog(const std::string& name) {
    WhenWindowOpens(QString::fromLatin1(DialogTitle), [name](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Language Pack File (*.ini)"});
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setText(QString::fromStdString(name));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        if (dialog->acceptMode() != QFileDialog::AcceptSave ||
            !QFile::exists(QString::fromStdString(name))) {
            return;
        }
        // Replacing an existing file asks first, in a box with the dialog's title: answer yes.
        WhenWindowOpens(
            dialog->windowTitle(),
            [](QWidget& confirm) {
                qobject_cast<QMessageBox*>(&confirm)->button(QMessageBox::Yes)->click();
            },
            "QMessageBox");
    });
}

TEST_F(EditorFileCommandsTest, SaveWithoutTextWritesNothing) {
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
}

TEST_F(EditorFileCommandsTest, SaveAsWritesTheFieldsUnderTheTypedName) {
    FieldEdit(0)->setText(QStringLiteral("My Game"));
    FieldEdit(8)->setText(QStringLiteral("Points"));
    AnswerFileDialog(Path("korean"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(Path("korean")), "[VelkZobrel]\r\nZOBREL=My Game\r\nSCORE=Points\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - korean");
}

TEST_F(EditorFileCommandsTest, SaveAsOntoAnExistingFileKeepsItsOtherContent) {
    WriteFile(Path("old.ini"), "; mine\r\n[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\n");
    FieldEdit(2)->setText(QStringLiteral("Stop"));
    AnswerFileDialog(Path("old.ini"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(Path("old.ini")),
              "; mine\r\n[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\nCANCEL=Stop\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - old.ini");
}

TEST_F(EditorFileCommandsTest, OpenFillsEveryFieldAndEmptyFieldsNeverRemoveKeys) {
    WriteFile(Path("pack.ini"), "[VelkZobrel]\r\nSTART=Go\r\n");
    FieldEdit(5)->setText(QStringLiteral("left over"));
    AnswerFileDialog(Path("pack.ini"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Go"));
    EXPECT_TRUE(FieldEdit(5)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - pack.ini");

    FieldEdit(1)->clear();
    FieldEdit(3)->setText(QStringLiteral("Wait"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(Path("pack.ini")), "[VelkZobrel]\r\nSTART=Go\r\nPAUSE=Wait\r\n");
}

TEST_F(EditorFileCommandsTest, OpenAcceptsAMissingFileAndNewReturnsToTheDefault) {
    FieldEdit(0)->setText(QStringLiteral("gone"));
    AnswerFileDialog(Path("fresh.ini"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_TRUE(FieldEdit(0)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - fresh.ini");

    FieldEdit(1)->setText(QStringLiteral("Go"));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(ReadFile(Path("fresh.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");

    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_TRUE(FieldEdit(1)->text().isEmpty());
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    EXPECT_EQ(frame->Form().CurrentPackPath(),
              QString::fromStdString(Path("VelkZobrel.ini")).toStdU16String());
}

TEST_F(EditorFileCommandsTest, CancelledDialogChangesNothing) {
    WhenWindowOpens(QString::fromLatin1(DialogTitle),
                    [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
}

TEST_F(EditorFileCommandsTest, FailedSaveIsReportedWithTheFileAndItsContentKept) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "a read-only directory does not stop root";
    }
    const std::string locked = Path("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string pack = locked + "/VelkZobrel.ini";
    WriteFile(pack, "[VelkZobrel]\r\nSTART=Go\r\n");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    frame->Form().SetPackPath(QString::fromStdString(pack).toStdU16String());
    FieldEdit(1)->setText(QStringLiteral("Run"));

    QString message;
    WhenWindowOpens(QString::fromStdU16String(std::u16string(EditorFrame::ApplicationName)),
                    [&](QWidget& box) {
                        message = static_cast<QMessageBox&>(box).text();
                        static_cast<QMessageBox&>(box).accept();
                    });
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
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
    QString message;
    WhenWindowOpens(QString::fromStdU16String(std::u16string(EditorFrame::ApplicationName)),
                    [&](QWidget& box) {
                        message = static_cast<QMessageBox&>(box).text();
                        static_cast<QMessageBox&>(box).accept();
                    });
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(message.contains(QString::fromStdString(pack)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pack)));
}

TEST_F(EditorFileCommandsTest, ThePackSavedHereChangesTheGamesTexts) {
    FieldEdit(0)->setText(QStringLiteral("My Game"));
    FieldEdit(1)->setText(QStringLiteral("Go"));
    FieldEdit(8)->setText(QStringLiteral("Points"));
    FieldEdit(9)->setText(QString(300, u'x'));
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);

    const TextTable table = LoadTextTable(LANG_ENGLISH);
    EXPECT_EQ(table[TextId::Title], u"My Game 1.0");
    EXPECT_EQ(table[TextId::Start], u"Go");
    EXPECT_EQ(table[TextId::Score], u"Points: %d");
    EXPECT_EQ(table[TextId::Next], std::u16string(259, u'x'));
    EXPECT_EQ(table[TextId::Cancel], u"Cancel");
}

} // namespace
