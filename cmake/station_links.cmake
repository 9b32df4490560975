# fizz_refuse_station_links(<station>...): stops the configure when the
# library of one station (fizz_<station>) links the library of another, in
# whatever form (plain, whole-archive, a generator expression). A station
# depends on the engine, the shell, the station toolkit and the run state
# only; what it needs from an earlier station is in the run state.
function(fizz_refuse_station_links)
  set(stations ${ARGN})
  set(failures "")
  foreach(station ${stations})
    if(NOT TARGET fizz_${station})
      continue()
    endif()
    get_target_property(links fizz_${station} LINK_LIBRARIES)
    get_target_property(iface fizz_${station} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${iface})
      foreach(other ${stations})
        if(NOT other STREQUAL station AND link MATCHES "(^|[,:;<>])fizz_${other}($|[,>;])")
          string(APPEND failures "\n  fizz_${station} links ${link}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "a station links another station (it may use the run state, src/run, "
      "and the station toolkit only):${failures}")
  endif()
endfunction()
