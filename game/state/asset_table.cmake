# The game's asset table (asset_table.def) as the build reads it, for the page: which sounds the page
# brings after its first frame (the looped music) and which it must carry from the start (every other
# sound). CMake runs again when the table changes.
#   yokero_page_sounds(LATER FIRST): the two lists of file names inside 音楽/, each in the table's order.
function(yokero_page_sounds later_out first_out)
  set(table ${PROJECT_SOURCE_DIR}/game/state/asset_table.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^YOKERO_(CLIP|SOUND_FILE)\\(")
  set(later)
  set(first)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^YOKERO_(CLIP\\([A-Za-z0-9_]+, |SOUND_FILE\\()\"([^\"]+)\", (k[A-Za-z]+)\\)$")
      message(FATAL_ERROR "${table}: a sound's row that the build cannot read: ${row}")
    endif()
    if(CMAKE_MATCH_3 STREQUAL "kLoopedMusic")
      list(APPEND later ${CMAKE_MATCH_2})
    else()
      list(APPEND first ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${later_out} ${later} PARENT_SCOPE)
  set(${first_out} ${first} PARENT_SCOPE)
endfunction()
