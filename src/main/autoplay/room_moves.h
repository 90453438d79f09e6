// What a player knows of the treatment rooms, written once for the autoplay and for the tests:
// where each tool acts, what it is brought onto, how long a room takes between steps, and the
// order of the steps. Plain data in design units and seconds (spa_moves.h, pimple_moves.h,
// mixer_moves.h); each player finds the targets in its own view of the scene.
#pragma once

namespace glimmora::moves {

// A point, or an offset between two, in design units.
struct Point {
    float x, y;
};

// Where a held tool acts, relative to the finger that holds it, is its reach: a player learns
// it by watching where the tool works. This puts the finger where the tool acts on `target`.
constexpr Point fingerFor(Point target, Point reach) {
    return {target.x - reach.x, target.y - reach.y};
}

}  // namespace glimmora::moves
