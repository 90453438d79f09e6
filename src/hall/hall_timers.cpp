// The hall's clocks: every customer's patience, the countdown after a treatment, the reward
// and its collection, and the level progress that each collection moves up. All of it runs as
// actions on the hall's own nodes, so it stands still while a room or the pause popup is up.
#include <algorithm>
#include <limits>
#include <string>

#include "app/game_state.h"
#include "app/saved_keys.h"
#include "app/scaling.h"
#include "fx/hint_animation.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace glimmora {

using namespace hall;

namespace {
constexpr int kProgressRunTag = 78;
}

void Hall::runHintCheck() {
    // Once a play; with the parent's hints every time, on every play, not only the first.
    if (leaving_ || hintMode_ || (load(kIsHint, hallLevel_) != 0 && !hintsEveryTime_)) return;
    save(kIsHint, hallLevel_, 1);
    hintMode_ = true;
    // From the customer called in last to the first station.
    const eng::Vec2 from = customer(customersToCome_).figure()->getPosition();
    showHint(from, stationPoint(1));
}

void Hall::showHint(eng::Vec2 from, eng::Vec2 to) {
    hint_->OneWayHintAnimation(0.f, from.x, from.y, to.x, to.y,
                               std::numeric_limits<unsigned>::max(), 1);
}

void Hall::DecresProgress(int i) {
    runHintCheck();
    Customer& c = customer(i);
    c.sprite(CustomerSprite::RequestBubble)->setVisible(true);
    c.sprite(CustomerSprite::PatienceFrame)->setVisible(true);
    c.patienceBar->setVisible(true);

    // The bar is her whole patience for the visit: it resumes from where it was frozen.
    const float p = c.patienceBar->getPercentage();
    const float left =
        p * kPatienceSecondsPerPercent * (relaxedPatience_ ? kRelaxedPatienceFactor : 1.f);
    c.patienceBar->runAction(eng::ProgressFromTo::create(left, p, 0.f));
    // Relaxed, the first levels' customers wait on with an empty bar until they are served.
    if (relaxedPatience_ && hallLevel_ <= kLastLevelNobodyLeaves) return;
    c.figure()->runAction(eng::Sequence::create(wait(left), call([this, i] {
                                                    eng::Engine::current().audio().playEffect(
                                                        kUnservedSound);
                                                    GirlExit(i);
                                                })));
}

void Hall::startCountdown(int i) {
    Customer& c = customer(i);
    eng::SkeletonNode* figure = c.figure();

    auto popup = eng::Sprite::create(kCountdownImage);
    popup->setPosition(kCountdownPos);
    figure->addChild(popup, kCountdownZ);
    popup->runAction(eng::Sequence::create(wait(kTreatmentSeconds), eng::RemoveSelf::create()));

    c.countdown = kCountdownStart;
    auto label =
        eng::Label::create("00:0" + std::to_string(c.countdown), "Arial", kCountdownFontSize);
    label->setColor(eng::kBlack);
    label->setPosition(kCountdownPos);
    figure->addChild(label, kCountdownZ);
    c.countdownLabel = label;
    label->runAction(eng::Sequence::create(wait(kTreatmentSeconds), eng::RemoveSelf::create()));
    label->runAction(
        eng::Sequence::create(wait(kCountdownTick), call([this, i] { DecreaseTimer(i); })));
}

void Hall::DecreaseTimer(int i) {
    Customer& c = customer(i);
    // Its own action calls this: the label is there.
    const eng::LabelPtr label = c.countdownLabel.lock();
    if (!label) return;
    --c.countdown;
    label->setString("00:0" + std::to_string(c.countdown));
    if (c.countdown != 0) {
        label->runAction(
            eng::Sequence::create(wait(kCountdownTick), call([this, i] { DecreaseTimer(i); })));
        return;
    }
    // The last tick cancels the 10-s hide and lets "00:00" linger a moment instead.
    label->stopAllActions();
    label->runAction(eng::Sequence::create(wait(kCountdownLinger), eng::RemoveSelf::create()));
}

void Hall::HidePopup(int i) {
    Customer& c = customer(i);
    c.coinLabel->setString(std::to_string(c.customerCoins));
    for (eng::Node* n :
         {static_cast<eng::Node*>(c.sprite(CustomerSprite::RewardBubble)),
          static_cast<eng::Node*>(c.sprite(CustomerSprite::RewardStar)),
          static_cast<eng::Node*>(c.earnedLabel), static_cast<eng::Node*>(c.coinLabel),
          static_cast<eng::Node*>(c.sprite(CustomerSprite::CollectIcon))})
        n->setVisible(true);
}

void Hall::collectRewards(eng::Vec2 p) {
    eng::Engine& engine = eng::Engine::current();
    tapProbe_->setPosition(p);
    const eng::Rect reach = tapProbe_->getBoundingBox();
    const int step = customerCount_ > 0 ? 100 / customerCount_ : 0;
    for (int i = 0; i < customerCount_; ++i) {
        Customer& c = customer(i);
        eng::Sprite* icon = c.sprite(CustomerSprite::CollectIcon);
        const eng::Vec2 at =
            convertToNodeSpace(c.figure()->convertToWorldSpace(icon->getPosition()));
        if (!icon->isVisible() || !reach.containsPoint(at)) continue;

        engine.audio().playEffect(kTapSound);
        for (eng::Node* n : {static_cast<eng::Node*>(c.earnedLabel),
                             static_cast<eng::Node*>(c.sprite(CustomerSprite::RewardBubble)),
                             static_cast<eng::Node*>(c.sprite(CustomerSprite::RewardStar)),
                             static_cast<eng::Node*>(icon), static_cast<eng::Node*>(c.coinLabel)})
            n->setVisible(false);

        CountCoincollect += c.customerCoins;
        save(kCoinCollect, CountCoincollect);

        engine.audio().playEffect(kRewardSound);
        auto burst = eng::ParticleSystem::create(kRewardParticles);
        burst->setPosition(p);
        addChild(burst, kRewardParticlesZ);
        burst->setAutoRemoveOnFinish(true);
        burst->runAction(eng::MoveTo::create(kRewardFlightSeconds,
                                             designPos(kCoinBoxTarget.x, kCoinBoxTarget.y)));

        if (c.treatmentsLeft == 0) GirlExit(i);
        raiseProgress(step);
    }
}

void Hall::raiseProgress(int step) {
    // The delay runs on the hall itself, so that a later step's run on the bar, which
    // replaces the one under way, cannot cancel a step still waiting for its turn.
    pendingProgress_ += step;
    runAction(eng::Sequence::create(wait(kProgressDelay), call([this, step] {
                                        pendingProgress_ -= step;
                                        progressGoal_ += static_cast<float>(step);
                                        levelProgress_->stopActionByTag(kProgressRunTag);
                                        auto run = eng::ProgressFromTo::create(
                                            kProgressRunSeconds, levelProgress_->getPercentage(),
                                            progressGoal_);
                                        run->setTag(kProgressRunTag);
                                        levelProgress_->runAction(run);
                                    })));
}

float Hall::earnedProgress() const {
    const eng::Action* run = levelProgress_->getActionByTag(kProgressRunTag);
    const float resting = run && !run->isDone() ? progressGoal_ : levelProgress_->getPercentage();
    return std::clamp(resting + static_cast<float>(pendingProgress_), 0.f, 100.f);
}

}  // namespace glimmora
