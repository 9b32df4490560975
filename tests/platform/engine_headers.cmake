# Game code sees only the engine's public headers: no file of the game's
# folders includes one the engine shares with its backends
# (engine/backend/...) or a module's private one (core/..., motion/...), and
# no public header includes either (so none reaches game code on the way).
# The engine itself includes nothing of the game or of the backends.
# Run by CTest with -DSRC=<src folder>.
set(hidden "#include \"(engine/backend/|core/|motion/|scene/|io/|draw/)")
set(outside "#include \"(backends/|ads/|automation/|shell/|station/|processing/|labeling/|filling/|packing/|delivery/|game\\.h)")

file(GLOB public_headers ${SRC}/engine/include/engine/*.h)
file(GLOB_RECURSE engine_files ${SRC}/engine/*.h ${SRC}/engine/*.cpp)
file(GLOB game_files ${SRC}/game.h ${SRC}/game.cpp)
file(GLOB game_dirs LIST_DIRECTORIES true ${SRC}/*)
foreach(dir ${game_dirs})
  get_filename_component(folder ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT folder MATCHES "^(engine|backends|automation)$")
    file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
    list(APPEND game_files ${files})
  endif()
endforeach()
if(NOT public_headers OR NOT game_files)
  message(FATAL_ERROR "no engine headers or no game files under ${SRC}: the check would see nothing")
endif()

set(failures "")
foreach(f ${public_headers} ${game_files})
  file(STRINGS ${f} hits REGEX "${hidden}")
  foreach(hit ${hits})
    string(APPEND failures "\n  ${f}: ${hit}")
  endforeach()
endforeach()
foreach(f ${engine_files})
  file(STRINGS ${f} hits REGEX "${outside}")
  foreach(hit ${hits})
    string(APPEND failures "\n  ${f}: ${hit} (the engine includes nothing outside it)")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "engine-private headers seen outside the engine:${failures}")
endif()
list(LENGTH game_files n)
message(STATUS "${n} game files and the public engine headers include no private engine header")
