// The one shared progress window: a status line, a percentage bar and an optional Cancel button.
#pragma once

#include "platform/ui/progress.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

class FrmProgress : public QDialog, public ProgressSink
{
    Q_OBJECT

public:
    // The window lives for the whole run; unloading only hides it.
    static FrmProgress& instance();
    // The window each loading makes the owner (the main window), kept until it goes.
    void setOwner(QWidget* owner) { mOwner = owner; }

    bool ShowCancel = false;

    void SetShowCancel(bool show) override { ShowCancel = show; }
    void Captions(const QString& LblStatus, const QString& FormCaption) override;
    // Shows the window modeless, centred on its owner; each showing starts uncancelled.
    void Show() override;
    void Update(int32_t Value, int32_t Max) override;
    bool Canceled() const override { return mCanceled; }
    void Unload() override;
    bool isLoaded() const { return mLoaded; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmProgress(QWidget* parent = nullptr);
    void Load();
    void CmdCancel_Click();

    QLabel* Status;
    QProgressBar* Progress;
    QPushButton* CmdCancel;
    QPointer<QWidget> mOwner;
    QWidget* OldParent = nullptr;
    bool mLoaded = false;
    bool mCanceled = false;
};
