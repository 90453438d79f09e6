// The customers' faces, played on the figures' second track: calm on arrival, worried past half
// her patience and anxious past a quarter, smiling once seated and after a treatment, beaming at
// her reward and as she leaves served, sad when she leaves unserved. Track 0 keeps her motion.
#include "hall/hall_play.h"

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

}  // namespace
}  // namespace glimmora::testing
