# Builds the page with npm and turns folders into compressed C++ tables.

if(CMAKE_CROSSCOMPILING)
  # The tool runs during the build, so it is built for the build machine.
  include(ExternalProject)
  set(build_tools ${CMAKE_BINARY_DIR}/build-tools)
  ExternalProject_Add(build_tools
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools
    BINARY_DIR ${build_tools}/build
    INSTALL_DIR ${build_tools}
    CMAKE_ARGS -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON # the inner build is incremental; this way it follows the tool's source
    BUILD_BYPRODUCTS ${build_tools}/bin/embed_files)
  set(EMBED_FILES_COMMAND ${build_tools}/bin/embed_files)
  set(EMBED_FILES_TARGET build_tools)
else()
  add_executable(embed_files ${CMAKE_CURRENT_LIST_DIR}/../tools/embed_files.cpp)
  target_link_libraries(embed_files PRIVATE PkgConfig::BROTLI)
  set(EMBED_FILES_COMMAND embed_files)
  set(EMBED_FILES_TARGET embed_files)
endif()

# plumwick_build_page(UI_DIR OUT_STAMP): `npm run build` whenever a page source changes.
function(plumwick_build_page ui_dir out_stamp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/page-build.stamp)
  if(PLUMWICK_BUILD_PAGE)
    file(GLOB_RECURSE page_inputs CONFIGURE_DEPENDS
      ${ui_dir}/src/* ${ui_dir}/assets/* ${ui_dir}/public/* ${ui_dir}/vite-plugins/*)
    file(GLOB page_configs CONFIGURE_DEPENDS ${ui_dir}/tsconfig*.json)
    list(APPEND page_inputs ${page_configs} ${ui_dir}/index.html ${ui_dir}/vite.config.ts ${ui_dir}/package.json)
    find_program(NPM npm REQUIRED)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${NPM} run build --silent
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      WORKING_DIRECTORY ${ui_dir}
      DEPENDS ${page_inputs}
      COMMENT "Building the page")
  else()
    # Built beforehand by someone else, so the file names are settled by configure time.
    file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${ui_dir}/dist/*)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${ui_dir}/dist/index.html ${page_files})
  endif()
  set(${out_stamp} ${stamp} PARENT_SCOPE)
endfunction()

# plumwick_embed(FUNCTION DIR DEPENDENCY OUT_SOURCE): a source defining FUNCTION()
# with every file below DIR, regenerated when DEPENDENCY changes or, without one,
# when the files do. A folder that is rewritten during the build (the page, whose
# chunk names are hashed) must come with a DEPENDENCY standing for it: a list of
# its files taken at configure time would name files the rebuild has deleted.
function(plumwick_embed function dir dependency out_source)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  set(inputs "")
  if(dependency STREQUAL "")
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${dir}/*)
  endif()
  add_custom_command(OUTPUT ${source}
    COMMAND ${EMBED_FILES_COMMAND} ${source} ${function} ${dir}
    DEPENDS ${EMBED_FILES_TARGET} ${EMBED_FILES_COMMAND} ${dependency} ${inputs}
    COMMENT "Embedding ${dir}")
  set(${out_source} ${source} PARENT_SCOPE)
endfunction()
