// The start-up choice between a quick load and a complete load.
#include "dialogs/FrmStartupOption.h"

#include "widgets/controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A fixed-size frame with a title and a close box only.
FrmStartupOption::FrmStartupOption(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName("FrmStartupOption");
    setWindowTitle("Quorvane");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Select the action you want Quorvane to perform when opened from "
                             "the file manager.",
        this);
    label->setObjectName("Label1");
    label->setWordWrap(true);
    layout->addWidget(label);
    optQuickLoad = new QRadioButton("Quick-load map", this);
    optQuickLoad->setObjectName("optQuickLoad");
    // This matches QuickLoad's initial true, so the tick shown and the result agree until OK is
    // pressed.
    optQuickLoad->setChecked(true);
    layout->addWidget(optQuickLoad);
    optCompleteLoad = new QRadioButton("Complete load with sections and features", this);
    optCompleteLoad->setObjectName("optCompleteLoad");
    layout->addWidget(optCompleteLoad);
    CmdOK = new QPushButton("&OK", this);
    CmdOK->setObjectName("CmdOK");
    CmdOK->setDefault(true);
    layout->addWidget(CmdOK, 0, Qt::AlignHCenter);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    // Fixed to the layout's size hint, so the wrapped label sets the height.
    setFixedSize(sizeHint());
}

bool FrmStartupOption::Ask(QWidget* parent)
{
    FrmStartupOption choice(parent);
    // On the screen's middle: the main window it belongs to is not shown yet.
    centreOnScreen(choice);
    // exec's result is ignored. Only QuickLoad counts, and only CmdOK_Click changes it, so closing
    // with the close box returns true.
    choice.exec();
    return choice.QuickLoad;
}

void FrmStartupOption::CmdOK_Click()
{
    // Read before accept, since Ask reads QuickLoad after exec returns.
    QuickLoad = optQuickLoad->isChecked();
    accept();
}
