# This program's own cases in the shared tests (cmake/DrapePrograms.cmake).
set(${program}_e2e_scene push)
set(${program}_pushed_at_random ON)
set(${program}_pictures
  "seeded --frames 200 --seed 7 --camera 20,0,0,-2,-5"
  "reset_keys --frames 200 --seed 7 --camera 20,0,0,-2,-5 --keys ${CMAKE_CURRENT_LIST_DIR}/reset.keys")
