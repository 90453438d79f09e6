// The customers' faces: calm as she comes in, worried and then anxious as her patience runs
// low, smiling while seated and after each treatment, beaming at her reward and as she leaves
// served, sad when she leaves unserved.
#include "hall/hall.h"

namespace glimmora {

using namespace hall;

void Hall::showFace(Customer& c, Face face) {
    if (c.face == face) return;
    c.face = face;
    const char* name = kFaceAnimation[static_cast<size_t>(face)];
    for (Pose p : {kStanding, kSitting}) c.pose(p)->setAnimation(kFaceTrack, name, false);
}

void Hall::updateFaces() {
    for (int i = 0; i < customerCount_; ++i) {
        Customer& c = customer(i);
        Face face = c.seatedFlag ? Face::Smile : Face::Calm;
        if (c.leaving) {
            face = c.treatmentsLeft == 0 ? Face::Beam : Face::Sad;
        } else if (c.sprite(CustomerSprite::RewardBubble)->isVisible()) {
            face = Face::Beam;
        } else if (c.patienceBar->isVisible()) {
            const float p = c.patienceBar->getPercentage();
            if (p < kAnxiousBelow)
                face = Face::Anxious;
            else if (p < kWorriedBelow)
                face = Face::Worried;
        }
        showFace(c, face);
    }
}

}  // namespace glimmora
