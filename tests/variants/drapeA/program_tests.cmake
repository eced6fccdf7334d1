# This program's own cases in the shared tests (cmake/DrapePrograms.cmake).
# The first frame of a context draws the centre cube filled, every later one as wire.
set(${program}_pictures
  "first --frames 1 --camera 20,0,0,-3,2"
  "fallen --frames 300 --camera 20,0,0,-3,2"
  "ball_keys --frames 260 --camera 20,0,0,-3,2 --keys ${CMAKE_CURRENT_LIST_DIR}/ball.keys")
