#pragma once

#include "platform/windows/com_object.hpp"
#include "platform/windows/webview2.hpp"

#include <string>

namespace plumwick::windows_shell {

// Environment options with one custom scheme, `scheme://authority/…`,
// treated as secure. The SDK ships such classes only for a library mingw
// lacks, so these are our own.
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(const std::wstring& scheme);

} // namespace plumwick::windows_shell
