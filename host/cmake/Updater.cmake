# The self-updater: build settings, its sources and libraries, and its tests.

include(${CMAKE_CURRENT_LIST_DIR}/UpdaterSettings.cmake)

# `{{arch}}`: the processor the program is built for.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
if(processor MATCHES "^(x86_64|amd64|x64)$")
  set(PLUMWICK_UPDATE_ARCH x86_64)
elseif(processor MATCHES "^(i[3-6]86|x86)$")
  set(PLUMWICK_UPDATE_ARCH x86)
elseif(processor MATCHES "^(aarch64|arm64)$")
  set(PLUMWICK_UPDATE_ARCH aarch64)
elseif(processor MATCHES "^arm")
  set(PLUMWICK_UPDATE_ARCH arm)
else()
  message(FATAL_ERROR "the updater does not know the processor ${CMAKE_SYSTEM_PROCESSOR}")
endif()

set(updater_generated ${CMAKE_BINARY_DIR}/generated/updater)
configure_file(${CMAKE_CURRENT_LIST_DIR}/updater_settings.hpp.in ${updater_generated}/updater/updater_settings.hpp @ONLY)

pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

file(GLOB UPDATER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/updater/*.cpp)
target_sources(plumwick_core PRIVATE ${UPDATER_SOURCES})
target_include_directories(plumwick_core PUBLIC ${updater_generated})
target_link_libraries(plumwick_core PUBLIC PkgConfig::SODIUM PkgConfig::LIBARCHIVE)

# The Linux pieces (HTTP client, unpacking, installing, starting the new
# version) need no window system, so their tests do not link the whole backend.
if(PLUMWICK_PLATFORM STREQUAL "linux")
  file(GLOB UPDATER_LINUX_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/linux/updater_*.cpp)
  add_library(plumwick_updater_linux STATIC ${UPDATER_LINUX_SOURCES})
  target_link_libraries(plumwick_updater_linux PUBLIC plumwick_core PkgConfig::CURL)
  target_link_libraries(plumwick_linux PUBLIC plumwick_updater_linux)
endif()

if(PLUMWICK_TESTS AND PLUMWICK_PLATFORM STREQUAL "linux")
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/platform/linux/updater ${CMAKE_BINARY_DIR}/tests/platform/linux/updater)
endif()
