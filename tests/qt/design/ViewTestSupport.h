#pragma once

// Real input for the design views' tests: keys on combo boxes and line edits, clicks on buttons
// and check boxes, and what the Qt widgets show.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace fitwell::qt_test {

inline QStringList Texts(const QComboBox& combo) {
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
  return texts;
}

// The user's pick with the keyboard: Home is the first item, End the last, Down the next.
inline void PickFirst(QComboBox* combo) {
  QTest::keyClick(combo, Qt::Key_Home);
}
inline void PickLast(QComboBox* combo) {
  QTest::keyClick(combo, Qt::Key_End);
}
inline void PickNext(QComboBox* combo) {
  QTest::keyClick(combo, Qt::Key_Down);
}

// Backspace from the end until the box is empty, then the text typed.
inline void Retype(QLineEdit* edit, const QString& text) {
  QTest::keyClick(edit, Qt::Key_End);
  for (int i = static_cast<int>(edit->text().size()); i > 0; --i) {
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  QTest::keyClicks(edit, text);
}

// A check box is clicked on its box, a button in its middle.
inline void Click(QAbstractButton* button) {
  QPoint at = button->rect().center();
  if (qobject_cast<QCheckBox*>(button) != nullptr) at.setX(8);
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// A double click as the platform delivers it: press and release, then the double click.
inline void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

}  // namespace fitwell::qt_test
