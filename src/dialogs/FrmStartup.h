// The start-up window: indexes the game's archives and builds the section and feature
// libraries while three bars (Files, Sections, Features) show how far each has come.
#pragma once

#include "platform/ui/settings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class PictureBox;
class QCheckBox;
class QLabel;
class QTimer;

// The start-up window's keys, which the options dialog edits too: whether each library is built
// at start-up. A number other than 0 or 1 is none the editor writes and keeps the box ticked.
namespace startup_settings {
inline constexpr ui::FlagSetting LoadFeatures { "Startup", "LoadFeatures", true,
    ui::FlagReading::OtherNumbersAsDefault };
inline constexpr ui::FlagSetting LoadSections { "Startup", "LoadSections", true,
    ui::FlagReading::OtherNumbersAsDefault };
} // namespace startup_settings

// Reports a loader's step to the start-up window: pType 0 files, 1 sections, 2 features.
// Nothing happens once the window has closed.
void reportStartupProgress(int16_t pType, int32_t Value, int32_t Max);

class FrmStartup : public QWidget
{
    Q_OBJECT

public:
    explicit FrmStartup(QWidget* parent = nullptr);
    // Closed or not, the window's settings are kept and the pointer restored.
    ~FrmStartup() override;

    // Opens the window, runs the whole loading and returns; the window closes itself later.
    // Owned by owner, it stays above it until then.
    static void Run(QWidget* owner = nullptr);
    // The window while it is open; null before and after.
    static FrmStartup* current();

    // Percentages 0..100 of the three bars.
    float pFiles = 0;
    float pSections = 0;
    float pFeatures = 0;

    // The Load handler: settings, bars, busy pointer, then the loading.
    void Load();
    void Initialize();
    void Update(int16_t pType, int32_t Value, int32_t Max);
    void LoadSettings();
    void SaveSettings();

    QCheckBox* LblSections = nullptr;
    QCheckBox* LblFeatures = nullptr;
    QTimer* Timer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawProgress();
    // Draws the bars now when they were last drawn long enough ago, else once that time is up.
    void requestProgress();
    void unload();
    void drawBar(float p, QWidget* label, PictureBox* bar);

    QLabel* LblFiles = nullptr;
    PictureBox* ProgressFiles = nullptr;
    PictureBox* ProgressSections = nullptr;
    PictureBox* ProgressFeatures = nullptr;
    // A drawing held back until the interval since the last one is over.
    QTimer* mRedraw = nullptr;
    QElapsedTimer mLastDrawn;
    bool mUnloaded = false;
};
