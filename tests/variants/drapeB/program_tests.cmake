# This program's own cases in the shared tests (cmake/DrapePrograms.cmake).
set(${program}_e2e_scene sphere)
set(${program}_pictures
  "fallen --frames 300 --camera 20,0,0,-2,-3"
  "node_keys --frames 300 --camera 20,0,0,-2,-3 --keys ${CMAKE_CURRENT_LIST_DIR}/nodes.keys")
