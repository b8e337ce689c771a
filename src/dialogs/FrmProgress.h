// The one shared progress window: a status line, a percentage bar and an optional Cancel button.
#pragma once

#include "platform/ui/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class FrmProgress : public QDialog, public ui::ProgressBackend
{
    Q_OBJECT

public:
    // The window lives for the whole run; unloading only hides it.
    static FrmProgress& instance();

    bool ShowCancel = false;
    bool Canceled = false;

    void Captions(const QString& LblStatus, const QString& FormCaption);
    void Update(int32_t Value, int32_t Max);
    void Unload();
    bool isLoaded() const { return mLoaded; }

    // The seam to core operations.
    void setShowCancel(bool show) override { ShowCancel = show; }
    void captions(const QString& status, const QString& caption) override
    {
        Captions(status, caption);
    }
    void show() override;
    void update(int32_t value, int32_t max) override { Update(value, max); }
    bool canceled() const override { return Canceled; }
    void unload() override { Unload(); }

private:
    explicit FrmProgress(QWidget* parent = nullptr);
    void Load();
    void CmdCancel_Click();

    QLabel* Status;
    QProgressBar* Progress;
    QPushButton* CmdCancel;
    QWidget* OldParent = nullptr;
    bool mLoaded = false;
};
