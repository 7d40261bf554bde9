#pragma once

#include "customizer/EditorFrame.h"
#include "platform/windows/core/loop/MessageLoop.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QWidget;
class QLineEdit;
class QToolButton;
class QStatusBar;

// The real editor window in a fresh working directory, shown and active.
class EditorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    QWidget* FrameWidget() const;
    QWidget* Widget(HWND hwnd) const;
    QLineEdit* FieldEdit(int row) const;
    QToolButton* ToolButton(WORD command) const;
    std::u16string Title() const;
    std::u16string StatusText() const;
    std::string Path(const char* name) const;

    QTemporaryDir directory;
    // When set, the editor starts in this folder (a name of raw bytes) made inside directory.
    std::string workingSubfolder;
    QString previousDirectory;
    std::unique_ptr<MessageLoop> loop;
    std::unique_ptr<EditorFrame> frame;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
void Pump(int milliseconds = 0);
// Once a window with that title (and, when given, of that class) is shown, answer handles it
// (the caller then opens it).
void WhenWindowOpens(const QString& title, std::function<void(QWidget&)> answer,
                     const char* className = nullptr);
