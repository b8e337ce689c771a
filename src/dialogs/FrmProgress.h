// The one shared progress window: a status line, a percentage bar and an optional Cancel button.
#pragma once

#include "platform/ui/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class FrmProgress : public QDialog, public ProgressSink
{
    Q_OBJECT

public:
    // The window lives for the whole run; unloading only hides it.
    static FrmProgress& instance();

    bool ShowCancel = false;

    void Captions(const QString& LblStatus, const QString& FormCaption) override;
    void Update(int32_t Value, int32_t Max) override;
    void Unload();
    bool isLoaded() const { return mLoaded; }

    // The seam to core operations.
    void setShowCancel(bool show) override { ShowCancel = show; }
    void show() override;
    bool Canceled() const override { return mCanceled; }
    void unload() override { Unload(); }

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
    QWidget* OldParent = nullptr;
    bool mLoaded = false;
    bool mCanceled = false;
};
