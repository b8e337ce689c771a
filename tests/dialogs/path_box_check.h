// The check of a dialog's file path box that shows a chosen file and takes no typing.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

// A click leaves the focus where it was, so the box shows no text cursor to type at; it looks
// read-only; and typed keys change nothing.
inline void expectPathBoxTakesNoTyping(QLineEdit* box)
{
    SCOPED_TRACE(box->objectName().toStdString());
    const QString before = box->text();
    QWidget* focused = QApplication::focusWidget();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window))
        << "it looks read-only";
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), before);
}
