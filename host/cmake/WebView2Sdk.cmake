# The WebView2 SDK (headers and loader) from the NuGet cache, where
# `dotnet restore windows/webview2-sdk.csproj` puts it; nothing of it is
# committed. Defines the target webview2_sdk and WEBVIEW2_LOADER_DLL.

set(WEBVIEW2_SDK_VERSION 1.0.4314.35)
if(DEFINED ENV{NUGET_PACKAGES})
  set(nuget_cache $ENV{NUGET_PACKAGES})
else()
  set(nuget_cache $ENV{HOME}/.nuget/packages)
endif()
set(WEBVIEW2_SDK_DIR ${nuget_cache}/microsoft.web.webview2/${WEBVIEW2_SDK_VERSION}/build/native
  CACHE PATH "The native part of the Microsoft.Web.WebView2 NuGet package")
set(webview2_header ${WEBVIEW2_SDK_DIR}/include/WebView2.h)
if(NOT EXISTS ${webview2_header})
  message(FATAL_ERROR "WebView2 SDK not found in ${WEBVIEW2_SDK_DIR}: run "
                      "`dotnet restore host/windows/webview2-sdk.csproj` first")
endif()
set(WEBVIEW2_LOADER_DLL ${WEBVIEW2_SDK_DIR}/x64/WebView2Loader.dll)

set(generated ${CMAKE_BINARY_DIR}/generated/webview2)
# The header includes "EventToken.h"; mingw-w64 spells it in lower case.
file(WRITE ${generated}/EventToken.h "#pragma once\n#include <eventtoken.h>\n")

# mingw's __uuidof needs each interface's ID declared; the header carries
# them only as MIDL_INTERFACE("...") before each interface.
file(STRINGS ${webview2_header} lines REGEX "MIDL_INTERFACE\\(\"|^    I[A-Za-z0-9_]+ : public ")
set(declarations "// Generated from WebView2.h ${WEBVIEW2_SDK_VERSION} by cmake/WebView2Sdk.cmake.\n#pragma once\n")
set(pending_id "")
foreach(line IN LISTS lines)
  if(line MATCHES "MIDL_INTERFACE\\(\"([0-9a-fA-F-]+)\"\\)")
    set(pending_id ${CMAKE_MATCH_1})
  elseif(pending_id AND line MATCHES "^    (I[A-Za-z0-9_]+) : public ")
    set(name ${CMAKE_MATCH_1})
    string(REPLACE "-" "" hex ${pending_id})
    string(SUBSTRING ${hex} 0 8 d1)
    string(SUBSTRING ${hex} 8 4 d2)
    string(SUBSTRING ${hex} 12 4 d3)
    set(bytes "")
    foreach(offset 16 18 20 22 24 26 28 30)
      string(SUBSTRING ${hex} ${offset} 2 byte)
      string(APPEND bytes ", 0x${byte}")
    endforeach()
    string(APPEND declarations "__CRT_UUID_DECL(${name}, 0x${d1}, 0x${d2}, 0x${d3}${bytes})\n")
    set(pending_id "")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${generated}/webview2_interface_ids.hpp CONTENT "${declarations}" @ONLY)

add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE ${WEBVIEW2_SDK_DIR}/include ${generated})
target_compile_options(webview2_sdk INTERFACE -Wno-unknown-pragmas)
