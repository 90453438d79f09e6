# The one image the desktop icon is drawn from, at every size. Today a picture of the built
# asset pack, set on a square tile; a square SVG drawn for the icon (in the art folder under
# assets/) takes its place as it is, and is installed as the scalable icon too.
set(GLIMMORA_ICON_SOURCE ${CMAKE_BINARY_DIR}/assets/Level_popup_star_1.png)
