// What the small modal dialogs share: their window frame and their row of buttons.
#include "dialogs/dialog_frame.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace dialog_frame {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, bool isDefault)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void fixSize(QWidget* dialog)
{
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace dialog_frame
