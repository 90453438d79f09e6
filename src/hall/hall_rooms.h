// The treatment rooms as the hall knows them, one row a tool of the panel (tool k is row k - 1):
// the tool's picture and its home on the panel, its icon in a request bubble, the room it
// pushes over the hall, and the little scene of the treatment it leaves on the customer
// meanwhile (hall_treatment.cpp). A new room is a new row here, and its icon's places in
// kIconPoints.
#pragma once

#include "app/scene_factories.h"
#include "hall/hall_layout.h"

namespace eng {
class Node;
}

namespace glimmora::hall {

// Leave the treatment's little scene on her figure for the treatment's length.
void decorateFacial(eng::Node& figure);
void decorateSteam(eng::Node& figure);
void decorateMask(eng::Node& figure);
void decoratePimple(eng::Node& figure);

struct RoomRow {
    const char* toolImage;
    ToolHome toolHome;
    const char* requestIcon;
    eng::ScenePtr (*room)();
    int spaLevel;  // the spa's two treatments share one room (WhichSpaLevel picks); 0: not it
    void (*decorate)(eng::Node& figure);
};

inline constexpr RoomRow kRooms[kTools] = {
    {"PanelTool_0.png",
     {{395, 45}, 10},
     "DownPanelTool1.png",
     &scenes::spaRoom,
     1,
     &decorateFacial},
    {"PanelTool_1.png", {{488, 38}, 20}, "Tool_0_PopUp.png", &scenes::spaRoom, 2, &decorateSteam},
    {"PanelTool_2.png", {{567, 42}, 10}, "Tool_1_PopUp.png", &scenes::mixingRoom, 0, &decorateMask},
    {"PanelTool_3.png",
     {{657, 41}, 10},
     "Tool_3_PopUp.png",
     &scenes::pimpleRoom,
     0,
     &decoratePimple},
};

}  // namespace glimmora::hall
