// The frame every treatment room shares: the initialisation order, the customer portrait with
// its blink, the coin box, the skip button, the menu button, the back key, the settings panel,
// the particle layer and the completion popup with its Done button, and the four ways out.
// Leans on SceneLayer for touch and the back key, on ParticleSetup and SettingPanel.
//
// How a room is written on it:
//   - Derive from TreatmentRoom and pass a RoomSpec (its own values of the frame) to the
//     constructor. init() is the frame's: it builds everything in the shared order and calls
//     the room's hooks at their places:
//        startEntryVoice()      the opening voice line (step 6)
//        addAfterCharacter(f)   face-bound sprites that draw between the face and the brows
//        buildContent()         the room's own nodes, after the portrait (step 8)
//        buildToolPanel()       after the skip button (step 10; the spa room's panels)
//        finishInit()           after the menu button, the last step
//   - Touches: the frame tests the Done and the skip buttons on every touch that begins, then
//     calls onRoomTouchBegan(); override SceneLayer's onTouchMoved / onTouchEnded as usual.
//     touchPoint() is the touch in the room's space.
//   - While a tool is held: hideControls(); when it is put back or its step is done:
//     showControls(). The skip button is the room's to shrink, hide or show (skipButton());
//     hidden, it takes no taps.
//   - Last step done: showCompletion() with the room's CompletionStyle.
//   - Tap to move (a parent's option, room_taps.cpp): the room says whether a tool is in hand
//     (toolInHand(), the node a ring of light goes round). A touch that picks a tool up
//     without moving keeps it in hand; the next touch is a move to where it comes down, and
//     while that finger stays down and still a move comes every frame (rubbing).
//   - The menu button (method_level) and the back key leave for a new hall by themselves.
//
// What a new room touches besides its own folder (rooms/<room>/: the view on this frame, cut
// into layout, touch and steps) and its pictures and sounds in assets/:
//   - here: its id (kSpaRoomId, ...);
//   - app/scene_factories.h and launch/scene_factories.cpp: its factory, and its class for tools;
//   - hall/hall_rooms.h: its row (its tool's picture and home, its request icon, its factory,
//     its decoration, which hall_treatment.cpp draws); hall/hall_layout.h: kTools, the icons'
//     places in the bubble (kIconPoints) and the levels that hand out the new tool;
//   - main/autoplay/: <room>_moves.h (where a player touches, in what order: the autoplay and the
//     tests both play from it), <room>_play.cpp (its sign and its play), its Screen in
//     screens.h, its sign and play in rooms.h and its row in rooms.cpp;
//   - tests/rooms/: its player (<room>_player.h, on <room>_moves.h) and its row in
//     room_players.h;
//   - docs/driver.md: its layer's fields.
#pragma once

#include <memory>

#include "app/game_state.h"
#include "app/scene_layer.h"
#include "platform/core/label.h"
#include "platform/core/menu.h"
#include "platform/core/sprite.h"

namespace glimmora {

class ParticleSetup;
class SettingPanel;

// Room ids, as whichLevel keeps them.
inline constexpr int kSpaRoomId = 1;
inline constexpr int kMixerRoomId = 2;
inline constexpr int kPimpleRoomId = 3;

// Where the portrait parts that differ between rooms go (design units).
struct PortraitPlaces {
    eng::Vec2 brow;
    eng::Vec2 towel;
};
inline constexpr PortraitPlaces kSpaPortrait{{385, 609}, {388, 710}};
inline constexpr PortraitPlaces kPimplePortrait{{385, 600}, {389, 708}};

// A room's own values of the frame.
struct RoomSpec {
    int roomId;                   // kSpaRoomId, kMixerRoomId or kPimpleRoomId
    const char* analyticsScreen;  // "Glimmora_SpaView", ...
    const char* background;       // full-screen image at z 0
    bool keyBackAtStart;          // false: the back key comes on 1.5 s after the start
    bool touchAtStart;
    float touchOnAfter;  // > 0: TouchOn once after this many seconds
    int particleZ;
    eng::NodeRef<ParticleSetup>* particleGlobal;  // null: the room keeps its own only
    eng::NodeRef<SettingPanel>* panelGlobal;
    bool rereadCoins;  // re-read "CoinCollect" into CountCoincollect (and write it back)
    int coinZ;
    // Portrait: null for a room without one (no face layer either).
    const PortraitPlaces* portrait;
    int faceZ;
    float faceSqueezeY;     // vertical scale of the face layer
    eng::Vec2 faceOffset;   // position of the face layer
    int popupZ;             // the completion popup layer's z
    const char* popupFont;  // font of the popup's second line ("Arial" or "")
    bool fitPopupText;      // shrink the second line to 300 units when it is wider
};

// The completion step: a phase burst at the centre, the skip button gone, the popup grown.
struct CompletionStyle {
    float burstDelay;    // seconds
    const char* voice;   // played at once; null: none
    float popupDelay;    // seconds before the popup starts growing
    float popupScale;    // the popup layer's scale when shown
    float popupSeconds;  // how long it takes to grow
    bool showControls;   // showControls() first
};

class TreatmentRoom : public SceneLayer {
  public:
    explicit TreatmentRoom(const RoomSpec& spec) : spec_(spec) {}

    bool init() final;
    void keyBackClicked() override;
    // The frame's own fields (tap to move), after SceneLayer's; rooms add theirs after it.
    bool inspectFields(eng::FieldInspector& out) const override;
    // The menu button: leaves for a new hall.
    void method_level();

  protected:
    // ---- hooks (see the file comment) ----
    virtual void startEntryVoice() = 0;
    // The timer key under which a room may delay its opening voice.
    static constexpr const char* kEntrySoundKey = "EntrySound";
    virtual void addAfterCharacter(eng::Layer& /*face*/) {}
    virtual void buildContent() = 0;
    virtual void buildToolPanel() {}
    virtual void finishInit() {}
    virtual void onRoomTouchBegan() {}
    // The tool in hand now (what a ring goes round), or null. Tap to move needs it.
    virtual const eng::Node* toolInHand() const { return nullptr; }

    // ---- what rooms use ----
    // HideSettingPanel and the menu out of the way / ShowSettingPanel and the menu back home.
    void hideControls();
    void showControls();
    void showCompletion(const CompletionStyle& style);
    // The blink frozen with the eyes shown closed, and back to blinking.
    void freezeEyesClosed();
    void thawEyes();

    const RoomSpec& spec() const { return spec_; }
    // The full-screen image at z 0 (a room may switch its image).
    eng::Sprite* background() const { return background_; }
    eng::Sprite* skipButton() const { return skip_; }
    eng::Menu* menu() const { return menu_; }
    ParticleSetup* particles() const { return particles_; }
    SettingPanel* settingPanel() const { return panel_; }
    // Null in a room without a portrait.
    eng::Layer* faceLayer() const { return face_; }
    eng::Sprite* eyeLashes() const { return eyeLash_; }
    eng::Sprite* closedEyes() const { return closedEyes_; }
    eng::Sprite* smile() const { return smile_; }  // shown at Done
    eng::Layer* completionLayer() const { return popup_; }
    eng::Sprite* doneButton() const { return done_; }

    void onTouchBegan() final;
    // The parent's tap to move, as the room opened.
    bool tapToMove() const { return tapToMove_; }

  public:
    void ccTouchesMoved(const eng::TouchSet& touches) override;
    void ccTouchesEnded(const eng::TouchSet& touches) override;
    void ccTouchesCancelled(const eng::TouchSet& touches) override;

  private:
    void buildCoinBox();
    void buildPortrait();
    void buildSkipButton();
    void buildCompletionPopup();
    void buildMenuButton();
    // The Done and skip buttons' taps; each acts only while no action runs on it.
    void tapDone();
    void tapSkip();
    void leaveForNewHall();
    // room_taps.cpp
    void buildTaps();
    // Before the room sees a touch that begins: whether it puts down a tool kept in hand.
    void beginTouch();
    // After: a tool kept in hand goes where the finger came down.
    void placeKeptTool();
    void rub();
    void showRing(const eng::Node& around);
    void hideRing();

    RoomSpec spec_;
    eng::Sprite* background_ = nullptr;
    ParticleSetup* particles_ = nullptr;
    SettingPanel* panel_ = nullptr;
    eng::Layer* face_ = nullptr;
    eng::Sprite* eyeLash_ = nullptr;
    eng::Sprite* smile_ = nullptr;
    eng::Sprite* closedEyes_ = nullptr;
    eng::Sprite* skip_ = nullptr;
    eng::Layer* popup_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::Sprite* done_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItemImage* menuButton_ = nullptr;

    // Tap to move.
    bool tapToMove_ = false;
    bool keptByTap_ = false;           // a tool is in hand with no finger on the screen
    const eng::Node* kept_ = nullptr;  // which one (compared, never dereferenced)
    bool fingerDown_ = false;
    bool placing_ = false;  // the touch under way put a kept tool down
    bool movedThisFrame_ = false;
    eng::Vec2 touchStart_;
    float touchTravel_ = 0.f;  // design units
    eng::Sprite* ring_ = nullptr;
};

}  // namespace glimmora
