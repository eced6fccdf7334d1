# This program's own cases in the shared tests (cmake/DrapePrograms.cmake).
set(${program}_e2e_scene curtain)
set(${program}_pictures
  "first --frames 1 --camera 10,0,0,0,-3.5"
  "fallen --frames 300 --camera 10,0,0,0,-3.5")
