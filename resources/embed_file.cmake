# Writes a C++ source file that carries the bytes of one file.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cc> -DFUNCTION=<name> -P embed_file.cmake
# The source defines qlm::embedded::<name>(), declared in embedded_blobs.h,
# returning the bytes as a span over a constant array.
foreach(var INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_file.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  # A zero-length array is not valid C++; an empty resource is a mistake.
  message(FATAL_ERROR "embed_file.cmake: ${INPUT} is empty")
endif()

# 20 bytes a line keeps the lines under 100 columns.
string(REPEAT "[0-9a-f]" 40 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${lines}")

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time from resources/${input_name}; edit that file, not this one.\n"
  "#include \"resources/embedded_blobs.h\"\n\n"
  "namespace qlm::embedded {\n"
  "namespace {\n\n"
  "constexpr unsigned char kBytes[] = {\n${bytes}\n};\n\n"
  "}  // namespace\n\n"
  "std::span<const unsigned char> ${FUNCTION}() { return kBytes; }\n\n"
  "}  // namespace qlm::embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
