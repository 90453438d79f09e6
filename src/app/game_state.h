// The game's process-wide state: plain globals that scenes read and write directly to hand
// state over to the next scene. Values live for the whole process; resetGlobals() (in
// globals_registry.h) puts them back to the values below.
#pragma once

#include "platform/core/node_ref.h"
#include "platform/core/types.h"

namespace glimmora {

class ParticleSetup;
class LanguageSelection;
class SettingPanel;

// Design size of every layout; 768 x 1024 from launch on.
extern eng::Size My_ScreenSize;
// Device-profile insets (design units): 44 on the phone sizes of the launch's table, else 0.
extern int I5_Width;
extern int I5_Height;
// Current language id: the column of the text table.
extern int LanguageID;
// Coin total; mirror of "CoinCollect".
extern int CountCoincollect;
// Highest unlocked level; mirror of "EnableLevel".
extern int EnableLevel;
// Level being played (1-based).
extern int SelectedLevel;
// Look number (1 to 4) of the customer sent to a room.
extern int SelectedCharacter;
// Spa treatment the spa room runs: 1 massage, 2 steam.
extern int WhichSpaLevel;
// Room that is open: 1 spa, 2 mask mixer, 3 pimple.
extern int whichLevel;
// Portrait-part numbers of the customer in a room.
extern int which_charecter;
extern int eye_ball;
extern int eye_back;
extern int eye_brow;
extern int Eye_Blinks;
extern int eye_lash;
extern int Char_Ear;
// Skip button unlocked (0 or 1); mirror of "SkipBtnTrue".
extern int IsSkipBtnTrue;
// Effects and music on (1) or off (0); never saved, so every process starts with both on.
extern int sfx;
extern int music;
// Height of the running scene in percent of the window, as the ad banner last reported it.
extern float ScalePixels;
extern bool isMainScreen;
extern bool isMultiLanguagePopupOpen;

// Layers of the current scene that other code reaches; null once the layer has gone.
extern eng::NodeRef<ParticleSetup> play_particle;
extern eng::NodeRef<LanguageSelection> MultiLanguage;
extern eng::NodeRef<LanguageSelection> MultiLanguage_level;
extern eng::NodeRef<ParticleSetup> tool_particle;
extern eng::NodeRef<SettingPanel> setting_pimple;
extern eng::NodeRef<ParticleSetup> mixer_tool_particle;
extern eng::NodeRef<SettingPanel> mixer_setting;
extern eng::NodeRef<SettingPanel> setting_spa;

}  // namespace glimmora
