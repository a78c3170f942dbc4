# The updater's build settings and their checks. Also runs on its own
# (`cmake -D... -P UpdaterSettings.cmake`), which the tests use.

set(PLUMWICK_UPDATE_ENDPOINT
  "https://127.0.0.1:4780/api/pet/update/{{target}}/{{arch}}/{{current_version}}"
  CACHE STRING "Update endpoint (HTTPS) with the placeholders {{target}}, {{arch}}, {{current_version}}, {{bundle_type}}")
set(PLUMWICK_UPDATE_PUBLIC_KEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMkNFNDg4NzBGMzI0MjNENwpSV1RYSXlUemNJamtMT2NsTmhWYmVJVDRvbDIxamZNbWZLZVRPbkhXV0MxTVl5NVNZZ2tWUmFDNQo="
  CACHE STRING "minisign public key that update packages must be signed with: the base64 text of the key file")
set(PLUMWICK_UPDATE_TEST_CA ""
  CACHE FILEPATH "Test builds only: the one certificate authority (PEM file) the updater trusts instead of the system's; built into the program")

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
# Another authority makes the updater trust another server, so only a test
# build may have one, and its text is built in: a file read at run time
# could be replaced after installation.
if(PLUMWICK_UPDATE_TEST_CA)
  if(NOT PLUMWICK_TEST_AUTOMATION)
    message(FATAL_ERROR "PLUMWICK_UPDATE_TEST_CA is for test builds only (PLUMWICK_TEST_AUTOMATION=ON)")
  endif()
  file(READ "${PLUMWICK_UPDATE_TEST_CA}" PLUMWICK_UPDATE_TEST_CA_PEM)
  if(NOT PLUMWICK_UPDATE_TEST_CA_PEM MATCHES "^-----BEGIN CERTIFICATE-----" OR PLUMWICK_UPDATE_TEST_CA_PEM MATCHES "\\)plumwick")
    message(FATAL_ERROR "PLUMWICK_UPDATE_TEST_CA must be a PEM certificate file")
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PLUMWICK_UPDATE_TEST_CA}")
  endif()
else()
  set(PLUMWICK_UPDATE_TEST_CA_PEM "")
endif()
