#pragma once

// The WebView2 SDK's interfaces, with the interface IDs mingw's __uuidof needs.
#include <windows.h>

#include <objbase.h>

#include <WebView2.h>
#include <webview2_interface_ids.hpp>
