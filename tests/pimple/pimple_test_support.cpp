#include "pimple/pimple_test_support.h"

#include <cstdio>

#include "platform/engine.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora::testing {

using nlohmann::json;

namespace {

std::string at(Pt p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", p.x, p.y);
    return text;
}

std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", t);
    return text;
}

// A game time as `log` takes it: a hair earlier, so that printing it rounded never skips the
// events of that very frame (frames are 1/60 s apart).
std::string since(double t) {
    return seconds(t - 1e-5);
}

}  // namespace

PimpleTest::PimpleTest() : driver_(std::make_unique<Driver>(optionsIn(folder_))) {}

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

json PimpleTest::node(const std::string& filters) {
    const json found = nodes(filters);
    EXPECT_FALSE(found.empty()) << "no node " << filters;
    return found.empty() ? json::object() : found.front();
}

json PimpleTest::mark(int m) {
    // The picked-germ sprites on the picker share the images of marks 10..12; the marks come
    // first in drawing order.
    return node("texture=injury_" + std::to_string(m) + ".png");
}

Pt PimpleTest::centre(const json& node) {
    const json& b = node["bbox"];
    return {b[0].get<float>() + b[2].get<float>() / 2, b[1].get<float>() + b[3].get<float>() / 2};
}

Pt PimpleTest::world(const json& node) {
    return {node["world"][0].get<float>(), node["world"][1].get<float>()};
}

void PimpleTest::press(Pt p) {
    run("down " + at(p));
    frames(1);
}

void PimpleTest::move(Pt p) {
    run("move " + at(p));
    frames(1);
}

void PimpleTest::lift(Pt p) {
    run("up " + at(p));
    frames(1);
}

void PimpleTest::tap(Pt p) {
    press(p);
    lift(p);
}

void PimpleTest::wait(double s) {
    run("wait " + seconds(s));
}

void PimpleTest::pressTool(int d) {
    press(centre(tool(d)));
}

void PimpleTest::moves(Pt finger, int n) {
    for (int i = 0; i < n; ++i) move(finger);
}

int PimpleTest::effects(const std::string& file, double from) {
    int n = 0;
    const json log = run("log " + since(from));
    for (const json& e : log["sounds"]) n += e["op"] == "effect" && e["file"] == file;
    return n;
}

double PimpleTest::firstEffect(const std::string& file, double from) {
    const json log = run("log " + since(from));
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
    const Pt finger = fingerFor(inFace, reach::kLens);
    press(centre(node("texture=Pimple_Tool.png")));
    ASSERT_TRUE(room()["lensHeld"].get<bool>());
    move(finger);
    lift(finger);
    ASSERT_EQ(node("texture=Main_Panel.png")["scale"][0], 1.0);
}

void PimpleTest::applyOintment() {
    pressTool(1);
    const Pt finger = fingerFor(centre(mark(1)), reach::kOintment);
    move(finger);
    lift(finger);  // touch is off: the lift is not delivered
    ASSERT_EQ(room()["selectedTool"], 0);
    wait(3.5);
    ASSERT_EQ(tool(2)["opacity"], 255);
}

void PimpleTest::suckMarks() {
    pressTool(2);
    for (int m : {3, 4}) moves(fingerFor(centre(mark(m)), reach::kSuction), 51);
    lift(fingerFor(centre(mark(4)), reach::kSuction));
    ASSERT_EQ(tool(3)["opacity"], 255);
}

void PimpleTest::sprayMarks() {
    pressTool(3);
    Pt finger{};
    for (int m : {5, 6, 7}) {
        finger = fingerFor(centre(mark(m)), reach::kSpray);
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
        const Pt finger = fingerFor(centre(mark(10 + g)), reach::kPicker);
        move(finger);
        lift(finger);
        ASSERT_EQ(room()["germsDone"], g + 1);
        wait(1.05);  // touch comes back 1 s after a pick
    }
}

void PimpleTest::playSteps(Step from, Step to) {
    using Play = void (PimpleTest::*)();
    constexpr Play kSteps[] = {&PimpleTest::tapPimple,     &PimpleTest::lensToPimple,
                               &PimpleTest::applyOintment, &PimpleTest::suckMarks,
                               &PimpleTest::sprayMarks,    &PimpleTest::tapLaser,
                               &PimpleTest::pickGerms};
    for (int s = static_cast<int>(from); s < static_cast<int>(to); ++s) {
        (this->*kSteps[s])();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void PimpleTest::tapDone() {
    tap(centre(node("texture=Complete_DoneBtn.png")));
}

}  // namespace glimmora::testing
