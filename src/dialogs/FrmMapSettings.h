// The Map Settings dialog: the current map's mission settings and its sea level.
#pragma once

#include "document/ota_file.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NumberBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TabStrip;
class UpDown;

// Modal; made when it opens and destroyed when it closes. It works on copies of the map's
// settings and sea level: OK hands them back, Cancel and the close box drop them.
class FrmMapSettings : public QDialog
{
    Q_OBJECT

public:
    explicit FrmMapSettings(QWidget* parent = nullptr);

    // Opens the dialog over the current map and waits; true when OK handed the values back.
    // Nothing opens without a current map.
    static bool Show(QWidget* parent);

    // Fills the lists, then shows the current map's values; false when there is no map.
    bool Initialize();
    bool ShowSettings();
    void SaveSettings();
    // The water-damage box and its up-down are shown exactly while the box is ticked.
    void UpdateInterface();

    void TabSettings_Click();
    void chkImpassibleWater_Click();
    void chkWaterDoesDamage_Click();
    void CmdOK_Click();
    void CmdCancel_Click();

    // Slots of the map's settings: slot 0, which no setting uses, and one per setting.
    static constexpr size_t OTAValueSlots = ota::SettingCount + 1;
    // The working copies: the map's setting strings and its sea level.
    std::vector<std::string> OTAValues = std::vector<std::string>(OTAValueSlots);
    int32_t SeaLevel = 0;

    TabStrip* TabSettings;
    QWidget* FrameMap;
    QWidget* FrameSettings;
    QWidget* FrameSpecial;
    QLineEdit* TxtMissionName;
    QLineEdit* TxtMissionDescription;
    QComboBox* LstMemory;
    QComboBox* LstAIProfile;
    QComboBox* LstPlanet;
    QLineEdit* TxtPlayers;
    QLabel* LblSize;
    // Settings tab: min and max wind speed, tidal and solar strength, sea level, gravity,
    // surface and moho metal, with Scroll_0 to Scroll_7.
    std::array<NumberBox*, 8> Scroll {};
    QComboBox* LstMeteorWeapon;
    // Special tab: meteor radius, density, duration and interval, with ScrollMeteor_0 to _3.
    std::array<NumberBox*, 4> ScrollMeteor {};
    QCheckBox* chkImpassibleWater;
    QCheckBox* chkWaterDoesDamage;
    NumberBox* WaterDamage;
    QLineEdit* TxtWaterDamage;
    UpDown* ScrollWaterDamage;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;

private:
    QWidget* createMapFrame();
    QWidget* createSettingsFrame();
    QWidget* createSpecialFrame();
    // Every number box clamped into its range, as leaving it does.
    void clampNumberBoxes();
};
