#include "rooms/pimple_test_support.h"

#include "platform/engine.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora::testing {

using nlohmann::json;

void PimpleTest::open(int look, int level) {
    run("global SelectedCharacter " + std::to_string(look));
    run("global SelectedLevel " + std::to_string(level));
    run("scene PimpleView");
}

void PimpleTest::openOverHall(int look, int level) {
    run("scene Hall");
    run("global SelectedCharacter " + std::to_string(look));
    run("global SelectedLevel " + std::to_string(level));
    // What the hall does when the pimple tool reaches a customer: the room over the hall.
    driver_->engine().director().pushScene(PimpleView::scene());
    frames(1);
    ASSERT_EQ(state()["running"], "PimpleView");
}

json PimpleTest::mark(int m) {
    // The picked-germ sprites on the picker share the images of marks 10..12; the marks come
    // first in drawing order.
    return node("texture=injury_" + std::to_string(m) + ".png");
}

void PimpleTest::tap(Pt p) {
    press(p);
    lift(p);
}

void PimpleTest::pressTool(int d) {
    press(centre(tool(d)));
}

void PimpleTest::moves(Pt finger, int n) {
    for (int i = 0; i < n; ++i) move(finger);
}

double PimpleTest::firstEffect(const std::string& file, double since) {
    const json log = logSince(since);
    for (const json& e : log["sounds"])
        if (e["op"] == "effect" && e["file"] == file) return e["t"].get<double>();
    return -1;
}

void PimpleTest::tapPimple() {
    tap(centre(node("texture=Pimple.png")));
    ASSERT_EQ(node("texture=Pimple_Tool.png")["opacity"], 255);
}

void PimpleTest::lensToPimple() {
    // The lens follows the room's point unconverted inside the face layer: its box meets the
    // pimple's (both in the face layer's space) when the finger is the pimple's layer position
    // less the lens's offset.
    const json pimple = node("texture=Pimple.png");
    const Pt inFace{pimple["pos"][0].get<float>(), pimple["pos"][1].get<float>()};
    const Pt finger = fingerFor(inFace, pimple_reach::kLens);
    press(centre(node("texture=Pimple_Tool.png")));
    ASSERT_TRUE(room()["lensHeld"].get<bool>());
    move(finger);
    lift(finger);
    ASSERT_EQ(node("texture=Main_Panel.png")["scale"][0], 1.0);
}

void PimpleTest::applyOintment() {
    pressTool(1);
    const Pt finger = fingerFor(centre(mark(1)), pimple_reach::kOintment);
    move(finger);
    lift(finger);  // touch is off: the lift is not delivered
    ASSERT_EQ(room()["selectedTool"], 0);
    wait(3.5);
    ASSERT_EQ(tool(2)["opacity"], 255);
}

void PimpleTest::suckMarks() {
    pressTool(2);
    for (int m : {3, 4}) moves(fingerFor(centre(mark(m)), pimple_reach::kSuction), 51);
    lift(fingerFor(centre(mark(4)), pimple_reach::kSuction));
    ASSERT_EQ(tool(3)["opacity"], 255);
}

void PimpleTest::sprayMarks() {
    pressTool(3);
    Pt finger{};
    for (int m : {5, 6, 7}) {
        finger = fingerFor(centre(mark(m)), pimple_reach::kSpray);
        move(finger);
    }
    lift(finger);
    ASSERT_EQ(room()["sprayDone"], 3);
    ASSERT_EQ(node("texture=Cut_dumy_machin.png")["opacity"], 255);
}

void PimpleTest::tapLaser() {
    // The laser target lies over the part of slot 4 that shows above the bottom edge.
    const json icon = tool(4);
    tap({centre(icon).x - 10, 40});
    wait(2.1);
    ASSERT_EQ(tool(5)["opacity"], 255);
}

void PimpleTest::pickGerms() {
    for (int g = 0; g < 3; ++g) {
        pressTool(5);
        const Pt finger = fingerFor(centre(mark(10 + g)), pimple_reach::kPicker);
        move(finger);
        lift(finger);
        ASSERT_EQ(room()["germsDone"], g + 1);
        wait(1.05);  // touch comes back 1 s after a pick
    }
}

void PimpleTest::playSteps(Step from, Step to) {
    for (int s = static_cast<int>(from); s < static_cast<int>(to); ++s) {
        switch (static_cast<Step>(s)) {
            case Step::Pimple:
                tapPimple();
                break;
            case Step::Lens:
                lensToPimple();
                break;
            case Step::Ointment:
                applyOintment();
                break;
            case Step::Suction:
                suckMarks();
                break;
            case Step::Spray:
                sprayMarks();
                break;
            case Step::Laser:
                tapLaser();
                break;
            case Step::Germs:
                pickGerms();
                break;
            case Step::Done:
                return;
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace glimmora::testing
