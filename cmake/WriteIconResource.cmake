# Writes the resource script of the program icon from its PNG images: each
# image becomes an icon image resource (RT_ICON, which may hold a PNG image
# as it is), and a group icon resource (RT_GROUP_ICON) lists them, exactly
# what a resource compiler makes of an .ico file of those images.
#   cmake -DOUTPUT=<icon.rc> -DNAME=<resource name>
#         -DIMAGES=<size:file;size:file...> -P WriteIconResource.cmake
foreach(var OUTPUT NAME IMAGES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WriteIconResource.cmake: ${var} is not set")
  endif()
endforeach()

set(image_lines "")
set(group_entries "")
set(id 1)
list(LENGTH IMAGES count)
foreach(image IN LISTS IMAGES)
  string(REGEX MATCH "^([0-9]+):(.+)$" matched "${image}")
  if(NOT matched)
    message(FATAL_ERROR "WriteIconResource.cmake: bad image '${image}'")
  endif()
  set(size ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  file(SIZE "${file}" bytes)
  # A directory entry gives the width and the height in a byte each, 0
  # standing for 256.
  if(size EQUAL 256)
    set(size 0)
  elseif(size GREATER 256)
    message(FATAL_ERROR "WriteIconResource.cmake: ${file} is over 256 pixels")
  endif()
  math(EXPR width_and_height "${size} | (${size} << 8)")
  # 3 is RT_ICON.
  string(APPEND image_lines "${id} 3 \"${file}\"\n")
  # Width and height, colour count and reserved byte, planes, bits per
  # pixel, size in bytes (a double word), resource id.
  string(APPEND group_entries
         "  ${width_and_height}, 0, 1, 32, ${bytes}L, ${id},\n")
  math(EXPR id "${id} + 1")
endforeach()
string(REGEX REPLACE ",\n$" "\n" group_entries "${group_entries}")

# 14 is RT_GROUP_ICON: reserved, type 1 (icon), count, then the entries.
file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time by cmake/WriteIconResource.cmake.\n"
  "${image_lines}\n"
  "${NAME} 14\nBEGIN\n  0, 1, ${count},\n${group_entries}END\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
