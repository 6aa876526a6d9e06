# SPDX-License-Identifier: MIT
# Rooms: each folder of src/ is a static library that may include only the rooms it declares
# (and what those declare, transitively). Rooms are declared bottom to top, so a room can only
# use rooms that exist already and the graph cannot have a cycle.
#
# Every room compiles against its own include view, build/<preset>/rooms/<room>/, holding
# links to the folders (or, for a folder that holds other rooms, the top-level headers) of the
# rooms it may see. An include of any other room is "No such file or directory" at build time.
# Tests, benchmarks and fuzz targets see all of src/.
#
# A manifest of the declarations is written for the layering test (cmake/check_layering.cmake),
# which also checks headers that no source of their room happens to include.

set(HOOPDROP_ROOMS "" CACHE INTERNAL "")
set(HOOPDROP_ROOM_MANIFEST "${CMAKE_BINARY_DIR}/rooms/manifest.cmake")
file(WRITE "${HOOPDROP_ROOM_MANIFEST}" "# Generated: the rooms, their folders and what each may see.\n")

# hoopdrop_room(<name> DIR <folder under src/> [FLAT] [USES <rooms>...] [LIBS <targets>...])
#   FLAT: the room is only the folder's own files (its subfolders are rooms of their own).
#   USES: rooms below this one that it includes; LIBS: third-party targets (public).
function(hoopdrop_room name)
  cmake_parse_arguments(R "FLAT" "DIR" "USES;LIBS" ${ARGN})
  if(NOT R_DIR)
    message(FATAL_ERROR "hoopdrop_room(${name}): DIR is required")
  endif()
  set(visible ${name})
  foreach(dep IN LISTS R_USES)
    if(NOT dep IN_LIST HOOPDROP_ROOMS)
      message(FATAL_ERROR "Room '${name}' uses '${dep}', which is not declared before it. "
                          "Rooms are declared bottom to top in src/CMakeLists.txt.")
    endif()
    list(APPEND visible ${HOOPDROP_ROOM_${dep}_VISIBLE})
  endforeach()
  list(REMOVE_DUPLICATES visible)

  set(HOOPDROP_ROOM_${name}_DIR "${R_DIR}" CACHE INTERNAL "")
  set(HOOPDROP_ROOM_${name}_FLAT "${R_FLAT}" CACHE INTERNAL "")
  set(src_dir "${CMAKE_SOURCE_DIR}/src/${R_DIR}")
  if(R_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS "${src_dir}/*.cpp")
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src_dir}/*.cpp")
  endif()
  set(target hd_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PRIVATE hoopdrop_warnings)
    set(scope PUBLIC)
  else()
    # A room that has no code yet still has its place in the order.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()

  # The include view: one link per visible room.
  set(view "${CMAKE_BINARY_DIR}/rooms/${name}")
  file(REMOVE_RECURSE "${view}")
  foreach(room IN LISTS visible)
    set(room_dir ${HOOPDROP_ROOM_${room}_DIR})
    set(room_src "${CMAKE_SOURCE_DIR}/src/${room_dir}")
    set(room_flat ${HOOPDROP_ROOM_${room}_FLAT})
    if(room_flat)
      file(GLOB headers CONFIGURE_DEPENDS "${room_src}/*.h")
      file(MAKE_DIRECTORY "${view}/${room_dir}")
      foreach(header IN LISTS headers)
        get_filename_component(header_name "${header}" NAME)
        file(CREATE_LINK "${header}" "${view}/${room_dir}/${header_name}" SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent "${view}/${room_dir}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${room_src}" "${view}/${room_dir}" SYMBOLIC)
    endif()
  endforeach()
  if(sources)
    target_include_directories(${target} PRIVATE "${view}")
  endif()

  foreach(dep IN LISTS R_USES)
    target_link_libraries(${target} ${scope} hd_${dep})
  endforeach()
  if(R_LIBS)
    target_link_libraries(${target} ${scope} ${R_LIBS})
  endif()

  set(HOOPDROP_ROOM_${name}_VISIBLE "${visible}" CACHE INTERNAL "")
  set(HOOPDROP_ROOMS ${HOOPDROP_ROOMS} ${name} CACHE INTERNAL "")
  file(APPEND "${HOOPDROP_ROOM_MANIFEST}"
       "list(APPEND ROOMS ${name})\nset(ROOM_${name}_DIR \"${R_DIR}\")\n"
       "set(ROOM_${name}_FLAT \"${R_FLAT}\")\nset(ROOM_${name}_VISIBLE \"${visible}\")\n")
endfunction()
