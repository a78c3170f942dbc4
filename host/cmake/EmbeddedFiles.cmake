# Builds the page with npm and turns folders into compressed C++ tables.

add_executable(embed_files ${CMAKE_CURRENT_LIST_DIR}/../tools/embed_files.cpp)
target_link_libraries(embed_files PRIVATE PkgConfig::BROTLI)
target_include_directories(embed_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../src)

# plumwick_build_page(UI_DIR OUT_STAMP): `npm run build` whenever a page source changes.
function(plumwick_build_page ui_dir out_stamp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/page-build.stamp)
  if(PLUMWICK_BUILD_PAGE)
    file(GLOB_RECURSE page_inputs CONFIGURE_DEPENDS
      ${ui_dir}/src/* ${ui_dir}/assets/* ${ui_dir}/public/*)
    list(APPEND page_inputs ${ui_dir}/index.html ${ui_dir}/vite.config.ts ${ui_dir}/package.json)
    find_program(NPM npm REQUIRED)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${NPM} run build --silent
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      WORKING_DIRECTORY ${ui_dir}
      DEPENDS ${page_inputs}
      COMMENT "Building the page")
  else()
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${ui_dir}/dist/index.html)
  endif()
  set(${out_stamp} ${stamp} PARENT_SCOPE)
endfunction()

# plumwick_embed(FUNCTION DIR DEPENDENCY OUT_SOURCE): a source defining FUNCTION()
# with every file below DIR, regenerated when DEPENDENCY or the files change.
function(plumwick_embed function dir dependency out_source)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${dir}/*)
  add_custom_command(OUTPUT ${source}
    COMMAND embed_files ${source} ${function} ${dir}
    DEPENDS embed_files ${dependency} ${inputs}
    COMMENT "Embedding ${dir}")
  set(${out_source} ${source} PARENT_SCOPE)
endfunction()
