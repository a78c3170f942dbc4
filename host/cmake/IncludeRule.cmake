# Checks the host's one-way include rule and names every file that breaks it:
# outside src/platform/ a file includes the C++ standard library, the portable
# libraries listed here and the host's own folders, never a backend's header;
# src/core/ includes only src/core/.
#   cmake -DSOURCE_DIR=<host/src> -P IncludeRule.cmake

set(portable_library_headers "^(nlohmann/|brotli/|archive\\.h$|archive_entry\\.h$|sodium\\.h$)")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp)
set(broken "")
foreach(source IN LISTS sources)
  if(source MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      # A standard header has a bare name (<vector>, <cstdint>).
      if(NOT header MATCHES "^[a-z_]+$" AND NOT header MATCHES "${portable_library_headers}")
        string(APPEND broken "\n  ${source}: <${header}>")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^platform/" OR (source MATCHES "^core/" AND NOT header MATCHES "^core/"))
        string(APPEND broken "\n  ${source}: \"${header}\"")
      endif()
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "includes that break the host's include rule:${broken}")
endif()
