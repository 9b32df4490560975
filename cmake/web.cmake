# The browser build's own dependencies, used only when configured with
# emcc (the `web` preset): Box2D compiled from Debian's source package, the
# JSON headers from the host's package (header-only, copied so no host
# include folder reaches emcc), and the sound generator built for the host
# and run at build time, as in the desktop build.

# Box2D: the same 2.4.1 sources Debian's binary package is built from, so the
# overlap tests (and the state hashes) match the desktop build exactly.
set(FIZZ_BOX2D_SOURCE "${PROJECT_SOURCE_DIR}/build/box2d-src/box2d-2.4.1" CACHE PATH
    "Box2D 2.4.1 source folder (apt-get source box2d; tools/test web fetches it)")
if(NOT EXISTS "${FIZZ_BOX2D_SOURCE}/include/box2d/box2d.h")
  message(FATAL_ERROR "the web build needs Box2D's source in ${FIZZ_BOX2D_SOURCE}: run `tools/test web` "
                      "(it fetches it with apt-get source box2d) or set FIZZ_BOX2D_SOURCE")
endif()
file(GLOB_RECURSE fizz_box2d_sources CONFIGURE_DEPENDS "${FIZZ_BOX2D_SOURCE}/src/*.cpp")
add_library(fizz_box2d STATIC ${fizz_box2d_sources})
target_include_directories(fizz_box2d SYSTEM PUBLIC "${FIZZ_BOX2D_SOURCE}/include" PRIVATE "${FIZZ_BOX2D_SOURCE}/src")
add_library(box2d::box2d ALIAS fizz_box2d)

set(FIZZ_JSON_HEADERS "/usr/include/nlohmann" CACHE PATH "nlohmann-json3-dev's header folder")
file(COPY "${FIZZ_JSON_HEADERS}" DESTINATION "${PROJECT_BINARY_DIR}/json-include")
add_library(fizz_json INTERFACE)
target_include_directories(fizz_json SYSTEM INTERFACE "${PROJECT_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json ALIAS fizz_json)

add_library(Threads::Threads INTERFACE IMPORTED)  # one thread in the page

# The sound generator runs on the build machine: compiled with the host's
# compiler, not emcc.
set(FIZZ_HOST_CXX "c++" CACHE STRING "the build machine's C++ compiler (for the sound generator)")
set(FIZZ_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(FIZZ_SOUND_DIR "${FIZZ_GENERATED_DIR}/assets/sound")
file(GLOB fizz_soundgen_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/soundgen/*.cpp")
set(fizz_host_soundgen "${PROJECT_BINARY_DIR}/host/fizz_soundgen")
add_custom_command(
  OUTPUT "${fizz_host_soundgen}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/host"
  COMMAND ${FIZZ_HOST_CXX} -std=c++17 -O2 ${fizz_soundgen_sources} -o "${fizz_host_soundgen}"
          -lvorbisenc -lvorbisfile -lvorbis -logg
  DEPENDS ${fizz_soundgen_sources}
  COMMENT "Building the sound generator for the build machine"
  VERBATIM)
add_custom_command(
  OUTPUT "${FIZZ_SOUND_DIR}/clips.json"
  COMMAND "${fizz_host_soundgen}" "${FIZZ_SOUND_DIR}"
  DEPENDS "${fizz_host_soundgen}"
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(fizz_sounds ALL DEPENDS "${FIZZ_SOUND_DIR}/clips.json")

# The game catches exceptions (the JSON readers, the driver's commands);
# emcc leaves catching off unless asked.
add_compile_options(-fexceptions -Wno-unknown-warning-option)
add_link_options(-fexceptions)

# The subsystems are linked whole (their scripts register themselves);
# CMake knows no whole-archive link for emcc, wasm-ld has one.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
