// The customers' faces, played on the figures' second track: calm on arrival, worried past half
// her patience and anxious past a quarter, smiling once seated and after a treatment, beaming at
// her reward and as she leaves served, sad when she leaves unserved. Track 0 keeps her motion.
#include <algorithm>
#include <functional>

#include "hall/hall_play.h"
#include "platform/engine.h"
#include "platform/skeleton/skeleton_node.h"

namespace glimmora::testing {
namespace {

class Faces : public HallPlay {
  protected:
    // What the standing and the sitting figure show on the face track.
    json faces(int i) const {
        auto onTrack = [](const json& skeleton) {
            const json& tracks = skeleton["tracks"];
            return tracks.size() > 1 ? tracks[1] : json();
        };
        return json::array({onTrack(figure(i)), onTrack(pose(i, 1))});
    }
    static json both(const char* face) { return json::array({face, face}); }
    double patience(int i) const { return child(figure(i), 11)["percent"].get<double>(); }

    // The world boxes of the faces shown (a seated customer's is on her sitting pose).
    std::vector<eng::Rect> faceBoxes() {
        std::vector<eng::Rect> faces;
        std::function<void(const eng::Node&)> visit = [&](const eng::Node& n) {
            const auto* s = eng::nodeCast<eng::SkeletonNode>(&n);
            if (s && n.isShown() && n.getOpacity() > 0) {
                std::vector<eng::Vec2> v = s->getAttachmentVertices("face");
                for (eng::Vec2& p : v) p = n.convertToWorldSpace(p);
                if (!v.empty()) faces.push_back(around(v));
            }
            for (const eng::NodePtr& c : n.getChildren()) visit(*c);
        };
        visit(*driver().engine().director().getRunningScene());
        return faces;
    }
    static eng::Rect around(const std::vector<eng::Vec2>& points) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const eng::Vec2 p : points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return eng::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The largest share of a shown face's box that a shown picture of the image covers.
    float faceCoveredBy(const std::string& texture, size_t pictures) {
        const json shown = run("nodes texture=" + texture + " shown=true")["nodes"];
        EXPECT_EQ(shown.size(), pictures) << texture;
        const std::vector<eng::Rect> faces = faceBoxes();
        EXPECT_FALSE(faces.empty());
        float most = 0;
        for (const json& picture : shown) {
            const json& b = picture["bbox"];
            for (const eng::Rect& face : faces) {
                const float w = std::min(face.maxX(), b[0].get<float>() + b[2].get<float>()) -
                                std::max(face.minX(), b[0].get<float>());
                const float h = std::min(face.maxY(), b[1].get<float>() + b[3].get<float>()) -
                                std::max(face.minY(), b[1].get<float>());
                if (w > 0 && h > 0)
                    most = std::max(most, w * h / (face.size.width * face.size.height));
            }
        }
        return most;
    }
};

TEST_F(Faces, AWaitingCustomerGrowsWorriedThenAnxiousAndLeavesSad) {
    open(1);
    waitForArrival(0);
    frames(1);
    EXPECT_EQ(faces(0), both("Face_Calm"));
    EXPECT_EQ(figure(0)["tracks"][0], "Walk_Step_2");
    EXPECT_EQ(pose(0, 1)["tracks"][0], "Idle_Happy_EB");

    ASSERT_TRUE(waitFor([&] { return patience(0) < 51; }, 20));
    EXPECT_EQ(faces(0), both("Face_Calm"));
    ASSERT_TRUE(waitFor([&] { return patience(0) < 49; }, 1));
    EXPECT_EQ(faces(0), both("Face_Worried"));
    ASSERT_TRUE(waitFor([&] { return patience(0) < 24; }, 5));
    EXPECT_EQ(faces(0), both("Face_Anxious"));

    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 5));
    frames(1);
    EXPECT_EQ(faces(0), both("Face_Sad"));
    EXPECT_EQ(pose(0, 1)["tracks"][0], "Idle_Happy_EB") << "her motion goes on underneath";
}

TEST_F(Faces, ASeatedCustomerSmilesAndBeamsAtHerReward) {
    open(1);
    waitForArrival(0);
    dragToStation(0, 1);
    ASSERT_EQ(hall()["seatedFlag"][0], true);
    frames(1);
    EXPECT_EQ(faces(0), both("Face_Smile"));

    run("wait 0.35");  // touch rests after a drop
    giveTool(count("treatmentsLeft", 0), 0);
    frames(1);
    pressDone();
    EXPECT_EQ(faces(0), both("Face_Smile")) << "during her treatment";
    run("wait 10.05");
    ASSERT_EQ(child(figure(0), 25)["visible"], true);
    EXPECT_EQ(faces(0), both("Face_Beam"));
    tapReward(0);
    frames(1);
    EXPECT_EQ(faces(0), both("Face_Beam")) << "she leaves served";
}

// The countdown after her treatment stands above her head, so that her smile shows: its bubble
// covers at most a sliver of her face's box, in the back row and in the front.
TEST_F(Faces, TheCountdownAfterHerTreatmentStandsClearOfHerFace) {
    open(2);
    waitForArrival(0);
    dragToStation(0, 1);
    run("wait 0.35");
    waitForArrival(1);
    dragToStation(1, 4);
    run("wait 0.35");
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "back row" : "front row");
        giveTool(count("treatmentsLeft", i), i);
        frames(1);
        pressDone();
        frames(2);
        EXPECT_LE(faceCoveredBy("Timer_Pop_Up.png", size_t(i + 1)), 0.1f);
        run("wait 0.35");
    }
}

}  // namespace
}  // namespace glimmora::testing
