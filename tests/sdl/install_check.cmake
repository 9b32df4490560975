# Installs the build into a temporary prefix and checks that the desktop
# files land where desktops look and that their validators accept them.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P install_check.cmake
# Prints "SKIPPED: ..." (which CTest reports as a skip) when a validator is
# missing; tools/deps.sh installs desktop-file-utils and appstream.
set(id org.fizzworks.Fizzworks)
find_program(DESKTOP_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_VALIDATE OR NOT APPSTREAMCLI)
  message("SKIPPED: desktop-file-validate or appstreamcli is not installed (Debian: desktop-file-utils, appstream)")
  return()
endif()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(expected
  bin/fizzworks
  share/applications/${id}.desktop
  share/icons/hicolor/scalable/apps/${id}.svg
  share/metainfo/${id}.metainfo.xml
  share/fizzworks/assets/art/shell/logo.svg
  share/fizzworks/assets/sound/clips.json
  share/fizzworks/scenes/project.json)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

execute_process(COMMAND ${DESKTOP_VALIDATE} ${prefix}/share/applications/${id}.desktop
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate:\n${out}")
endif()
file(READ ${prefix}/share/applications/${id}.desktop desktop)
if(NOT desktop MATCHES "Categories=Game;KidsGame;" OR NOT desktop MATCHES "Icon=${id}")
  message(FATAL_ERROR "the desktop entry lacks its categories or icon:\n${desktop}")
endif()

# The installed binary runs.
execute_process(COMMAND ${prefix}/bin/fizzworks --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed fizzworks does not run:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message("the install validates: ${prefix}")
