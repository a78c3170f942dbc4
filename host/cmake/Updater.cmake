# The self-updater: build settings, its sources and libraries, and its tests.

set(PLUMWICK_UPDATE_ENDPOINT
  "https://127.0.0.1:4780/api/pet/update/{{target}}/{{arch}}/{{current_version}}"
  CACHE STRING "Update endpoint (HTTPS) with the placeholders {{target}}, {{arch}}, {{current_version}}, {{bundle_type}}")
set(PLUMWICK_UPDATE_PUBLIC_KEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMkNFNDg4NzBGMzI0MjNENwpSV1RYSXlUemNJamtMT2NsTmhWYmVJVDRvbDIxamZNbWZLZVRPbkhXV0MxTVl5NVNZZ2tWUmFDNQo="
  CACHE STRING "minisign public key that update packages must be signed with: the base64 text of the key file")
set(PLUMWICK_UPDATE_TEST_CA ""
  CACHE FILEPATH "Test builds only: the one certificate authority (PEM file) the updater trusts instead of the system's")

if(NOT PLUMWICK_UPDATE_ENDPOINT MATCHES "^https://[^/?#]+")
  message(FATAL_ERROR "PLUMWICK_UPDATE_ENDPOINT must be an https:// address, not \"${PLUMWICK_UPDATE_ENDPOINT}\"")
endif()
if(PLUMWICK_UPDATE_ENDPOINT MATCHES "[\"\\\\ \t\r\n]")
  message(FATAL_ERROR "PLUMWICK_UPDATE_ENDPOINT must not contain quotes, backslashes or white space")
endif()
string(LENGTH "${PLUMWICK_UPDATE_PUBLIC_KEY}" key_length)
if(NOT key_length EQUAL 152 OR NOT PLUMWICK_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "PLUMWICK_UPDATE_PUBLIC_KEY must be the 152-character base64 text of a minisign public key file")
endif()
if(PLUMWICK_UPDATE_TEST_CA MATCHES "[\"\\\\\r\n]")
  message(FATAL_ERROR "PLUMWICK_UPDATE_TEST_CA must not contain quotes, backslashes or line breaks")
endif()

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
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/updater ${CMAKE_BINARY_DIR}/tests/updater)
endif()
