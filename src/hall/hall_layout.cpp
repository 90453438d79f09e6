// Building the hall: every customer with her four poses and what she carries, the entrance,
// the stations, the panel and the top bar, the waiting spots and the requests. The order of
// insertion matters where z-orders tie (the door and the chairs draw over a customer at z 1).
#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/multi_language.h"
#include "app/scaling.h"
#include "hall/hall.h"
#include "hall/hall_rooms.h"
#include "platform/engine.h"

namespace glimmora {

using namespace hall;

namespace {

// Callers count on both ends being possible results: randomInt(1, 2) has to be able to pick either
// starting chair on level 2.
int randomInt(int lo, int hi) {
    return eng::Engine::current().random().uniformInt(lo, hi);
}

// "%s%d.json" / "%s%d.atlas" with a pose prefix and the look number.
std::string poseFile(const char* format, Pose pose, int look) {
    // The longest name made here, "Standing_girl_4.atlas", has 21 characters; snprintf would cut a
    // name that outgrew the buffer rather than overrun it.
    char name[64];
    std::snprintf(name, sizeof name, format, kPosePrefixes[pose], look);
    return name;
}

eng::SkeletonNodePtr makePose(Pose pose, int look) {
    auto node = eng::SkeletonNode::create(poseFile("%s%d.json", pose, look),
                                          poseFile("%s%d.atlas", pose, look), 1.f);
    // The looping motion takes track 0, which leaves kFaceTrack free for showFace to change her
    // expression without stopping the walk.
    node->setAnimation(0, kPoseAnimations[pose], true);
    return node;
}

eng::LabelPtr blackLabel(const std::string& text, float size) {
    auto label = eng::Label::create(text, "Arial", size);
    label->setColor(eng::kBlack);
    return label;
}

// Waiting chair (1-based) that follows `chair` for the next customer on levels 3 and up: the
// chairs run in the cycles 1, 3, 5, 1 and 2, 4, 2; chair 6 can only be the first.
int nextChair(int chair) {
    // No chair is followed by itself, so two customers with neighbouring indexes, who are called
    // in one after the other, get different chairs. Starting from 6 the run is 6, 1, 3, 5, 1;
    // starting from 4 it is 4, 2, 4.
    if (chair == 4) return 2;
    if (chair <= 3) return chair + 2;
    return 1;
}

}  // namespace

// Builds slot i as one tree: the standing figure hangs in the hall and everything else hangs in
// the figure, so moving or hiding the figure takes it all along. The slot keeps plain pointers,
// good only while the nodes stay in that tree.
void Hall::buildCustomer(int i) {
    const Scales sc = scales();
    Customer& c = customer(i);
    // Drawn once and shared by all four poses, so she stays the same girl when the walk swaps one
    // pose for another.
    c.look = randomInt(1, kLooks);

    auto figure = makePose(kStanding, c.look);
    figure->setScale(sc.sx, sc.sy);
    figure->setPosition(designPos(kFigureHome.x, kFigureHome.y));
    addChild(figure, 1);
    // Stays hidden until the Show step of GirlEntry.
    figure->setVisible(false);
    c.poseFigures[kStanding] = figure.get();

    for (const CustomerSpriteRow& row : kCustomerSprites) {
        auto sprite = eng::Sprite::create(row.image);
        // Only the request bubble's row asks for the layout's factors; the other rows are taken as
        // they are, in the figure's own space.
        sprite->setPosition(row.scaledPos ? designPos(row.pos.x, row.pos.y) : row.pos);
        sprite->setScale(row.scaleX, row.scaleY);
        sprite->setVisible(row.shown);
        figure->addChild(sprite, row.z, row.tag);
        // Filed by the row's enum value, not its place in the table, so rows can be reordered. A
        // value without a row would leave a null pointer that sprite() hands out unchecked.
        c.sprites[static_cast<size_t>(row.which)] = sprite.get();
    }

    auto bar = eng::ProgressTimer::create(eng::Sprite::create(kPatienceImage));
    bar->setPosition(kPatiencePos);
    bar->setPercentage(100.f);
    // updateFaces reads the percentage only while the bar is visible, so a hidden bar has no
    // effect on her face.
    bar->setVisible(false);
    figure->addChild(bar, kOverPosesZ, kPatienceTag);
    c.patienceBar = bar.get();

    auto earned = blackLabel(TesselMultiLanguageString("Earned"), kRewardFontSize);
    earned->setFitBox(kEarnedBox);
    earned->setPosition(kEarnedPos);
    earned->setVisible(false);
    figure->addChild(earned, kOverPosesZ, kEarnedTag);
    c.earnedLabel = earned.get();

    auto coins = blackLabel("30", kRewardFontSize);
    coins->setPosition(kCoinLabelPos);
    coins->setVisible(false);
    figure->addChild(coins, kOverPosesZ, kCoinLabelTag);
    c.coinLabel = coins.get();

    // The other poses sit on the standing figure's origin (its content size is 0 x 0), and
    // only one pose is ever opaque at a time.
    for (Pose p : {kSitting, kSide, kBack}) {
        auto pose = makePose(p, c.look);
        pose->setPosition(0.f, 0.f);
        figure->addChild(pose, 1, p);
        // Hidden by opacity, not visibility, because GirlEntry and GirlExit swap poses with
        // opacity steps. Those steps set a node's own opacity, so the standing figure can be at 0
        // while a pose inside it shows.
        pose->setOpacity(0);
        c.poseFigures[p] = pose.get();
    }
}

void Hall::buildEntrance() {
    const Scales sc = scales();
    auto door = eng::Sprite::create(kDoorImage);
    // Kept as the shut position: slideDoor measures the open position from it and returns to it,
    // whatever point the door has reached.
    doorHome_ = designPos(kDoorPos.x, kDoorPos.y);
    door->setPosition(doorHome_);
    door->setScale(sc.sx, sc.sy);
    addChild(door, 1);
    hallDoor_ = door.get();

    auto probe = eng::Sprite::create(kTapProbeImage);
    probe->setPosition(designPos(kTapProbePos.x, kTapProbePos.y));
    probe->setScale(sc.sx / 2.f, sc.sy / 2.f);
    probe->setVisible(false);
    addChild(probe, 1);
    tapProbe_ = probe.get();

    for (int k = 0; k < kWaitingChairs; ++k) {
        auto chair = eng::Sprite::create(kWaitingChairImage);
        chair->setPosition(designPos(kWaitingChairPos[k].x, kWaitingChairPos[k].y));
        chair->setScale(sc.sx, sc.sy);
        addChild(chair, 1);
        waitingChairs_[static_cast<size_t>(k)] = chair.get();
    }
}

// Reads the positions of the waiting chairs, so buildEntrance has to run first.
void Hall::chooseWaitSpots() {
    if (customerCount_ == 0) return;
    const float drop = kWaitSpotDrop * scales().sy;
    auto spotAt = [&](int chair) {
        return waitingChairs_[static_cast<size_t>(chair - 1)]->getPosition() - eng::Vec2{0, drop};
    };
    if (hallLevel_ == 1) {
        customer(0).waitSpot = spotAt(randomInt(1, kWaitingChairs));
    } else if (hallLevel_ == 2) {
        const int first = randomInt(1, 2);  // chairs 1 and 3, or 2 and 4
        customer(0).waitSpot = spotAt(first);
        customer(1).waitSpot = spotAt(first + 2);
    } else {
        int chair = randomInt(1, kWaitingChairs);
        for (int i = 0; i < customerCount_; ++i) {
            customer(i).waitSpot = spotAt(chair);
            chair = nextChair(chair);
        }
    }
}

void Hall::AddTool() {
    if (hallLevel_ < 1 || hallLevel_ > kLevels) return;
    const LevelParams& level = kLevelTable[hallLevel_ - 1];
    toolCount_ = level.toolCount;
    for (int i = 0; i < customerCount_; ++i) {
        Customer& c = customer(i);
        // A table value of 0 means a draw for each customer: on level 6, with two tools, each
        // wants one or two treatments. The number also names the tool she needs next, so a request
        // of n always covers tools 1 to n.
        c.treatmentsLeft = level.treatments ? level.treatments : randomInt(1, toolCount_);
        eng::Sprite* bubble = c.sprite(CustomerSprite::RequestBubble);
        for (int j = 0; j < c.treatmentsLeft; ++j) {
            auto icon = eng::Sprite::create(kRooms[j].requestIcon);
            // The row follows the level's tool count, not her own number of treatments: with four
            // tools on the panel, a single request still sits at {36, 95}.
            icon->setPosition(kIconPoints[toolCount_ - 1][j]);
            bubble->addChild(icon, 0);
            c.requestIcons[static_cast<size_t>(j)] = icon.get();
        }
    }
}

void Hall::tintIcons(int i, int current) {
    // The icon of the tool she needs now in its colours, the others as black silhouettes.
    const Customer& c = customer(i);
    // Slots beyond her number of treatments were never filled and stay null, hence the check.
    // `current` is 1-based, so 0 turns every icon black.
    for (int j = 0; j < kTools; ++j) {
        eng::Sprite* icon = c.requestIcons[static_cast<size_t>(j)];
        if (icon) icon->setColor(j == current - 1 ? eng::kWhite : eng::kBlack);
    }
}

void Hall::buildStations() {
    const Scales sc = scales();
    for (int k = 0; k < kStations; ++k) {
        const eng::Vec2 at = designPos(kStationPos[k].x, kStationPos[k].y);
        auto marker = eng::Sprite::create(kStationMarkerImage);
        marker->setPosition(at);
        marker->setScale(sc.sx, sc.sy);
        marker->setVisible(false);
        // The marker is invisible at first, yet its opacity already carries the station's state:
        // 255 is free, 254 taken. Fading it for looks alone would change that state.
        marker->setOpacity(kStationFree);
        addChild(marker, 1);
        auto chair = eng::Sprite::create(kStationChairImage);
        chair->setPosition(at);
        chair->setScale(sc.s * kStationChairScale);
        addChild(chair, kStationChairZ[k]);
        // The order must match the fields of Station: marker, then chair.
        stations_[static_cast<size_t>(k)] = {marker.get(), chair.get()};
    }
    for (int k = 0; k < kStations; ++k) {
        auto table = eng::Sprite::create(kTableImage);
        table->setPosition(designPos(kTablePos[k].x, kTablePos[k].y));
        table->setScale(sc.sx, sc.sy);
        // Chairs and tables interleave by z: back chairs 4, back tables 6, front chairs 8, front
        // tables 10. Each table covers its own row's chairs, and the front row covers the back.
        addChild(table, kTableZ[k]);
    }
}

// Needs toolCount_, so AddTool has to run first.
void Hall::buildPanel() {
    const Scales sc = scales();
    for (const DecorRow& row : kDecor) {
        auto sprite = eng::Sprite::create(row.image);
        sprite->setPosition(designPos(row.pos.x, row.pos.y) + eng::Vec2{0, row.pixelsUp});
        sprite->setScale(sc.sx, sc.sy);
        addChild(sprite, 0);
    }
    for (int k = 1; k <= kTools; ++k) {
        const RoomRow& room = kRooms[k - 1];
        const ToolHome& home = room.toolHome;
        toolHomes_[static_cast<size_t>(k - 1)] =
            designPos(home.pos.x, home.pos.y) + eng::Vec2{0, home.pixelsUp};
        auto tool = eng::Sprite::create(room.toolImage);
        tool->setPosition(toolHomes_[static_cast<size_t>(k - 1)]);
        tool->setScale(sc.s);
        // All four tools are built on every level, so no entry of toolSprites_ is null; those
        // beyond the level's count are just hidden, as tool 4 is on level 8.
        tool->setVisible(k <= toolCount_);
        addChild(tool, kToolZ);
        toolSprites_[static_cast<size_t>(k - 1)] = tool.get();
    }
}

void Hall::buildTop() {
    const Scales sc = scales();
    auto counter = eng::Sprite::create(kCounterImage);
    counter->setPosition(designPos(kCounterPos.x, kCounterPos.y));
    counter->setScale(sc.s);
    addChild(counter, 0);

    // Takes customersToCome_ as it stands now; after that GirlEntry rewrites the label at each
    // entry.
    auto count = blackLabel(std::to_string(customersToCome_), kCountFontSize);
    count->setPosition(designPos(kCountLabelPos.x, kCountLabelPos.y));
    count->setScale(sc.s);
    addChild(count, kCountLabelZ);
    countLabel_ = count.get();

    auto coinBox = eng::Sprite::create(kCoinBoxImage);
    coinBox->setPosition(designPos(kCoinBoxPos.x, kCoinBoxPos.y));
    coinBox->setScale(sc.s);
    addChild(coinBox, kCoinBoxZ);

    auto pause = eng::Sprite::create(kPauseImage);
    pause->setPosition(designPos(kPausePos.x, kPausePos.y));
    pause->setScale(sc.s);
    // Must follow setScale, which sets both axes and would wipe out the squeeze.
    pause->setScaleY(sc.sy * kPauseSqueeze);
    addChild(pause, kPauseZ);
    pauseButton_ = pause.get();

    auto progress = eng::ProgressTimer::create(eng::Sprite::create(kProgressImage));
    progress->setPosition(designPos(kProgressPos.x, kProgressPos.y));
    progress->setScale(sc.s);
    progress->setPercentage(0.f);
    addChild(progress, kProgressZ);
    levelProgress_ = progress.get();
}

}  // namespace glimmora
