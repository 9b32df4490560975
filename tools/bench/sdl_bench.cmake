# Benchmarks of the SDL desktop backend: start to first frame, frame time in
# the software renderer, peak memory over every scene. A separate
# executable: it needs the SDL backend, the game and the built app.
if(TARGET fizz_sdl AND TARGET fizzworks)
  add_executable(fizz_sdl_bench ${CMAKE_CURRENT_LIST_DIR}/sdl_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/malloc_count.cpp)
  target_link_libraries(fizz_sdl_bench PRIVATE fizz_sdl fizz_game fizz_automation benchmark::benchmark fizz_options)
  target_compile_definitions(fizz_sdl_bench PRIVATE FIZZ_APP_EXE="$<TARGET_FILE:fizzworks>"
    FIZZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" FIZZ_BINARY_DIR="${PROJECT_BINARY_DIR}"
    FIZZ_REPLAY_FILE="${FIZZ_PLAYTHROUGH}")
  add_dependencies(fizz_sdl_bench fizzworks fizz_sounds fizz_playthrough fizz_sdl_floor)
  # The floor FirstFrame compares the app with: one window, one frame, exit.
  find_package(SDL2 REQUIRED CONFIG)
  add_executable(fizz_sdl_floor ${CMAKE_CURRENT_LIST_DIR}/sdl_floor.cpp)
  target_link_libraries(fizz_sdl_floor PRIVATE SDL2::SDL2)
  target_compile_definitions(fizz_sdl_bench PRIVATE FIZZ_FLOOR_EXE="$<TARGET_FILE:fizz_sdl_floor>")
endif()
