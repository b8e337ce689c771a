// The start-up window: the archive index and the libraries, with three progress bars.
#include "dialogs/FrmStartup.h"

#include "dialogs/startup_logo.h"

#include "archive_index/hpi_index.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "platform/version.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

// A QPointer, so it turns null by itself once the window is destroyed; reportStartupProgress tests
// it, which makes reports after closing do nothing. Load sets it and unload clears it.
QPointer<FrmStartup> OpenWindow;

// Each bar is drawn as a row of cells 9 pixels wide, and every bar is one cell high.
constexpr int CellWidth = 9;
constexpr int CellHeight = 14;
const QColor Blue(0, 0, 255);
const QColor Grey(0x80, 0x80, 0x80);

// Builds the section library from the indexed archives, reporting to the Sections bar.
void loadSectionLibrary() { LoadSectionLibrary(reportStartupProgress); }

// The box starts ticked, and LoadSettings then sets it from the stored setting.
QCheckBox* tickBox(const char* name, const char* caption, const char* tip, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setChecked(true);
    return box;
}

// A black strip one cell high; drawBar paints its cells into the box's image.
PictureBox* bar(const char* name, int x, int y, int width, QWidget* parent)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(name);
    box->setBackColor(Qt::black);
    box->setGeometry(x, y, width, CellHeight);
    return box;
}

// All three text roles are set, so one call colours the caption of a QLabel and of a QCheckBox
// alike.
void setTextColor(QWidget* label, const QColor& color)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::ButtonText, color);
    colors.setColor(QPalette::Text, color);
    label->setPalette(colors);
}

} // namespace

void reportStartupProgress(int16_t pType, int32_t Value, int32_t Max)
{
    if (OpenWindow)
        OpenWindow->Update(pType, Value, Max);
}

FrmStartup::FrmStartup(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("FrmStartup");
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    // The fixed size works out to 447 by 145 pixels.
    setFixedSize(6705 / 15, 2175 / 15);

    LblFiles = new QLabel("Files", this);
    LblFiles->setObjectName("LblFiles");
    LblFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblFiles->setGeometry(156, 36, 49, 17);
    LblSections
        = tickBox("LblSections", "Sections", "Deselect to skip auto-loading of TA sections.", this);
    LblSections->setGeometry(148, 68, 65, 17);
    LblFeatures
        = tickBox("LblFeatures", "Features", "Deselect to skip auto-loading of TA features.", this);
    LblFeatures->setGeometry(148, 100, 65, 17);
    QFont small("Arial");
    small.setPointSizeF(8.25);
    for (QWidget* label : { static_cast<QWidget*>(LblFiles), static_cast<QWidget*>(LblSections),
             static_cast<QWidget*>(LblFeatures) }) {
        label->setFont(small);
        setTextColor(label, Blue);
    }
    ProgressFiles = bar("ProgressFiles", 216, 36, 116, this);
    ProgressSections = bar("ProgressSections", 216, 68, 143, this);
    ProgressFeatures = bar("ProgressFeatures", 216, 100, 181, this);

    auto* logo = new QLabel(this);
    logo->setObjectName("Image1");
    logo->setGeometry(8, 20, 120, 68);
    logo->setPixmap(startupLogo(logo->size()));
    auto* title = new QLabel(QStringLiteral("Quorvane %1").arg(QuorvaneVersion), this);
    title->setObjectName("Label1");
    QFont bold = small;
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(8, 100, 121, 13);
    setTextColor(title, Qt::white);
    auto* caption = new QLabel("Map editor", this);
    caption->setObjectName("Label2");
    QFont tiny("Arial");
    tiny.setPointSizeF(6.75);
    caption->setFont(tiny);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(8, 116, 125, 13);
    setTextColor(caption, Qt::white);

    // A single shot of 1500 ms that closes the window. Initialize starts it after the last loading
    // step, and because Run sets WA_DeleteOnClose, closing also deletes the window.
    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(1500);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { close(); });
    mRedraw = new QTimer(this);
    mRedraw->setSingleShot(true);
    connect(mRedraw, &QTimer::timeout, this, [this] { DrawProgress(); });
}

void FrmStartup::Run(QWidget* owner)
{
    // Load runs the whole indexing and loading before Run returns. The window then deletes itself
    // when Timer closes it.
    auto* window = new FrmStartup(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Load();
}

FrmStartup* FrmStartup::current() { return OpenWindow; }

void FrmStartup::Load()
{
    // Set before any loading starts, so that every report from the loaders reaches this window.
    OpenWindow = this;
    LoadSettings();
    pFiles = pSections = pFeatures = 0;
    // The window is cut along its top-right corner, below the Features bar.
    const int t = 100 + CellHeight, h = height();
    // With t = 114 and h = 145, the edge runs diagonally from (320,0) to (434,114). Everything
    // right of x = 434 falls outside the mask as well.
    setMask(QRegion(QPolygon({ { 0, 0 }, { 320, 0 }, { 434, t }, { 434, h }, { 0, h } })));
    DrawProgress();
    // Undone in unload, whichever way the window ends.
    ui::SetBusy(true);
    centreOnScreen(*this);
    show();
    // Lets the window paint before the blocking loading begins.
    ui::DoEvents();
    Initialize();
}

void FrmStartup::Initialize()
{
    IndexGameArchives(reportStartupProgress);
    // The tick boxes are read when their step comes: they stay live while the archives load.
    if (LblSections->isChecked())
        loadSectionLibrary();
    // The tabs are built even when loading was skipped, from whatever the library holds.
    SectionLibrary.CreateTabs();
    if (LblFeatures->isChecked())
        LoadFeatureLibrary(reportStartupProgress);
    FeatureLibrary.CreateTabs();
    // The bars as the loading left them, before the window waits to close.
    if (mRedraw->isActive())
        DrawProgress();
    Timer->start();
}

void FrmStartup::Update(int16_t pType, int32_t Value, int32_t Max)
{
    float* target = pType == 0 ? &pFiles
        : pType == 1           ? &pSections
        : pType == 2           ? &pFeatures
                               : nullptr;
    // Computed in 64 bits so the multiplication itself cannot overflow. For example, Value 3 and
    // Max 12 give 300 / 12, which is 25 percent.
    const int64_t product = int64_t(Value) * 100;
    // A product past 32 bits is an error, and errors here are ignored.
    if (product > INT32_MAX || product < INT32_MIN)
        return;
    // A pType outside 0..2 stores nothing, but a drawing is still requested. A Max of 0 counts as
    // complete.
    if (target)
        *target = Max == 0 ? 100.0f : float(double(product) / Max);
    requestProgress();
}

// The bars are drawn, and window events run, at the pace of a loop of many short steps: the
// libraries report every one of their thousands of items, and a drawing for each cost far more
// than loading the item. A report that comes too soon is drawn once the interval is up.
void FrmStartup::requestProgress()
{
    const qint64 interval = ui::EventPaceInterval;
    // On the first report mLastDrawn is not yet valid, so since equals interval and the bars are
    // drawn at once. With 20 ms elapsed of a 50 ms interval, the timer would be set for 30 ms.
    const qint64 since = mLastDrawn.isValid() ? mLastDrawn.elapsed() : interval;
    if (since >= interval)
        DrawProgress();
    else if (!mRedraw->isActive())
        mRedraw->start(int(interval - since));
}

void FrmStartup::DrawProgress()
{
    // This drawing covers any held-back one, so the timer stops and the interval counts from now.
    mRedraw->stop();
    mLastDrawn.start();
    drawBar(pFiles, LblFiles, ProgressFiles);
    drawBar(pSections, LblSections, ProgressSections);
    drawBar(pFeatures, LblFeatures, ProgressFeatures);
    // Also lets the tick boxes be clicked while loading goes on.
    ui::DoEvents();
}

void FrmStartup::drawBar(float p, QWidget* label, PictureBox* bar)
{
    // A label turns grey once its bar is complete.
    setTextColor(label, p == 100 ? Grey : Blue);
    QPainter painter(&bar->image());
    const int w = bar->width();
    // For ProgressFiles, 116 wide, cells start at x = 0, 9, …, 108, which is 13 cells. At p = 50,
    // x = 54 gives 46.6 ≤ 50 and is red, while x = 63 gives 54.3 and stays black, so 7 cells are
    // red.
    for (int x = 0; x < w; x += CellWidth) {
        QColor cell = Qt::black;
        // Only exactly 100 turns the bar green. A p of 0 keeps every cell black, including the one
        // at x = 0.
        if (p == 100)
            cell = Qt::green;
        else if (p != 0 && float(x * 100) / float(w) <= p)
            cell = Qt::red;
        painter.fillRect(x, 0, CellWidth, CellHeight, cell);
    }
    bar->update();
}

void FrmStartup::LoadSettings()
{
    LblFeatures->setChecked(startup_settings::LoadFeatures.read());
    LblSections->setChecked(startup_settings::LoadSections.read());
}

void FrmStartup::SaveSettings()
{
    ui::SettingsBatch written;
    startup_settings::LoadFeatures.write(LblFeatures->isChecked());
    startup_settings::LoadSections.write(LblSections->isChecked());
}

// The destructor calls unload too. The mUnloaded test makes a close followed by destruction save
// and restore only once.
FrmStartup::~FrmStartup() { unload(); }

void FrmStartup::unload()
{
    if (mUnloaded)
        return;
    mUnloaded = true;
    // Saving here keeps a tick box changed during loading for the next start.
    SaveSettings();
    ui::SetBusy(false);
    // OpenWindow is cleared only when it still points here, so a newer window is left registered.
    if (OpenWindow == this)
        OpenWindow = nullptr;
}

void FrmStartup::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void FrmStartup::paintEvent(QPaintEvent*)
{
    // The bevel along the window's edges and its cut corner.
    QPainter painter(this);
    // Lighter lines are drawn first and darker ones further out. The diagonals run parallel to the
    // mask's cut edge, 10 and 4 pixels inside it.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(144, 8, 144, 136);
    painter.drawLine(144, 136, 424, 136);
    painter.drawLine(144, 8, 0, 8);
    painter.drawLine(310, 0, 424, 114);
    painter.drawLine(424, 114, 424, 137);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawLine(316, 0, 430, 114);
    painter.drawLine(430, 114, 430, 141);
    painter.drawLine(430, 140, 0, 140);
}
