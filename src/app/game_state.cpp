// Definitions of the game's globals with their initial values. These are the values a fresh
// process starts with; the registry copies them at start-up so resetGlobals() restores them.
#include "app/game_state.h"

namespace glimmora {

eng::Size My_ScreenSize{0.f, 0.f};
int I5_Width = 0;
int I5_Height = 0;
int LanguageID = 10;
int CountCoincollect = 0;
int EnableLevel = 0;
int SelectedLevel = 1;
int SelectedCharacter = 1;
int WhichSpaLevel = 0;
int whichLevel = 0;
int which_charecter = 1;
int eye_ball = 1;
int eye_back = 1;
int eye_brow = 1;
int Eye_Blinks = 1;
int eye_lash = 1;
int Char_Ear = 1;
int IsSkipBtnTrue = 0;
int sfx = 1;
int music = 1;
float ScalePixels = 100.f;
bool isMainScreen = false;
bool isMultiLanguagePopupOpen = false;

constinit eng::NodeRef<ParticleSetup> play_particle;
constinit eng::NodeRef<LanguageSelection> MultiLanguage;
constinit eng::NodeRef<LanguageSelection> MultiLanguage_level;
constinit eng::NodeRef<ParticleSetup> tool_particle;
constinit eng::NodeRef<SettingPanel> setting_pimple;
constinit eng::NodeRef<ParticleSetup> mixer_tool_particle;
constinit eng::NodeRef<SettingPanel> mixer_setting;
constinit eng::NodeRef<SettingPanel> setting_spa;

}  // namespace glimmora
