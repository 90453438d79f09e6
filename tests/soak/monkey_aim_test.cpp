// The monkey's aim in the hall: the drags it offers seat the customer who waits and bring her
// the tool she asks for, sloppy as they are, and it offers none where there is nothing to do.
#include "main/monkey/monkey_aim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/driver_test_support.h"
#include "platform/engine.h"
#include "platform/services/random.h"

namespace glimmora::testing {
namespace {

std::string point(eng::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", p.x, p.y);
    return text;
}

// Plays a drag as a finger does: down, ten moves, up, then half a second for what follows.
void play(Driver& driver, const ChildsDrag& d) {
    ok(driver, "down " + point(d.from) + " 0");
    ok(driver, "frames 1");
    for (int i = 1; i <= 10; ++i) {
        const float f = static_cast<float>(i) / 10;
        ok(driver,
           "move " +
               point({d.from.x + (d.to.x - d.from.x) * f, d.from.y + (d.to.y - d.from.y) * f}) +
               " 0");
        ok(driver, "frames 1");
    }
    ok(driver, "up " + point(d.to) + " 0");
    ok(driver, "frames 30");
}

std::string runningClass(Driver& driver) {
    eng::Scene* running = driver.engine().director().getCurrentScene();
    return running ? running->layerClassName() : "";
}

TEST(MonkeyAim, ItsDragsSeatTheWaitingCustomerAndBringHerTheTool) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    eng::Random random(3);
    HallAim aim;
    // The first level: one customer, who needs the facial.
    ok(driver, "scene Hall");
    EXPECT_FALSE(aim.drag(driver.engine().director(), random)) << "nobody is in the hall yet";

    // She comes in and sits down on a waiting chair: a drag takes her to a station. Some land
    // off the mark; a few tries are enough.
    std::optional<ChildsDrag> drag;
    for (int frame = 0; frame < 20 * 60 && !drag; ++frame) {
        ok(driver, "frames 1");
        drag = aim.drag(driver.engine().director(), random);
    }
    ASSERT_TRUE(drag) << "no drag offered for the customer who waits";
    const auto seated = [&] { return driver.state()["layers"]["Hall"]["seatedFlag"][0] == true; };
    for (int tries = 0; tries < 6 && !seated() && drag; ++tries) {
        play(driver, *drag);
        drag = aim.drag(driver.engine().director(), random);
    }
    ASSERT_TRUE(seated()) << "the drags offered did not seat her";

    // Seated, she asks for the facial: a drag brings a tool of the panel onto her, most
    // often the one she asks for.
    for (int tries = 0; tries < 8 && runningClass(driver) == "Hall"; ++tries) {
        drag = aim.drag(driver.engine().director(), random);
        ASSERT_TRUE(drag) << "no drag offered for the seated customer";
        play(driver, *drag);
    }
    EXPECT_EQ(runningClass(driver), "SpaView") << "the tools brought did not start her facial";
    EXPECT_EQ(driver.state()["globals"]["WhichSpaLevel"], 1);
    // Outside the hall it offers nothing.
    EXPECT_FALSE(aim.drag(driver.engine().director(), random));
    EXPECT_FALSE(aim.reward(driver.engine().director(), random));
}

}  // namespace
}  // namespace glimmora::testing
