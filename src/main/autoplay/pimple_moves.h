// The pimple room as a player plays it: tap the pimple, bring the lens onto it, then the five
// panel tools in turn on the marks of the close-up skin (ointment, suction, spray, the laser
// slot, the germ picker). The waits are the room's touch locks and hand-overs between steps.
#pragma once

#include "main/autoplay/room_moves.h"

namespace glimmora::moves::pimple {

// The steps, in the order the room asks for them.
enum class Step { Pimple, Lens, Ointment, Suction, Spray, Laser, Germs, Done };

inline constexpr const char* kPimple = "Pimple.png";
inline constexpr const char* kLens = "Pimple_Tool.png";
// The panel's tools are "Panel_tool<d>.png", d 1..5; the skin's marks "injury_<m>.png", m 1..12
// (10..12 the germs). The germs on the picker share the images of marks 10..12; the marks come
// first in drawing order.
inline constexpr const char* kToolPicture = "Panel_tool%d.png";
inline constexpr const char* kMarkPicture = "injury_%d.png";

// Where each tool's hit box sits relative to the finger that holds it.
namespace reach {
inline constexpr Point kLens{-70, 150};  // in the face's own space: the lens follows the finger
                                         // there, unconverted
inline constexpr Point kOintment{-50, -60};
inline constexpr Point kSuction{-160, 100};
inline constexpr Point kSpray{90, 150};
inline constexpr Point kPicker{80, 120};
}  // namespace reach

// A panel tool on marks: pressed, brought onto each mark by `moves` move events there, let go;
// either picked up anew for each mark (then the wait follows each lift) or held over all of
// them and let go on the last.
struct ToolStep {
    int tool;
    Point reach;
    int marks[3];
    int markCount;
    int moves;  // per mark: the suction counts moves
    bool eachMark;
    double wait;
};

// Touch goes off as the ointment lands, so its lift is not heard.
inline constexpr ToolStep kOintment{1, reach::kOintment, {1}, 1, 1, true, 3.5};
inline constexpr ToolStep kSuction{2, reach::kSuction, {3, 4}, 2, 51, false, 0};
inline constexpr ToolStep kSpray{3, reach::kSpray, {5, 6, 7}, 3, 1, false, 0};
// Touch comes back 1 s after a pick.
inline constexpr ToolStep kGerms{5, reach::kPicker, {10, 11, 12}, 3, 1, true, 1.05};

// The laser is tapped where its target lies: over the part of slot 4 that shows above the
// bottom edge.
inline constexpr int kLaserTool = 4;
inline constexpr Point kLaserTap{-10, 40};  // x from the slot's middle; y from the bottom edge
inline constexpr double kLaserWait = 2.1;

}  // namespace glimmora::moves::pimple
