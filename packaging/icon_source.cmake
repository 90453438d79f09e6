# The one image the desktop icon is drawn from, at every size: the art's square SVG of the icon,
# installed as the scalable icon too. A picture of the built pack (a PNG under
# ${CMAKE_BINARY_DIR}/assets/) may stand in for it: it is then set on a square tile.
set(GLIMMORA_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/art/Glimmora_icon.svg)
