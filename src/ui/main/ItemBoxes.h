/*
 * Joins each of the Advanced page's sixteen item check boxes to the key it is remembered under and
 * to the bool member of Corvane::TrashOptionsStruct it stands for. MainWindow walks kItemBoxes to
 * restore the boxes when the other pages open and to save them on closing, so a box listed here is
 * remembered without further code in those two places.
 */
#pragma once

#include "MainWindow.h"
#include "preferences/Trash.h"

// The Advanced page's item check boxes, in the field order of the trash options: each with the
// setting that remembers it and the trash option it sets.
struct ItemBox {
    // Key read and written through the settings store; renaming one makes the box lose its
    // remembered state, because the old key is then never read.
    const char *settingKey;
    // Pointer to member: for a TrashOptionsStruct value o, o.*option is the field this box stands
    // for.
    bool Corvane::TrashOptionsStruct::*option;
    // Pointer to a const MainWindow accessor; (window->*box)() yields the check box, as the loops
    // in MainWindow.cpp call it.
    QCheckBox *(MainWindow::*box)() const;
};

// Sixteen entries, one for each ItemBox row of the Advanced page table; the loops that read it do
// not depend on their order.
inline constexpr ItemBox kItemBoxes[] = {
    {.settingKey = "Trash Pro Tools Prefs",
     .option = &Corvane::TrashOptionsStruct::ProToolsPrefs,
     .box = &MainWindow::CheckBoxProToolsPrefs},
    {.settingKey = "Trash Pro Tools Plist",
     .option = &Corvane::TrashOptionsStruct::ProToolsPlist,
     .box = &MainWindow::CheckBoxProToolsPlist},
    {.settingKey = "Trash Pro Tools Miscellaneous",
     .option = &Corvane::TrashOptionsStruct::MiscSettings,
     .box = &MainWindow::CheckBoxMiscSettings},
    {.settingKey = "Trash Pro Tools Workspace",
     .option = &Corvane::TrashOptionsStruct::Workspace,
     .box = &MainWindow::CheckBoxWorkspace},
    {.settingKey = "Trash Pro Tools DSI Preferences",
     .option = &Corvane::TrashOptionsStruct::DSIPrefs,
     .box = &MainWindow::CheckBoxDSIPrefs},
    {.settingKey = "Trash Pro Tools Updater Preferences",
     .option = &Corvane::TrashOptionsStruct::UpdaterProperties,
     .box = &MainWindow::CheckBoxUpdaterProperties},
    {.settingKey = "Trash Pro Tools Cache",
     .option = &Corvane::TrashOptionsStruct::ProToolsCache,
     .box = &MainWindow::CheckBoxProToolsCache},
    {.settingKey = "Trash Pro Tools AAX Plugin Cache Old Type",
     .option = &Corvane::TrashOptionsStruct::AAXPluginCacheOld,
     .box = &MainWindow::CheckBoxAAXPluginCacheOld},
    {.settingKey = "Trash Pro Tools AAX Plugin Cache New Type",
     .option = &Corvane::TrashOptionsStruct::AAXPluginCacheNew,
     .box = &MainWindow::CheckBoxAAXPluginCacheNew},
    {.settingKey = "Trash Pro Tools Wave Cache",
     .option = &Corvane::TrashOptionsStruct::WaveCache,
     .box = &MainWindow::CheckBoxWaveCache},
    {.settingKey = "Trash Pro Tools com.avid.ProTools Cache",
     .option = &Corvane::TrashOptionsStruct::ComAvidProTools,
     .box = &MainWindow::CheckBoxComAvidProTools},
    {.settingKey = "Trash Waves Plugin Cache",
     .option = &Corvane::TrashOptionsStruct::WavesCache,
     .box = &MainWindow::CheckBoxWavesCache},
    {.settingKey = "Trash Pro Tools Last Used PIO",
     .option = &Corvane::TrashOptionsStruct::LastUsedPIO,
     .box = &MainWindow::CheckBoxLastUsedPIO},
    {.settingKey = "Trash Pro Tools Audio MIDI Preferences",
     .option = &Corvane::TrashOptionsStruct::AudioMIDISetup,
     .box = &MainWindow::CheckBoxAudioMIDISetup},
    {.settingKey = "Trash Pro Tools By Host MIDI",
     .option = &Corvane::TrashOptionsStruct::ByHostMIDI,
     .box = &MainWindow::CheckBoxByHostMIDI},
    {.settingKey = "Trash Pro Tools Core Audio Settings",
     .option = &Corvane::TrashOptionsStruct::CoreAudio,
     .box = &MainWindow::CheckBoxCoreAudio},
};
